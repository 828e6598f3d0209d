// VeltraneCommandLineFault: what is wrong with a command line, in veltrane's own words,
// from what CLI11 made of it. Most faults are told from the error's type and the state of
// the parsed app; the few that only CLI11's text tells (an option given no value, given
// twice, a flag given a value) are read from that text, and a test pins each text read,
// so that another CLI11 says so in a failed test rather than in a changed message.
//
// Stateless; the app is only read.
#pragma once

#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

class VeltraneCommandLineFault {
 public:
  // The commands of app in the order they were added: "tree, refs, instances".
  static std::string Commands(const CLI::App& app);

  // What was given that no option or argument takes (unknown options, arguments past the
  // last one a command takes), with a hint of what to do; empty when there is none.
  // command is the command given, empty when there is none.
  static std::string Unexpected(const CLI::App& app, const std::string& command);

  // The fault that error stands for, after app parsed the command line of command. CLI11's
  // texts name our options in their own words; what was given is quoted as an excerpt.
  static std::string Of(const CLI::ParseError& error, const CLI::App& app,
                        const std::string& command);
};
