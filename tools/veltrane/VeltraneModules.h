// VeltraneModules: the modules that veltrane loads through the host's module loader, and
// the types that they declare. VeltraneAdapt loads first, as the modules derive from its
// adapters; then the modules named on the command line (--module), then those that the
// document names (its "modules" member); and the example module when neither names one,
// or when an object of a kind takes the example's type because it names none and no
// type of its kind was chosen. Each is searched as the loader does: KOR_MODULE_PATH,
// beside the host, where the system looks.
//
// The loader keeps the modules loaded for the life of the process. Not thread-safe.
#pragma once

#include <string>
#include <vector>

#include "PSSessionBuilder.h"
#include "PSSessionStream.h"
#include "ProductStructure.h"

// What the command line chose: the modules to load, and the type of each kind for the
// objects that name none (a STEP file's products and usages; an empty one: the example's).
struct VeltraneModuleChoice {
  std::vector<std::string> modules;
  PSComponentTypes types;
};

class VeltraneModules final : public PSSessionStream::Types {
 public:
  // A type that a loaded module declares: the module, the type and the host's base type
  // that it descends from (empty when it descends from none of them).
  struct Declared {
    std::string module;
    std::string type;
    std::string base;
  };

  explicit VeltraneModules(VeltraneModuleChoice choice = VeltraneModuleChoice());

  // Loads what the choice and document (null: none) name, in the order above. Throws
  // VeltraneError (failure) with the loader's reason, which names the module.
  void Load(const ProductStructure* document);
  // While a document streams into a session (PSSessionStream), before Load: its modules,
  // loaded as they are named, and the type of each object, with what it needs loaded
  // first, the example module included. A failure to load is not told here: the object
  // waits for the whole document, and Load tells the failure once the reading is done.
  // Loaded lists the modules in the order Load would have loaded them.
  void Named(const std::vector<std::string>& modules) override;
  const char* Settled(KORPSKind kind, const std::string& type) override;
  // Whether the document being streamed (may) name modules further on, which Named has
  // not been told yet: until it is, Settled loads no module by need (the example's
  // objects wait for the whole document), so that the modules load in Load's order
  // wherever the document names them.
  void ExpectNamed(bool expected) noexcept { _namedAhead = expected; }
  // The modules loaded, in the order they were loaded.
  const std::vector<std::string>& Loaded() const noexcept { return _loaded; }
  // The type that an object of each kind takes when it names none.
  const PSComponentTypes& Defaults() const noexcept { return _defaults; }
  // The example module's types, which a document's objects take when they name none.
  static PSComponentTypes ExampleTypes();
  // What the command line chose.
  const VeltraneModuleChoice& Choice() const noexcept { return _choice; }
  // Throws ProductStructureError naming origin, the object and its type, for the first
  // object of document whose type (its own, or the default of its kind) no loaded module
  // declares; the message names the loaded modules and how to load another.
  void Resolve(const ProductStructure& document, const std::string& origin) const;
  // The types that the loaded modules declare, module by module, in the order of
  // their declaration.
  std::vector<Declared> DeclaredTypes() const;

 private:
  // Why a module is loaded: named (by the command line or the document), or the example
  // module for the objects that take its types.
  enum class Order { kNamed, kByNeed };
  void LoadOne(const std::string& name, Order order = Order::kNamed);

  VeltraneModuleChoice _choice;
  PSComponentTypes _defaults;
  std::vector<std::string> _loaded;
  bool _exampleByNeed = false;  // the example module is loaded, by need, not named yet
  bool _namedAhead = false;     // see ExpectNamed
};
