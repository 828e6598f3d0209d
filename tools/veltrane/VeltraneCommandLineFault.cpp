#include "VeltraneCommandLineFault.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <vector>

#include "PSText.h"

namespace {

// The command's subcommand of app; null when there is none of that name.
const CLI::App* CommandApp(const CLI::App& app, const std::string& command) {
  const std::vector<const CLI::App*> found =
      app.get_subcommands([&](const CLI::App* sub) { return sub->get_name() == command; });
  return found.empty() ? nullptr : found.front();
}

// Told after an unknown option of a command that takes ids or values: arguments that
// stand without an option's name, such as an id beginning with '-'.
std::string DashHint(const CLI::App& app, const std::string& command, const std::string& extra) {
  const CLI::App* sub = CommandApp(app, command);
  const bool takes =
      sub &&
      !sub->get_options([](const CLI::Option* option) { return option->get_positional(); }).empty();
  return takes && extra.rfind("unknown option", 0) == 0
             ? " (an id or value that begins with '-' goes after --)"
             : "";
}

// The first of what no option or argument takes, and how many more; empty when none.
std::string Extras(const CLI::App& app) {
  // "--", after which every argument is the command's own (an id beginning with '-'),
  // is kept among the extras by CLI11 while the command still takes arguments.
  std::vector<std::string> extras = app.remaining(true);
  extras.erase(std::remove(extras.begin(), extras.end(), "--"), extras.end());
  if (extras.empty()) return std::string();
  const std::string& first = extras.front();
  std::string what =
      (first.size() > 1 && first[0] == '-' ? "unknown option " : "unexpected argument ") +
      PSText::Quoted(first);
  if (extras.size() > 1)
    what += " (and " + std::to_string(extras.size() - 1) + " more argument" +
            (extras.size() > 2 ? "s" : "") + ")";
  return what;
}

// A required option or argument of the parsed command that was not given: "show needs ID".
std::string Missing(const CLI::App& app, const std::string& command) {
  for (const CLI::App* sub : app.get_subcommands())
    for (const CLI::Option* option : sub->get_options())
      if (option->get_required() && option->count() == 0)
        return command + " needs " + option->get_name();
  return std::string();
}

// "Could not convert: NAME = VALUE": a flag given a value it cannot read.
std::string Unconverted(const std::string& text) {
  static const std::string kPrefix = "Could not convert: ";
  const std::string::size_type equals = text.find(" = ");
  if (text.rfind(kPrefix, 0) != 0 || equals == std::string::npos) return std::string();
  return text.substr(kPrefix.size(), equals - kPrefix.size()) + " cannot take the value " +
         PSText::Quoted(text.substr(equals + 3));
}

// "NAME: 1 required TEXT missing", "NAME: At Most 1 required but received 2".
std::string Mismatched(const std::string& text) {
  const std::string::size_type colon = text.find(": ");
  if (colon == std::string::npos) return std::string();
  const std::string name = text.substr(0, colon);
  if (text.find(" missing", colon) != std::string::npos) return name + " needs a value";
  if (text.find("At Most", colon) != std::string::npos) return name + " is given more than once";
  return std::string();
}

}  // namespace

std::string VeltraneCommandLineFault::Commands(const CLI::App& app) {
  std::string list;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    list += (list.empty() ? "" : ", ") + sub->get_name();
  return list;
}

std::string VeltraneCommandLineFault::Unexpected(const CLI::App& app, const std::string& command) {
  const std::string extras = Extras(app);
  if (extras.empty()) return extras;
  // "veltrane -x": what was given in place of a command is the fault to name.
  if (command.empty())
    return extras +
           " (before a command come only veltrane's own options: -f FILE, --module NAME, "
           "--reference-type TYPE and the other --*-type options, --help and --version)";
  return extras + DashHint(app, command, extras);
}

std::string VeltraneCommandLineFault::Of(const CLI::ParseError& error, const CLI::App& app,
                                         const std::string& command) {
  const std::string text = error.what();
  std::string fault;
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    // "show -x": an option it does not know took the place of what it needs.
    fault = Unexpected(app, command);
    if (fault.empty())
      fault =
          command.empty() ? "a command is required (" + Commands(app) + ")" : Missing(app, command);
  } else if (dynamic_cast<const CLI::ConversionError*>(&error)) {
    fault = Unconverted(text);
  } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    fault = Mismatched(text);
  } else if (dynamic_cast<const CLI::ValidationError*>(&error)) {
    return text;  // our own words, after the option's name
  }
  return fault.empty() ? PSText::Shortened(PSText::Escaped(text), 4 * PSText::kExcerpt) : fault;
}
