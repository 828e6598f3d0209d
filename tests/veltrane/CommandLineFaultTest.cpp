// The command line's faults in the command's own words. CLI11 raises each error that the
// translation reads, on an app set up as veltrane sets up its own; a row fails when
// another CLI11 words or types an error otherwise, before any user sees the change.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "VeltraneCommandLineFault.h"

namespace {

// veltrane's settings and a command of each shape: one that takes an id and options with
// values, one that takes nothing but a flag.
struct TestApp {
  TestApp() {
    app.require_subcommand(1);
    app.fallthrough();
    app.allow_extras();
    app.add_option("-f,--file", file)
        ->check(CLI::Validator(
            [](std::string& name) { return name.empty() ? "the name is empty" : std::string(); },
            ""));
    CLI::App* show = app.add_subcommand("show", "");
    show->allow_extras();
    show->add_flag("--json", json);
    show->add_option("ID", id)->required();
    show->add_option("--depth", depth)
        ->transform(CLI::Validator(
            [](std::string& text) { return text == "x" ? "takes digits" : std::string(); },
            "LEVELS"));
    CLI::App* refs = app.add_subcommand("refs", "");
    refs->allow_extras();
    refs->add_flag("--json", json);
  }

  // The fault of the command line args of command; empty when there is none.
  std::string FaultOf(std::vector<std::string> args, const std::string& command) {
    args.insert(args.begin(), "veltrane");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    try {
      app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
      return VeltraneCommandLineFault::Of(e, app, command);
    }
    return VeltraneCommandLineFault::Unexpected(app, command);
  }

  CLI::App app;
  std::string file, id;
  bool json = false;
  std::size_t depth = 0;
};

const std::string kHint = " (an id or value that begins with '-' goes after --)";
const std::string kBefore =
    " (before a command come only veltrane's own options: -f FILE, --module NAME, "
    "--reference-type TYPE and the other --*-type options, --help and --version)";

TEST(CommandLineFaultTest, EachCLI11ErrorReadsInTheCommandsWords) {
  const std::string huge(100, 'x');
  const std::string excerpt = "\"" + std::string(64, 'x') + "...\" (100 bytes)";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string command, fault;
  } cases[] = {
      // clang-format off
      // ConversionError, "Could not convert: NAME = VALUE".
      {"flag-value", {"show", "a", "--json=maybe"}, "show", "--json cannot take the value \"maybe\""},
      {"flag-value-excerpt", {"refs", "--json=" + huge}, "refs", "--json cannot take the value " + excerpt},
      // ArgumentMismatch, "NAME: 1 required TEXT missing".
      {"no-value", {"show", "a", "--depth"}, "show", "--depth needs a value"},
      {"no-value-before-command", {"-f"}, "", "--file needs a value"},
      // ArgumentMismatch, "NAME: At Most 1 required but received 2".
      {"twice", {"show", "a", "--depth", "1", "--depth", "2"}, "show", "--depth is given more than once"},
      {"twice-before-command", {"-f", "a", "-f", "b", "refs"}, "refs", "--file is given more than once"},
      // ValidationError: our words after CLI11's "NAME: ", from a transform and a check.
      {"transform", {"show", "a", "--depth", "x"}, "show", "--depth: takes digits"},
      {"check", {"refs", "-f", ""}, "refs", "--file: the name is empty"},
      // RequiredError: told from the parsed app, not from its text.
      {"required", {"show"}, "show", "show needs ID"},
      {"required-taken-by-option", {"show", "-x"}, "show", "unknown option \"-x\"" + kHint},
      {"no-command", {}, "", "a command is required (show, refs)"},
      {"option-for-command", {"-x"}, "", "unknown option \"-x\"" + kBefore},
      {"arguments-for-command", {"-f", "a", "b", "c"}, "", "unexpected argument \"b\" (and 1 more argument)" + kBefore},
      // RequiredError that the app does not explain: CLI11's own text, as it is.
      {"cli11-text", {"--", "show"}, "show", "A subcommand is required"},
      // What no option takes after a parse that succeeded.
      {"nothing", {"show", "a", "--depth", "2"}, "show", ""},
      {"dash-id", {"show", "--", "-a"}, "show", ""},
      {"unknown-option", {"show", "a", "-q"}, "show", "unknown option \"-q\"" + kHint},
      {"unknown-option-no-arguments", {"refs", "-q"}, "refs", "unknown option \"-q\""},
      {"extra-arguments", {"refs", "a", "b", "c"}, "refs", "unexpected argument \"a\" (and 2 more arguments)"},
      {"extra-argument-quoted", {"refs", huge}, "refs", "unexpected argument " + excerpt},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp test;
    EXPECT_EQ(test.FaultOf(c.args, c.command), c.fault);
  }
}

TEST(CommandLineFaultTest, CommandsInTheOrderAdded) {
  TestApp test;
  EXPECT_EQ(VeltraneCommandLineFault::Commands(test.app), "show, refs");
}

}  // namespace
