// The command line of quarven-batch, quarven-design and quarven-plot:
// every option declared once, with its names, its value, its help lines and
// the options it needs or cannot stand with. The parse, the refusal of a
// conflict and the option list of --help all come from these declarations.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "records/command_streams.h"

namespace quarven {

class CommandLine {
 public:
  // `usage` opens --help (the usage lines and what the command does);
  // `closing` ends it (columns, exit status).
  CommandLine(std::string usage, std::string closing);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // An option with a value: `names` such as "-o,--output", `value_name` as
  // --help shows it ("FILE"), `help` its lines there ('\n' between lines).
  // Given more than once, the last value counts.
  CommandLine& value(const std::string& names, const std::string& value_name,
                     const std::string& help, std::string& target);
  // An option that may be given more than once, each value kept in order.
  CommandLine& values(const std::string& names, const std::string& value_name,
                      const std::string& help, std::vector<std::string>& target);
  // An option without a value.
  CommandLine& flag(const std::string& names, const std::string& help, bool& target);
  // The arguments that are not options (file names; "-" among them).
  CommandLine& operands(const std::string& name, std::vector<std::string>& target);

  // `option` means nothing without `other`: refused alone.
  CommandLine& needs(const std::string& option, const std::string& other);
  // `option` and `other` contradict each other: refused together.
  CommandLine& excludes(const std::string& option, const std::string& other);
  // `option` means something only while `other` (given, or else at
  // `other_default`) takes one of `meaningful`: refused otherwise.
  CommandLine& only_with(const std::string& option, const std::string& other,
                         const std::vector<std::string>& meaningful,
                         const std::string& other_default = "");

  enum class Ending { go_on, help, version, wrong };
  struct Outcome {
    Ending ending = Ending::go_on;
    std::string problem;    // for Ending::wrong: what is wrong, without the command's name
    bool unknown = false;   // the problem is an unknown option
    bool no_value = false;  // the problem is an option given without its value
  };
  // Reads the arguments into the targets. --help and --version anywhere end
  // the command before anything else is judged.
  Outcome parse(const CommandArguments& args);

  // Whether the option (any of its names) was given.
  bool given(const std::string& name) const;
  // How many times it was given.
  int times(const std::string& name) const;

  // --help: the usage, the options with their help lines, the closing text.
  std::string help() const;

  // Every option's names as --help shows them, e.g. {"-o", "--output"}, in
  // the order of the declarations (for the check of the documents).
  std::vector<std::vector<std::string>> option_names() const;

 private:
  struct Declarations;
  std::unique_ptr<Declarations> d_;
};

// A command's option names and --help from its declarations alone:
// `declare(line, given)` declares the options into a fresh `Given`.
struct CommandDescription {
  std::vector<std::vector<std::string>> option_names;
  std::string help;
};
template <class Given, class Declare>
CommandDescription describe_command(const std::string& usage, const std::string& closing,
                                    Declare declare) {
  Given given;
  CommandLine line(usage, closing);
  declare(line, given);
  return {line.option_names(), line.help()};
}

// Runs a command's body: whatever it throws, which the command does not
// answer itself, ends it as a usage error (exit status 2) with the message
// "COMMAND: WHAT" on `err`, never with an abort.
int run_guarded(const char* command, std::ostream& err, const std::function<int()>& body);

}  // namespace quarven
