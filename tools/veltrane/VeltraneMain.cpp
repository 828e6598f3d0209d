// veltrane: opens a product structure (a JSON file, or the embedded sample) and asks it
// questions through the adapters that the loaded modules install, as the host would: the
// example module, or the modules named with --module and by the document.
//
// Exit codes: 0 success, 1 a failure of the command or of a module (check: a problem
// found), 2 bad input (the
// command line, the file, an id, an answer that cannot be written to stdout, a structure
// or answer too large for the memory at hand), 3 a fatal stop of the host. Every
// failure is one line on stderr: "veltrane: error: ...".
//
// The commands are the rows of one table (name, help, arguments, body), registered in one
// loop: a new command is a row, with a function that adds its options.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <optional>

#include "KORHostError.h"
#include "PSFileLock.h"
#include "PSInterruptCleanup.h"
#include "PSText.h"
#include "VeltraneCommandLineFault.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneOutput.h"
#include "VeltraneProgress.h"
#include "VeltraneWorkspace.h"

namespace {

// What to tell when memory runs out where the language ends the process (the JSON
// library frees a value's children through a vector that it allocates in a destructor
// that may not throw); set once the command is known.
const char* gOutOfMemory = "veltrane: error: out of memory\n";

// What the command line gives: veltrane's own options and those of every command, as the
// parse fills them in.
struct Given {
  std::string file;
  VeltraneModuleChoice modules;
  bool json = false;
  bool all = false;  // of show
  std::string id, attribute, value;
  std::string output;
  VeltraneTreeOptions tree;
  VeltraneFindOptions find;
  VeltraneSetOptions set;
  double deflection = kVeltraneDeflection;  // of view
};

// What a command works on without -f: the embedded sample, or only the modules (check
// builds structures of its own).
enum class Without { Sample, Structure };

// One command: its name and help; a function that adds its arguments and options to its
// subcommand, bound to the members of Given that it reads; what it still lacks after the
// parse, in words (empty when nothing; no function when it cannot lack anything); its
// body, which answers on stdout and gives the exit code; and what it opens without -f.
struct Command {
  const char* name;
  const char* help;
  void (*arguments)(CLI::App& command, Given& given);
  std::string (*lacks)(const Given& given);
  int (*body)(VeltraneWorkspace& workspace, const Given& given);
  Without without = Without::Sample;
};

// --- Arguments shared by several commands ---------------------------------------------

// What to give instead of an empty name.
const char* const kOpenInstead = "give the file to open, or leave -f out to open the sample";
const char* const kWriteInstead = "give the file to write";

// An empty name names no file: refused before anything is read or written, so that
// `-f "$FILE"` with FILE unset does not open the sample and `-o "$OUT"` writes nowhere
// unasked. (Without -f the command opens the sample.)
std::string EmptyName(const char* instead) { return std::string("the name is empty; ") + instead; }
CLI::Validator NamesAFile(const char* instead) {
  return CLI::Validator(
      [instead](std::string& name) { return name.empty() ? EmptyName(instead) : std::string(); },
      "");
}

// A module's or a type's name: not empty, no control character.
CLI::Validator NamesAModule() {
  return CLI::Validator(
      [](std::string& name) {
        if (name.empty()) return std::string("the name is empty");
        for (char c : name)
          if (PSIsControl(c))
            return "the name " + PSText::Quoted(name) + " holds a control character";
        return std::string();
      },
      "");
}

// The bounds that --all lifts, for the help.
std::string Bound() { return std::to_string(kVeltraneOccurrenceBound); }
std::string ByteBound() { return VeltraneFormat::Bytes(kVeltraneByteBound, false); }

void JsonFlag(CLI::App& command, Given& given) {
  command.add_flag("--json", given.json, "answer in JSON, for scripts");
}

void OutputOption(CLI::App& command, Given& given) {
  command
      .add_option("-o,--output", given.output,
                  "the file to write: replaced atomically, holding a lock on its folder from "
                  "before the structure is read to after the file is replaced (a second write "
                  "there waits)")
      ->required()
      ->check(NamesAFile(kWriteInstead));
}

// A number of levels, decimal whatever its leading zeros, within 64 bits.
CLI::Validator Levels() {
  return CLI::Validator(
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
      "LEVELS");
}

// --- The arguments of each command ----------------------------------------------------

void TreeArguments(CLI::App& command, Given& given) {
  JsonFlag(command, given);
  command.add_option("FROM", given.tree.from,
                     "where the tree starts: a reference's id, or an occurrence path from the "
                     "root (axle.front/wheel.left), in which an id's '/' is written \\/ and its "
                     "'\\' \\\\, as find and show print paths; default: the root");
  command.add_option("--depth", given.tree.depth, "how many levels of instances below the start")
      ->transform(Levels());
  command.add_flag("--all", given.tree.all,
                   "write the tree however large it is (without it, more than " + Bound() +
                       " occurrences or " + ByteBound() +
                       ", measured before writing, are refused)");
}

void FindArguments(CLI::App& command, Given& given) {
  JsonFlag(command, given);
  command.add_option("PATTERN", given.find.pattern,
                     "a glob (* ? [a-z]) matched against the whole id or name");
  command
      .add_option("--attr", given.find.attributes,
                  "NAME=VALUE: the instance or its reference holds the attribute NAME with a "
                  "value that the glob VALUE matches (repeat for more)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command.add_flag("--all", given.find.all,
                   "write every match (without it, more than " + Bound() + " matches or " +
                       ByteBound() + " of paths, measured before writing, are refused)");
}

std::string FindLacks(const Given& given) {
  return given.find.pattern.empty() && given.find.attributes.empty()
             ? "find needs a PATTERN, an --attr NAME=VALUE or both"
             : std::string();
}

void ShowArguments(CLI::App& command, Given& given) {
  JsonFlag(command, given);
  command.add_option("ID", given.id, "the object's id")->required();
  command.add_flag("--all", given.all,
                   "list every occurrence of an instance (without it, at most " + Bound() +
                       ", whose paths take at most " + ByteBound() + ")");
}

void SetArguments(CLI::App& command, Given& given) {
  command.add_option("ID", given.id, "the object's id")->required();
  command.add_option("ATTR", given.attribute, "the attribute's name")->required();
  command
      .add_option("VALUE", given.value,
                  "the new value, read as the attribute's kind: an integer is digits after an "
                  "optional '-', a real a JSON number, a boolean true or false")
      ->required();
  OutputOption(command, given);
  command.add_option("--kind", given.set.kind,
                     "boolean, integer, real or string; default: the kind of the present value "
                     "or of the declared type, else string");
  command.add_flag("--force", given.set.force, "let --kind change the kind of an attribute");
  command.add_flag("--create", given.set.create,
                   "add an attribute that the object neither holds nor declares");
}

// A fraction from 1e-6 to 1: a plain decimal number (0.01, 5e-3). Below a millionth of a
// part's size, a mesh of a few curved faces takes the reader gigabytes and minutes.
CLI::Validator Fraction() {
  return CLI::Validator(
      [](std::string& text) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        const bool plain = !text.empty() && end == text.c_str() + text.size() &&
                           text.find_first_not_of("0123456789.eE+-") == std::string::npos;
        if (!plain || !(value >= 1e-6) || value > 1)
          return "takes a fraction from 0.000001 to 1, not " + PSText::Quoted(text);
        return std::string();
      },
      "FRACTION");
}

void ViewArguments(CLI::App& command, Given& given) {
  OutputOption(command, given);
  command
      .add_option("--deflection", given.deflection,
                  "how closely the meshes of a STEP file's shapes follow their surfaces: the "
                  "largest distance between a triangle and its surface, as a fraction of its "
                  "part's size (default 0.001; larger is coarser and quicker to draw)")
      ->check(Fraction());
}

// --- The commands ---------------------------------------------------------------------

const Command kCommands[] = {
    {"tree", "the expanded occurrence tree, with absolute placements", TreeArguments, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneTree(w, g.tree, g.json, std::cout);
       return 0;
     }},
    {"refs", "the distinct references below the root, with instance and occurrence counts",
     JsonFlag, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneRefs(w, g.json, std::cout);
       return 0;
     }},
    {"instances", "the first instances below the root", JsonFlag, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneInstances(w, g.json, std::cout);
       return 0;
     }},
    {"stat",
     "counts of the structure: references, instances, occurrences, depth, leaf parts, "
     "representations, its length unit and what its reader left out",
     JsonFlag, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneStat(w, g.json, std::cout);
       return 0;
     }},
    {"find",
     "the occurrence paths of the instances whose id or name, or whose reference's, matches a "
     "pattern (an id's '/' written \\/ and its '\\' \\\\, as tree FROM reads them)",
     FindArguments, FindLacks,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneFind(w, g.find, g.json, std::cout);
       return 0;
     }},
    {"show",
     "every navigation answer for one object, with an instance's occurrence paths (an id's '/' "
     "written \\/ and its '\\' \\\\, as tree FROM reads them)",
     ShowArguments, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneShow(w, g.id, g.all, g.json, std::cout);
       return 0;
     }},
    {"graph", "the reference graph in Graphviz DOT", JsonFlag, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneGraph(w, g.json, std::cout);
       return 0;
     }},
    {"set", "write one attribute and save the structure", SetArguments, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneSet(w, g.id, g.attribute, g.value, g.set, g.output);
       return 0;
     }},
    {"convert", "save the structure in the JSON format", OutputOption, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneSave(w, g.output);
       return 0;
     }},
    {"view",
     "write the structure as one self-contained HTML page: the occurrence tree, each object's "
     "answers, and the occurrences in 3D where the adapters place them",
     ViewArguments, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       VeltraneView(w, g.output, g.deflection);
       return 0;
     }},
    {"check",
     "the host's questions put to the loaded modules' adapters, on a small structure of each "
     "type that they declare (or on the structure given with -f): the kind each adapter serves, "
     "navigation, base-type names, the knowledgeware visit, positions along every occurrence "
     "path, and every operation under a fault sweep; one line per problem, exit code 1 when "
     "there is one",
     JsonFlag, nullptr,
     [](VeltraneWorkspace& w, const Given& g) {
       return VeltraneCheck(w, g.json, std::cout) == 0 ? 0 : VeltraneError::kFailure;
     },
     Without::Structure},
};

const Command* CommandNamed(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

// veltrane's own options, then each command's subcommand; the parse points chosen at the
// command given.
void Register(CLI::App& app, Given& given, const Command*& chosen) {
  app.name("veltrane");
  app.require_subcommand(1);
  app.set_version_flag("--version", "veltrane " VELTRANE_VERSION);
  // Options of the command itself may also follow the subcommand.
  app.fallthrough();
  // What no option takes is kept and told in the command's words after the parse.
  app.allow_extras();
  app.add_option("-f,--file", given.file,
                 "the product structure to open: JSON (a file or a pipe), or STEP (.stp, .step, "
                 "or a first line ISO-10303-21;); default: the sample")
      ->check(NamesAFile(kOpenInstead));
  app.add_option("--module", given.modules.modules,
                 "a module to load (repeat for more), searched in KOR_MODULE_PATH, beside the "
                 "host and where the system looks, after VeltraneAdapt; the document's "
                 "\"modules\" are loaded too; without either, the example module")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("NAME")
      ->check(NamesAModule());
  const struct {
    const char* name;
    std::string* type;
    const char* objects;
  } types[] = {
      {"--reference-type", &given.modules.types.reference, "references (a STEP file's products)"},
      {"--instance-type", &given.modules.types.instance, "instances (a STEP file's usages)"},
      {"--rep-reference-type", &given.modules.types.repReference,
       "representation references (a STEP file's shapes)"},
      {"--rep-instance-type", &given.modules.types.repInstance,
       "representation instances (a STEP file's shape usages)"},
  };
  for (const auto& type : types)
    app.add_option(type.name, *type.type,
                   std::string("the type of the ") + type.objects +
                       " that name none; default: the example module's (which is then loaded)")
        ->type_name("TYPE")
        ->check(NamesAModule());
  for (const Command& command : kCommands) {
    CLI::App* sub = app.add_subcommand(command.name, command.help);
    sub->allow_extras();
    command.arguments(*sub, given);
    sub->callback([&chosen, &command] { chosen = &command; });
  }
}

// --- Failures -------------------------------------------------------------------------

// One line, whatever the message holds, and not too long to read; its end, which says
// why, is kept. The line is made whole before any of it is written.
int Fail(int code, const std::string& message) {
  const std::string line =
      "veltrane: error: " + PSText::Abridged(PSText::Escaped(message), 2000) + "\n";
  // std::cerr flushes std::cout first, which must not throw again for an answer that
  // could not be written.
  std::cout.exceptions(std::ios::goodbit);
  std::cerr << line;
  return code;
}

// The failure that thrown stands for, with the exit code of its kind. outOfMemory is what
// to say when memory ran out, made before it did; stdoutError the errno of a write of the
// answer that failed (0 when none has).
int FailureOf(const std::exception_ptr& thrown, const char* outOfMemory, int stdoutError) {
  try {
    std::rethrow_exception(thrown);
  } catch (const VeltraneError& e) {
    return Fail(e.Code(), e.what());
  } catch (const ProductStructureError& e) {
    return Fail(VeltraneError::kBadInput, e.what());
  } catch (const KORHostError& e) {
    return Fail(VeltraneError::kFailure, std::string("host error: ") + e.what());
  } catch (const std::bad_alloc&) {
    // Too large a structure or answer for the memory at hand: the input's fault, told in
    // the words of the command rather than the exception's.
    return Fail(VeltraneError::kBadInput, outOfMemory);
  } catch (const std::exception& e) {
    // The stream's failure is caught as what it derives from: libstdc++ throws a type
    // of its own, which a handler of std::ios_base::failure does not take in every ABI.
    if (stdoutError != 0)
      return Fail(VeltraneError::kBadInput,
                  std::string("cannot write the answer to stdout: ") + std::strerror(stdoutError));
    return Fail(VeltraneError::kFailure, e.what());
  } catch (...) {
    return Fail(VeltraneError::kFailure, "an exception of an unknown type ended the command");
  }
}

// FailureOf, told in a line of fixed text when memory runs out while it is made.
int Failed(const std::exception_ptr& thrown, const char* outOfMemory, int stdoutError) noexcept {
  try {
    return FailureOf(thrown, outOfMemory, stdoutError);
  } catch (...) {
    std::fputs("veltrane: error: out of memory\n", stderr);
    return VeltraneError::kBadInput;
  }
}

// --- Reading the command line ---------------------------------------------------------

// The first argument that names a command, skipping veltrane's own options and the values
// they take; empty when there is none.
std::string CommandOf(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.empty() || arg[0] != '-') return arg;
    // Looked up option by option: CLI11's lookup is noexcept, but copies what it compares.
    for (const CLI::Option* option : app.get_options())
      if (option->check_name(arg) && option->get_items_expected_max() > 0) ++i;  // its value
  }
  return std::string();
}

// "--file=", "--output=" or "--module=" with nothing after the '=' would have CLI11 take
// the next argument as the name (set ... --output= --force writing a file named
// "--force"): the fault, or empty when there is none.
std::string EmptyNameGiven(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (arg == "--file=") return "--file: " + EmptyName(kOpenInstead);
    if (arg == "--output=") return "--output: " + EmptyName(kWriteInstead);
    for (const char* option : {"--module=", "--reference-type=", "--instance-type=",
                               "--rep-reference-type=", "--rep-instance-type="})
      if (arg == option) return arg.substr(0, arg.size() - 1) + ": the name is empty";
  }
  return std::string();
}

// Help and the version go to stdout through CLI11; one that cannot be written there
// fails as any answer does.
int HelpWritten(int code) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return Fail(VeltraneError::kBadInput,
                std::string("cannot write the answer to stdout: ") + std::strerror(errno));
  return code;
}

// Parses the command line of command into what app is bound to: the exit code when that
// ends the run (help, the version, a fault of the command line), none when the command is
// to answer. see ends every fault's message.
std::optional<int> Parse(CLI::App& app, int argc, char** argv, const std::string& command,
                         const std::string& see) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return HelpWritten(app.exit(e));
  } catch (const CLI::CallForAllHelp& e) {
    return HelpWritten(app.exit(e));
  } catch (const CLI::CallForVersion& e) {
    return HelpWritten(app.exit(e));
  } catch (const CLI::ParseError& e) {
    return Fail(VeltraneError::kBadInput, VeltraneCommandLineFault::Of(e, app, command) + see);
  }
  const std::string unexpected = VeltraneCommandLineFault::Unexpected(app, command);
  if (!unexpected.empty()) return Fail(VeltraneError::kBadInput, unexpected + see);
  return std::nullopt;
}

// --- Answering ------------------------------------------------------------------------

// Opens the structure and runs command's body on it.
int Answer(const Command& command, const Given& given) {
  const std::string outOfMemory = std::string("out of memory while answering ") + command.name +
                                  " (any answer on stdout is cut short)";
  static std::string terminateLine;
  terminateLine = "veltrane: error: " + outOfMemory + "\n";
  gOutOfMemory = terminateLine.c_str();
  VeltraneOutput answer(std::cout, stdout);
  try {
    // A write holds the lock from before the file is read to after the new one is in
    // place, so that a concurrent write of the same file waits rather than being lost.
    std::optional<PSFileLock> lock;
    if (!given.output.empty()) {
      VeltraneProgress waiting;
      lock.emplace(given.output, [&] {
        waiting.Show("waiting for another write beside " + PSText::Path(given.output));
      });
    }
    VeltraneWorkspace workspace(given.modules);
    if (!given.file.empty())
      workspace.Open(given.file);
    else if (command.without == Without::Sample)
      workspace.OpenSample();
    else
      workspace.LoadChosenModules();
    // An answer that cannot be written (a full disk, a closed pipe) stops the command at
    // the first failed write rather than after computing the rest of it.
    std::cout.exceptions(std::ios::badbit);
    const int code = command.body(workspace, given);
    std::cout.flush();
    return code;
  } catch (...) {
    return Failed(std::current_exception(), outOfMemory.c_str(), answer.Error());
  }
}

// The command line read, checked and answered.
int Run(int argc, char** argv) {
  CLI::App app{
      "Opens a product structure and asks it questions through the adapters.\n"
      "Without --file it opens the embedded sample."};
  Given given;
  const Command* chosen = nullptr;
  Register(app, given, chosen);
  const std::string command = CommandOf(app, argc, argv);
  if (!command.empty() && !CommandNamed(command))
    return Fail(VeltraneError::kBadInput,
                "unknown command " + PSText::Quoted(command) + " (the commands: " +
                    VeltraneCommandLineFault::Commands(app) + "); see veltrane --help");
  const std::string see = "; see veltrane " + (command.empty() ? "" : command + " ") + "--help";
  const std::string emptyName = EmptyNameGiven(argc, argv);
  if (!emptyName.empty()) return Fail(VeltraneError::kBadInput, emptyName + see);
  if (const std::optional<int> ended = Parse(app, argc, argv, command, see)) return *ended;
  const std::string lacking = chosen->lacks ? chosen->lacks(given) : std::string();
  if (!lacking.empty()) return Fail(VeltraneError::kBadInput, lacking + see);
  return Answer(*chosen, given);
}

// Ends the process in the words of every other exhaustion of memory, one line and exit
// code 2, when std::terminate is called for a std::bad_alloc; any other cause aborts as
// before. What the answer wrote so far stays on stdout; a temporary file goes.
[[noreturn]] void OnTerminate() noexcept {
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      PSInterruptCleanup::RemoveAll();
      std::fflush(stdout);
      std::fputs(gOutOfMemory, stderr);
      std::_Exit(VeltraneError::kBadInput);
    } catch (...) {
    }
  }
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(OnTerminate);
#if defined(SIGXFSZ)
  // Past the file-size limit a write fails (and is reported, its temporary file removed)
  // instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  try {
    return Run(argc, argv);
  } catch (...) {
    // Thrown while the command line is set up or read (memory running out): one line too.
    return Failed(std::current_exception(), "out of memory while reading the command line", 0);
  }
}
