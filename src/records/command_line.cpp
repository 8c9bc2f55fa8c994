/*
 * Wraps a CLI11 application behind the Declarations record, so callers declare options that write
 * straight into their own variables. The builder calls (value, values, flag, operands) add
 * options, and needs, excludes and only_with then link options already declared by name. parse
 * answers help and version first, runs CLI11, and turns each CLI11 error into an Outcome carrying
 * a one-line problem. It checks the only_with rules last, and only a parse that passes all of
 * these ends in go_on. given, times, help and option_names read the same declarations after
 * parsing, in the order of --help.
 */
#include "records/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <new>
#include <stdexcept>

namespace quarven {

struct CommandLine::Declarations {
  // named is const but looks options up through the app, hence mutable.
  mutable CLI::App app;  // looked up by name from the const calls too
  std::string usage, closing;
  std::vector<CLI::Option*> options;  // in the order of --help; operands not among them
  // An option that is meaningful only while another option's value, or other_default when that one
  // is not given, is one of meaningful.
  struct OnlyWith {
    CLI::Option* option;
    CLI::Option* other;
    std::vector<std::string> meaningful;
    std::string other_default;
  };
  std::vector<OnlyWith> only_with;

  // Names must be declared before needs, excludes, only_with, given or times use them; an unknown
  // name is a programming error and throws logic_error.
  CLI::Option* named(const std::string& name) const {
    CLI::Option* option = app.get_option_no_throw(name);
    if (option == nullptr) throw std::logic_error("no option " + name + " is declared");
    return option;
  }
};

namespace {

// The name a message gives an option: its long name, else its short one.
std::string shown(const CLI::Option* option) {
  if (!option->get_lnames().empty()) return "--" + option->get_lnames().front();
  return "-" + option->get_snames().front();
}

// The value an option took last ("" when none).
std::string last_value(const CLI::Option* option) {
  const CLI::results_t& given = option->results();
  return given.empty() ? std::string() : given.back();
}

}  // namespace

CommandLine::CommandLine(std::string usage, std::string closing) : d_(new Declarations) {
  d_->usage = std::move(usage);
  d_->closing = std::move(closing);
  // set_help_flag with no name removes CLI11's own help flag; parse spots -h and --help itself.
  d_->app.set_help_flag();  // --help is declared below, as every other option
  // Arguments no option takes make CLI11 throw ExtrasError, which parse turns into an unknown
  // option or unexpected argument.
  d_->app.allow_extras(false);
  // An option given twice keeps its last value unless declared otherwise, as values does.
  d_->app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CommandLine::~CommandLine() = default;

CommandLine& CommandLine::value(const std::string& names, const std::string& value_name,
                                const std::string& help, std::string& target) {
  CLI::Option* option = d_->app.add_option(names, target, help);
  option->type_name(value_name);
  d_->options.push_back(option);
  return *this;
}

CommandLine& CommandLine::values(const std::string& names, const std::string& value_name,
                                 const std::string& help, std::vector<std::string>& target) {
  CLI::Option* option = d_->app.add_option(names, target, help);
  // One value each time it is given: the arguments after it are not its.
  option->type_name(value_name)->expected(1)->allow_extra_args(false);
  option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  d_->options.push_back(option);
  return *this;
}

CommandLine& CommandLine::flag(const std::string& names, const std::string& help, bool& target) {
  d_->options.push_back(d_->app.add_flag(names, target, help));
  return *this;
}

CommandLine& CommandLine::operands(const std::string& name, std::vector<std::string>& target) {
  // Operands are kept out of options, so they get no help line and take no part in the conflict
  // checks.
  d_->app.add_option(name, target)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  return *this;
}

CommandLine& CommandLine::needs(const std::string& option, const std::string& other) {
  d_->named(option)->needs(d_->named(other));
  return *this;
}

CommandLine& CommandLine::excludes(const std::string& option, const std::string& other) {
  d_->named(option)->excludes(d_->named(other));
  return *this;
}

CommandLine& CommandLine::only_with(const std::string& option, const std::string& other,
                                    const std::vector<std::string>& meaningful,
                                    const std::string& other_default) {
  d_->only_with.push_back({d_->named(option), d_->named(other), meaningful, other_default});
  return *this;
}

CommandLine::Outcome CommandLine::parse(const CommandArguments& args) {
  Outcome outcome;
  for (const std::string& arg : args) {
    // Help wins over everything, even a version request or arguments that would not parse.
    if (arg == "-h" || arg == "--help") {
      outcome.ending = Ending::help;
      return outcome;
    }
  }
  if (std::find(args.begin(), args.end(), "--version") != args.end()) {
    outcome.ending = Ending::version;
    return outcome;
  }
  // Every early return below reports a wrong command line; only the end sets go_on.
  outcome.ending = Ending::wrong;
  // The options given and what they need or exclude, in the order of the
  // declarations: the first conflict is named.
  auto conflict = [&]() -> std::string {
    for (const CLI::Option* option : d_->options) {
      if (option->count() == 0) continue;
      for (const CLI::Option* other : option->get_needs()) {
        if (other->count() == 0) return shown(option) + " needs " + shown(other);
      }
      for (const CLI::Option* other : option->get_excludes()) {
        if (other->count() > 0) return shown(option) + " cannot be given with " + shown(other);
      }
    }
    return {};
  };
  try {
    // CLI11's vector parse takes the arguments in reverse order.
    d_->app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::ExtrasError&) {
    for (const std::string& extra : d_->app.remaining()) {
      // A lone "-" counts as an argument, not an option.
      if (extra.size() > 1 && extra[0] == '-') {
        outcome.problem = "unknown option " + extra;
        outcome.unknown = true;
        return outcome;
      }
    }
    outcome.problem = "unexpected argument " + d_->app.remaining().front();
    return outcome;
  } catch (const CLI::ArgumentMismatch& mismatch) {
    // An option that takes a value, at the end or before another option.
    for (size_t i = 0; i < args.size(); ++i) {
      const CLI::Option* option = d_->app.get_option_no_throw(args[i]);
      if (option == nullptr || option->get_expected_min() == 0) continue;
      if (i + 1 == args.size() || d_->app.get_option_no_throw(args[i + 1]) != nullptr) {
        outcome.problem = args[i] + " needs a value";
        outcome.no_value = true;
        return outcome;
      }
    }
    outcome.problem = mismatch.what();
    return outcome;
  } catch (const CLI::RequiresError& error) {
    outcome.problem = conflict();
    if (outcome.problem.empty()) outcome.problem = error.what();
    return outcome;
  } catch (const CLI::ExcludesError& error) {
    outcome.problem = conflict();
    if (outcome.problem.empty()) outcome.problem = error.what();
    return outcome;
  } catch (const CLI::ParseError& error) {
    outcome.problem = error.what();
    return outcome;
  }
  // For example, an option --a that is meaningful only with --mode x or y, given with --mode z,
  // yields "--a needs --mode x or y, not z"; with no --mode and an empty default, ", not" is left
  // off.
  for (const Declarations::OnlyWith& rule : d_->only_with) {
    if (rule.option->count() == 0) continue;
    const bool other_given = rule.other->count() > 0;
    const std::string other_value = other_given ? last_value(rule.other) : rule.other_default;
    if (std::find(rule.meaningful.begin(), rule.meaningful.end(), other_value) !=
        rule.meaningful.end()) {
      continue;
    }
    std::string problem = shown(rule.option) + " needs " + shown(rule.other) + " ";
    for (size_t i = 0; i < rule.meaningful.size(); ++i) {
      problem += (i == 0 ? "" : " or ") + rule.meaningful[i];
    }
    if (!other_value.empty()) problem += ", not " + other_value;
    outcome.problem = problem;
    return outcome;
  }
  outcome.ending = Ending::go_on;
  return outcome;
}

bool CommandLine::given(const std::string& name) const {
  return d_->named(name)->count() > 0;
}

int CommandLine::times(const std::string& name) const {
  // The number of times the option was given, e.g. 2 for a flag given twice.
  return static_cast<int>(d_->named(name)->count());
}

std::string CommandLine::help() const {
  std::string text = d_->usage + "\n";
  for (const CLI::Option* option : d_->options) {
    std::string heading;
    for (const std::string& s : option->get_snames())
      heading += (heading.empty() ? "-" : ", -") + s;
    for (const std::string& l : option->get_lnames()) {
      heading += (heading.empty() ? "--" : ", --") + l;
    }
    if (option->get_expected_min() > 0) heading += " " + option->get_type_name();
    // The help lines start at column 21, under one another.
    std::string line = "  " + heading;
    // Two spaces, a heading of up to 17 characters and padding to 19 put the help after 21
    // characters. For example, "--out FILE" (10 characters) gets 9 spaces, and a longer heading
    // gets two spaces and pushes its text right.
    line += heading.size() <= 17 ? std::string(19 - heading.size(), ' ') : std::string("  ");
    const std::string& help = option->get_description();
    size_t start = 0;
    for (;;) {
      const size_t end = help.find('\n', start);
      // On the last piece end is npos, so substr takes the rest of the description.
      text += line + help.substr(start, end - start) + "\n";
      if (end == std::string::npos) break;
      start = end + 1;
      // Later lines of a description are indented the same 21 characters.
      line = std::string(21, ' ');
    }
  }
  return text + "\n" + d_->closing;
}

// One list per option in help order, short names before long ones, each with its dashes.
std::vector<std::vector<std::string>> CommandLine::option_names() const {
  std::vector<std::vector<std::string>> all;
  for (const CLI::Option* option : d_->options) {
    std::vector<std::string> names;
    for (const std::string& s : option->get_snames()) names.push_back("-" + s);
    for (const std::string& l : option->get_lnames()) names.push_back("--" + l);
    all.push_back(names);
  }
  return all;
}

int run_guarded(const char* command, std::ostream& err, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    err << command << ": not enough memory for this run\n";
  } catch (const std::exception& fault) {
    err << command << ": " << fault.what() << '\n';
  } catch (const char* fault) {
    err << command << ": " << fault << '\n';
  } catch (...) {
    err << command << ": the run failed for a reason it cannot name\n";
  }
  // Any exception from body ends the run with 2 after one message line; otherwise body's own
  // result is returned.
  return 2;
}

}  // namespace quarven
