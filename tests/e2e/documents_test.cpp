// The documents of the commands against the commands themselves: every
// option each command declares and every column each table reads must be
// named by the command's --help, its man page and its page in docs/, so that
// a new option or column cannot go undocumented anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/command.h"
#include "design/options.h"
#include "plot/command.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

namespace fs = std::filesystem;

std::string source_file(const std::string& relative) {
  std::ifstream in(examples_folder().parent_path() / relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool name_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// Whether `word` stands in `text` as a whole word (not inside a longer name).
bool has_word(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool starts = at == 0 || !name_character(text[at - 1]);
    const size_t end = at + word.size();
    if (starts && (end == text.size() || !name_character(text[end]))) return true;
  }
  return false;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// An option as a man page in mdoc names it: "-o" as "Fl o", "--top" as "Fl -top".
bool man_names_option(const std::string& page, const std::string& option) {
  return has_word(page, "Fl " + option.substr(1)) || has_word(page, "| " + option.substr(1));
}

// A column as a man page names it: a word of a ".Cm" or ".It Cm" line.
bool man_names_column(const std::string& page, const std::string& column) {
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(".Cm ") && !line.starts_with(".It Cm ")) continue;
    std::replace(line.begin(), line.end(), ',', ' ');
    if (has_word(lower(line), lower(column))) return true;
  }
  return false;
}

struct Command {
  const char* name;
  const char* executable;
  const char* docs_page;
  std::vector<std::vector<std::string>> options;
  std::string help;
  std::vector<std::string> columns;  // of the table it reads
};

std::vector<Command> commands() {
  return {
      {"quarven-batch", QUARVEN_BATCH_EXE, "docs/quarven-batch.md", batch::option_names(),
       batch::help_text(), batch::input_columns()},
      {"quarven-design", QUARVEN_DESIGN_EXE, "docs/design.md", design::option_names(),
       design::help_text(), design::case_columns()},
      {"quarven-plot",
       QUARVEN_PLOT_EXE,
       "docs/quarven-plot.md",
       plot::option_names(),
       plot::help_text(),
       {}},
  };
}

TEST(Documents, HelpIsWhatTheCommandPrints) {
  TempFolder folder;
  for (const Command& c : commands()) {
    SCOPED_TRACE(c.name);
    const RunResult run = run_executable(c.executable, {"--help"}, folder.path(), "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, c.help);
  }
}

TEST(Documents, EveryOptionIsNamedByHelpManPageAndDocsPage) {
  for (const Command& c : commands()) {
    SCOPED_TRACE(c.name);
    const std::string man = source_file(std::string("man/") + c.name + ".1");
    const std::string docs = source_file(c.docs_page);
    ASSERT_FALSE(c.options.empty());
    for (const std::vector<std::string>& names : c.options) {
      for (const std::string& option : names) {
        SCOPED_TRACE(option);
        EXPECT_TRUE(has_word(c.help, option)) << "not in --help";
        EXPECT_TRUE(man_names_option(man, option)) << "not in man/" << c.name << ".1";
        if (option != "-h") {
          EXPECT_TRUE(has_word(docs, option)) << "not in " << c.docs_page;
        }
      }
    }
  }
}

TEST(Documents, EveryColumnReadIsNamedByHelpManPageAndDocsPage) {
  for (const Command& c : commands()) {
    SCOPED_TRACE(c.name);
    const std::string man = source_file(std::string("man/") + c.name + ".1");
    const std::string docs = lower(source_file(c.docs_page));
    for (const std::string& column : c.columns) {
      SCOPED_TRACE(column);
      EXPECT_TRUE(has_word(lower(c.help), column)) << "not in --help";
      EXPECT_TRUE(man_names_column(man, column)) << "not in man/" << c.name << ".1";
      EXPECT_TRUE(has_word(docs, column)) << "not in " << c.docs_page;
    }
  }
}

// The check itself: a word inside a longer name does not count.
TEST(Documents, WordsAreFoundWholeOnly) {
  EXPECT_TRUE(has_word("the `--plate A,B` option", "--plate"));
  EXPECT_FALSE(has_word("the --plates option", "--plate"));
  EXPECT_FALSE(has_word("eps1t_max", "eps1t"));
  EXPECT_TRUE(man_names_option(".It Fl -top Ar k", "--top"));
  EXPECT_TRUE(man_names_option(".It Fl o Ar file", "-o"));
  EXPECT_FALSE(man_names_option(".It Fl -top-k Ar k", "--top"));
  EXPECT_TRUE(man_names_column(".It Cm eps1t , eps1c , eps2t", "eps1c"));
  EXPECT_FALSE(man_names_column("the eps1c column", "eps1c"));
}

}  // namespace
}  // namespace quarven::e2e
