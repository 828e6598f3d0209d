// veltrane: opens a product structure (a JSON file, or the embedded sample) and asks it
// questions through the adapters that the example module installs, as the host would.
//
// Exit codes: 0 success, 1 a failure of the command or of a module, 2 bad input (the
// command line, the file, an id, an answer that cannot be written to stdout, a structure
// or answer too large for the memory at hand), 3 a fatal stop of the host. Every
// failure is one line on stderr: "veltrane: error: ...".
#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <new>
#include <optional>

#include "KORHostError.h"
#include "PSFileLock.h"
#include "PSText.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneOutput.h"
#include "VeltraneProgress.h"
#include "VeltraneWorkspace.h"

namespace {

const char* const kCommands[] = {"tree", "refs",  "instances", "stat",   "find",
                                 "show", "graph", "set",       "convert"};

std::string CommandList() {
  std::string list;
  for (const char* command : kCommands) list += (list.empty() ? "" : ", ") + std::string(command);
  return list;
}

// One line, whatever the message holds, and not too long to read; its end, which says
// why, is kept.
int Fail(int code, const std::string& message) {
  // std::cerr flushes std::cout first, which must not throw again for an answer that
  // could not be written.
  std::cout.exceptions(std::ios::goodbit);
  std::cerr << "veltrane: error: " << PSText::Abridged(PSText::Escaped(message), 2000) << "\n";
  return code;
}

// Help and the version go to stdout through CLI11; one that cannot be written there
// fails as any answer does.
int HelpWritten(int code) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return Fail(VeltraneError::kBadInput,
                std::string("cannot write the answer to stdout: ") + std::strerror(errno));
  return code;
}

// Told after an unknown option of a command that takes ids or values.
std::string DashHint(const std::string& command, const std::string& extras) {
  const bool takes =
      command == "tree" || command == "find" || command == "show" || command == "set";
  return takes && extras.rfind("unknown option", 0) == 0
             ? " (an id or value that begins with '-' goes after --)"
             : "";
}

// What to give instead of an empty name.
const char* const kOpenInstead = "give the file to open, or leave -f out to open the sample";
const char* const kWriteInstead = "give the file to write";

// The first argument that names a command, skipping the command's own options; empty
// when there is none.
std::string CommandOf(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-f" || arg == "--file") {
      ++i;
      continue;
    }
    if (!arg.empty() && arg[0] == '-') continue;
    return arg;
  }
  return std::string();
}

// An empty name names no file: refused before anything is read or written, so that
// `-f "$FILE"` with FILE unset does not open the sample and `-o "$OUT"` writes nowhere
// unasked. (Without -f the command opens the sample.)
std::string EmptyName(const char* instead) { return std::string("the name is empty; ") + instead; }
CLI::Validator NamesAFile(const char* instead) {
  return CLI::Validator(
      [instead](std::string& name) { return name.empty() ? EmptyName(instead) : std::string(); },
      "");
}

// What was given that no option or argument takes: unknown options and arguments past
// the last one a command takes. Empty when there is none.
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

// The command line's fault, in the command's own words: CLI11's texts name our options
// (its own words) and may hold what was given, which is quoted as an excerpt.
std::string CommandLineFault(const CLI::ParseError& e, const CLI::App& app,
                             const std::string& command) {
  const std::string text = e.what();
  if (dynamic_cast<const CLI::RequiredError*>(&e)) {
    if (command.empty()) {
      // "veltrane -x": what was given in place of a command is the fault to name.
      const std::string extras = Extras(app);
      if (!extras.empty())
        return extras + " (before a command come only -f FILE, --help and --version)";
      return "a command is required (" + CommandList() + ")";
    }
    // "show -x": an option it does not know took the place of what it needs.
    const std::string extras = Extras(app);
    if (!extras.empty()) return extras + DashHint(command, extras);
    for (const CLI::App* sub : app.get_subcommands())
      for (const CLI::Option* option : sub->get_options())
        if (option->get_required() && option->count() == 0)
          return command + " needs " + option->get_name();
  }
  if (dynamic_cast<const CLI::ConversionError*>(&e)) {
    // "Could not convert: NAME = VALUE": a flag given a value it cannot read.
    static const std::string kPrefix = "Could not convert: ";
    const std::string::size_type equals = text.find(" = ");
    if (text.rfind(kPrefix, 0) == 0 && equals != std::string::npos)
      return text.substr(kPrefix.size(), equals - kPrefix.size()) + " cannot take the value " +
             PSText::Quoted(text.substr(equals + 3));
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // "NAME: 1 required TEXT missing", "NAME: At Most 1 required but received 2".
    const std::string::size_type colon = text.find(": ");
    if (colon != std::string::npos) {
      const std::string name = text.substr(0, colon);
      if (text.find(" missing", colon) != std::string::npos) return name + " needs a value";
      if (text.find("At Most", colon) != std::string::npos)
        return name + " is given more than once";
    }
  }
  if (dynamic_cast<const CLI::ValidationError*>(&e)) return text;  // our own words
  return PSText::Shortened(PSText::Escaped(text), 4 * PSText::kExcerpt);
}

const char* const kOutputHelp =
    "the file to write: replaced atomically, holding a lock on its folder from before the "
    "structure is read to after the file is replaced (a second write there waits)";

}  // namespace

int main(int argc, char** argv) {
#if defined(SIGXFSZ)
  // Past the file-size limit a write fails (and is reported, its temporary file removed)
  // instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  CLI::App app{
      "Opens a product structure and asks it questions through the adapters.\n"
      "Without --file it opens the embedded sample."};
  app.name("veltrane");
  app.require_subcommand(1);
  app.set_version_flag("--version", "veltrane " VELTRANE_VERSION);
  // Options of the command itself may also follow the subcommand.
  app.fallthrough();
  // What no option takes is kept and told in the command's words after the parse.
  app.allow_extras();
  std::string file;
  app.add_option("-f,--file", file,
                 "the product structure to open: JSON (a file or a pipe), or STEP (.stp, .step, "
                 "or a first line ISO-10303-21;); default: the sample")
      ->check(NamesAFile(kOpenInstead));

  bool json = false, all = false;
  std::string id, attribute, value, output;
  std::function<void(VeltraneWorkspace&)> run;

  auto reading = [&](const char* name, const char* what,
                     std::function<void(const VeltraneWorkspace&)> body) {
    CLI::App* command = app.add_subcommand(name, what);
    command->allow_extras();
    command->add_flag("--json", json, "answer in JSON, for scripts");
    command->callback([&run, body] { run = body; });
    return command;
  };
  const std::string bound = std::to_string(kVeltraneOccurrenceBound);
  const std::string byteBound = VeltraneFormat::Bytes(kVeltraneByteBound, false);
  VeltraneTreeOptions tree;
  CLI::App* treeCommand =
      reading("tree", "the expanded occurrence tree, with absolute placements",
              [&](const VeltraneWorkspace& w) { VeltraneTree(w, tree, json, std::cout); });
  treeCommand->add_option("FROM", tree.from,
                          "where the tree starts: a reference's id, or an occurrence path "
                          "from the root (axle.front/wheel.left), in which an id's '/' is "
                          "written \\/ and its '\\' \\\\, as find and show print paths; "
                          "default: the root");
  treeCommand->add_option("--depth", tree.depth, "how many levels of instances below the start")
      ->transform(CLI::Validator(
          [](std::string& text) {
            const bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits) return "takes a number of levels (0 or more), not " + PSText::Quoted(text);
            // Within 64 bits, compared as text: a larger number is out of range, not "all".
            static const std::string kMost = "18446744073709551615";
            const std::string::size_type lead = text.find_first_not_of('0');
            const std::string number = lead == std::string::npos ? "0" : text.substr(lead);
            if (number.size() > kMost.size() || (number.size() == kMost.size() && number > kMost))
              return "the number of levels " + PSText::Quoted(text) + " is out of range (at most " +
                     kMost + ")";
            // Decimal whatever its leading zeros: the conversion would read 010 as octal.
            text = number;
            return std::string();
          },
          "LEVELS"));
  treeCommand->add_flag("--all", tree.all,
                        "write the tree however large it is (without it, more than " + bound +
                            " occurrences or " + byteBound +
                            ", measured before writing, are refused)");
  reading("refs", "the distinct references below the root, with instance and occurrence counts",
          [&](const VeltraneWorkspace& w) { VeltraneRefs(w, json, std::cout); });
  reading("instances", "the first instances below the root",
          [&](const VeltraneWorkspace& w) { VeltraneInstances(w, json, std::cout); });
  reading("stat",
          "counts of the structure: references, instances, occurrences, depth, leaf parts, "
          "representations, its length unit and what its reader left out",
          [&](const VeltraneWorkspace& w) { VeltraneStat(w, json, std::cout); });
  VeltraneFindOptions find;
  CLI::App* findCommand =
      reading("find",
              "the occurrence paths of the instances whose id or name, or whose reference's, "
              "matches a pattern (an id's '/' written \\/ and its '\\' \\\\, as tree FROM "
              "reads them)",
              [&](const VeltraneWorkspace& w) { VeltraneFind(w, find, json, std::cout); });
  findCommand->add_option("PATTERN", find.pattern,
                          "a glob (* ? [a-z]) matched against the whole id or name");
  findCommand
      ->add_option("--attr", find.attributes,
                   "NAME=VALUE: the instance or its reference holds the attribute NAME with a "
                   "value that the glob VALUE matches (repeat for more)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  findCommand->add_flag("--all", find.all,
                        "write every match (without it, more than " + bound + " matches or " +
                            byteBound + " of paths, measured before writing, are refused)");
  CLI::App* show =
      reading("show",
              "every navigation answer for one object, with an instance's occurrence paths "
              "(an id's '/' written \\/ and its '\\' \\\\, as tree FROM reads them)",
              [&](const VeltraneWorkspace& w) { VeltraneShow(w, id, all, json, std::cout); });
  show->add_option("ID", id, "the object's id")->required();
  show->add_flag("--all", all,
                 "list every occurrence of an instance (without it, at most " + bound +
                     ", whose paths take at most " + byteBound + ")");
  reading("graph", "the reference graph in Graphviz DOT",
          [&](const VeltraneWorkspace& w) { VeltraneGraph(w, json, std::cout); });

  VeltraneSetOptions setOptions;
  CLI::App* set = app.add_subcommand("set", "write one attribute and save the structure");
  set->allow_extras();
  set->add_option("ID", id, "the object's id")->required();
  set->add_option("ATTR", attribute, "the attribute's name")->required();
  set->add_option("VALUE", value,
                  "the new value, read as the attribute's kind: an integer is digits after an "
                  "optional '-', a real a JSON number, a boolean true or false")
      ->required();
  set->add_option("-o,--output", output, kOutputHelp)->required()->check(NamesAFile(kWriteInstead));
  set->add_option("--kind", setOptions.kind,
                  "boolean, integer, real or string; default: the kind of the present value or "
                  "of the declared type, else string");
  set->add_flag("--force", setOptions.force, "let --kind change the kind of an attribute");
  set->add_flag("--create", setOptions.create,
                "add an attribute that the object neither holds nor declares");
  set->callback([&] {
    run = [&](VeltraneWorkspace& w) { VeltraneSet(w, id, attribute, value, setOptions, output); };
  });
  CLI::App* convert = app.add_subcommand("convert", "save the structure in the JSON format");
  convert->allow_extras();
  convert->add_option("-o,--output", output, kOutputHelp)
      ->required()
      ->check(NamesAFile(kWriteInstead));
  convert->callback([&] { run = [&](VeltraneWorkspace& w) { VeltraneSave(w, output); }; });

  const std::string command = CommandOf(argc, argv);
  bool known = command.empty();
  for (const char* name : kCommands) known = known || command == name;
  if (!known)
    return Fail(VeltraneError::kBadInput, "unknown command " + PSText::Quoted(command) +
                                              " (the commands: " + CommandList() +
                                              "); see veltrane --help");
  const std::string see = "; see veltrane " + (command.empty() ? "" : command + " ") + "--help";
  // "--file=" or "--output=" with nothing after the '=' would have CLI11 take the next
  // argument as the name (set ... --output= --force writing a file named "--force").
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (arg == "--file=")
      return Fail(VeltraneError::kBadInput, "--file: " + EmptyName(kOpenInstead) + see);
    if (arg == "--output=")
      return Fail(VeltraneError::kBadInput, "--output: " + EmptyName(kWriteInstead) + see);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return HelpWritten(app.exit(e));
  } catch (const CLI::CallForAllHelp& e) {
    return HelpWritten(app.exit(e));
  } catch (const CLI::CallForVersion& e) {
    return HelpWritten(app.exit(e));
  } catch (const CLI::ParseError& e) {
    return Fail(VeltraneError::kBadInput, CommandLineFault(e, app, command) + see);
  }
  const std::string extras = Extras(app);
  if (!extras.empty())
    return Fail(VeltraneError::kBadInput, extras + DashHint(command, extras) + see);
  if (command == "find" && find.pattern.empty() && find.attributes.empty())
    return Fail(VeltraneError::kBadInput,
                "find needs a PATTERN, an --attr NAME=VALUE or both; see veltrane find --help");

  VeltraneOutput answer(std::cout, stdout);
  try {
    // A write holds the lock from before the file is read to after the new one is in
    // place, so that a concurrent write of the same file waits rather than being lost.
    std::optional<PSFileLock> lock;
    if (!output.empty()) {
      VeltraneProgress waiting;
      lock.emplace(output, [&] {
        waiting.Show("waiting for another write beside " + PSText::Path(output));
      });
    }
    VeltraneWorkspace::LoadModules();
    VeltraneWorkspace workspace;
    if (file.empty())
      workspace.OpenSample();
    else
      workspace.Open(file);
    // An answer that cannot be written (a full disk, a closed pipe) stops the command at
    // the first failed write rather than after computing the rest of it.
    std::cout.exceptions(std::ios::badbit);
    run(workspace);
    std::cout.flush();
    return 0;
  } catch (const VeltraneError& e) {
    return Fail(e.Code(), e.what());
  } catch (const ProductStructureError& e) {
    return Fail(VeltraneError::kBadInput, e.what());
  } catch (const KORHostError& e) {
    return Fail(VeltraneError::kFailure, std::string("host error: ") + e.what());
  } catch (const std::bad_alloc&) {
    // Too large a structure or answer for the memory at hand: the input's fault, told in
    // the words of the command rather than the exception's.
    return Fail(VeltraneError::kBadInput, "out of memory while answering " + command +
                                              " (any answer on stdout is cut short)");
  } catch (const std::exception& e) {
    // The stream's failure is caught as what it derives from: libstdc++ throws a type
    // of its own, which a handler of std::ios_base::failure does not take in every ABI.
    if (answer.Error() != 0)
      return Fail(VeltraneError::kBadInput, std::string("cannot write the answer to stdout: ") +
                                                std::strerror(answer.Error()));
    return Fail(VeltraneError::kFailure, e.what());
  }
}
