// The load-strain picture of a last-ply events file: the load factor
// against one of the laminate's mid-plane strains or curvatures, a step
// line from the unloaded laminate through the events (the state before each
// discount, then after it at the same load, up to a collapse), each event
// marked with its ply and mode, the first-ply and last-ply factors ruled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarven::pictures {

// Whether the bytes start with the header of an events file.
bool is_events_file(std::string_view bytes);

struct EventState {
  int event = 0;          // 0 for the unloaded laminate
  bool unloaded = false;  // the intact laminate at zero load
  bool after = false;
  double factor = 0;
  int ply = 0;
  std::string mode;
  std::string discount;  // fiber or matrix
  bool collapse = false;
  bool known = false;  // the strains are given (not after a singular [ABD])
  double strains[6] = {};
};

struct EventsFile {
  std::string name;
  std::vector<EventState> states;  // in file order
};

// Reads an events file; throws ResultFileError naming the file, line and
// column of what cannot be used.
EventsFile read_events_file(std::string_view bytes, const std::string& name);

// The column names a picture may draw along x: ex, ey, gxy, kx, ky, kxy.
// Returns the place (0..5) of `column`, or -1.
int event_strain_index(std::string_view column);

// The picture, strain `strain` (0..5, ex first) along x. The frame holds
// the unloaded state, the states below the last factor and the first at
// it; a later event beyond the scale (the strains run away at a collapse)
// is marked by an arrowhead on the frame's edge (class "off-scale"), its
// true strain in its title. The labels stand inside the frame, none over
// another nor over a marker: beside their event, stacked away from it
// where others stand, to the left near the right edge; those that find no
// room are left out and counted above the frame.
std::string draw_events(const EventsFile& file, int strain);

// The width in pixels the pictures allow a label of `text` in the font of
// the event labels (10 px): the box the labels are kept apart by.
double event_label_width(std::string_view text);

}  // namespace quarven::pictures
