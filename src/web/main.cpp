// The page's entry points in WebAssembly: each takes the page's text and
// returns JSON, kept until the next call. Errors come back as JSON too, never
// as an exception into the page's script.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>
#include <string_view>

#include "web/page.h"

namespace {

std::string reply;

const char* answer(std::string text) {
  reply = std::move(text);
  return reply.c_str();
}

const char* failed(const char* what) {
  quarven::web::FileSaving error;
  error.message = std::string("internal error: ") + what;
  return answer(quarven::web::to_json(error));
}

}  // namespace

extern "C" {

// The whole form ("name=value" lines) analysed: quarven::web::Analysis.
EMSCRIPTEN_KEEPALIVE const char* quarven_analyse(const char* form) {
  try {
    return answer(quarven::web::to_json(quarven::web::analyse_form(quarven::web::read_form(form))));
  } catch (const std::exception& error) {
    return failed(error.what());
  }
}

// A data file's bytes, named as the user's file, read into form fields.
EMSCRIPTEN_KEEPALIVE const char* quarven_open_file(const char* file_name, const char* bytes,
                                                   int length, const char* form) {
  try {
    const auto kind = quarven::web::data_file_kind(file_name);
    return answer(quarven::web::to_json(
        quarven::web::open_data_file(kind, std::string_view(bytes, static_cast<size_t>(length)),
                                     quarven::web::read_form(form))));
  } catch (const std::exception& error) {
    return failed(error.what());
  }
}

// A data file ("PROPERTY", "FSTRS.DAT", "LAMINATE") written from the form.
EMSCRIPTEN_KEEPALIVE const char* quarven_save_file(const char* file_name, const char* form) {
  try {
    const auto kind = quarven::web::data_file_kind(file_name);
    return answer(
        quarven::web::to_json(quarven::web::save_data_file(kind, quarven::web::read_form(form))));
  } catch (const std::exception& error) {
    return failed(error.what());
  }
}

// The data file a file of this name is ("PROPERTY", "FSTRS.DAT",
// "LAMINATE"), or an empty text.
EMSCRIPTEN_KEEPALIVE const char* quarven_file_kind(const char* file_name) {
  return quarven::web::data_file_name(quarven::web::data_file_kind(file_name)).data();
}

// The names of the shipped library's materials, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* quarven_shipped_materials() {
  try {
    return answer(quarven::web::to_json(quarven::web::shipped_material_names()));
  } catch (const std::exception& error) {
    return failed(error.what());
  }
}

// A shipped material's values as the fields of the form's material M.
EMSCRIPTEN_KEEPALIVE const char* quarven_shipped_material(const char* name, int material) {
  try {
    return answer(quarven::web::to_json(quarven::web::shipped_material_fields(name, material)));
  } catch (const std::exception& error) {
    return failed(error.what());
  }
}

// The form as the page opens.
EMSCRIPTEN_KEEPALIVE const char* quarven_opening_form() {
  try {
    return answer(quarven::web::to_json(quarven::web::opening_form()));
  } catch (const std::exception& error) {
    return failed(error.what());
  }
}

}  // extern "C"
