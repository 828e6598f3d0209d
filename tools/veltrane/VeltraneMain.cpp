// veltrane: opens a product structure (a JSON file, or the embedded sample) and asks it
// questions through the adapters that the example module installs, as the host would.
//
// Exit codes: 0 success, 1 a failure of the command or of a module, 2 bad input (the
// command line, the file, an id), 3 a fatal stop of the host.
#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>

#include "KORHostError.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneWorkspace.h"

namespace {

int Fail(int code, const std::string& message) {
  std::cerr << "veltrane: error: " << message << "\n";
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Opens a product structure and asks it questions through the adapters.\n"
      "Without --file it opens the embedded sample."};
  app.name("veltrane");
  app.require_subcommand(1);
  // Options of the command itself may also follow the subcommand.
  app.fallthrough();
  std::string file;
  app.add_option("-f,--file", file,
                 "the product structure to open (JSON, or STEP: .stp, .step); default: the sample");

  bool json = false;
  std::string id, attribute, value, output;
  std::function<void(VeltraneWorkspace&)> run;

  auto reading = [&](const char* name, const char* what,
                     std::function<void(const VeltraneWorkspace&)> body) {
    CLI::App* command = app.add_subcommand(name, what);
    command->add_flag("--json", json, "answer in JSON, for scripts");
    command->callback([&run, body] { run = body; });
    return command;
  };
  reading("tree", "the expanded occurrence tree, with absolute placements",
          [&](const VeltraneWorkspace& w) { VeltraneTree(w, json, std::cout); });
  reading("refs", "the distinct references below the root, with instance and occurrence counts",
          [&](const VeltraneWorkspace& w) { VeltraneRefs(w, json, std::cout); });
  reading("instances", "the first instances below the root",
          [&](const VeltraneWorkspace& w) { VeltraneInstances(w, json, std::cout); });
  reading("show", "every navigation answer for one object",
          [&](const VeltraneWorkspace& w) { VeltraneShow(w, id, json, std::cout); })
      ->add_option("ID", id, "the object's id")
      ->required();
  reading("graph", "the reference graph in Graphviz DOT",
          [&](const VeltraneWorkspace& w) { VeltraneGraph(w, json, std::cout); });
  std::string kind;
  CLI::App* set = app.add_subcommand("set", "write one attribute and save the structure");
  set->add_option("ID", id, "the object's id")->required();
  set->add_option("ATTR", attribute, "the attribute's name")->required();
  set->add_option("VALUE", value, "the new value")->required();
  set->add_option("-o,--output", output, "the file to write (replaced atomically)")->required();
  set->add_option("--kind", kind,
                  "boolean, integer, real or string; default: the kind of the present value, or "
                  "string");
  set->callback([&] {
    run = [&](VeltraneWorkspace& w) { VeltraneSet(w, id, attribute, value, kind, output); };
  });
  CLI::App* convert = app.add_subcommand("convert", "save the structure in the JSON format");
  convert->add_option("-o,--output", output, "the file to write (replaced atomically)")->required();
  convert->callback([&] { run = [&](VeltraneWorkspace& w) { VeltraneSave(w, output); }; });

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : VeltraneError::kBadInput;
  }

  try {
    VeltraneWorkspace::LoadModules();
    VeltraneWorkspace workspace;
    workspace.Open(file);
    run(workspace);
    std::cout.flush();
    if (!std::cout) return Fail(VeltraneError::kFailure, "cannot write the answer to stdout");
    return 0;
  } catch (const VeltraneError& e) {
    return Fail(e.Code(), e.what());
  } catch (const KORHostError& e) {
    return Fail(VeltraneError::kFailure, std::string("host error: ") + e.what());
  } catch (const std::exception& e) {
    return Fail(VeltraneError::kFailure, e.what());
  }
}
