#include "VeltraneModules.h"

#include <algorithm>

#include "KORComponent.h"
#include "KOROMModule.h"
#include "KORPSSession.h"
#include "PSChecker.h"
#include "PSText.h"
#include "VeltraneError.h"
#include "VltTypes.h"

namespace {

const char* const kAdapterLibrary = "VeltraneAdapt";
const char* const kExample = "VeltraneExample";

const KORPSKind kKinds[] = {KORPSKind::Reference, KORPSKind::Instance, KORPSKind::RepReference,
                            KORPSKind::RepInstance};

// The option that chooses the type of a kind, for messages.
const char* OptionOf(KORPSKind kind) {
  switch (kind) {
    case KORPSKind::Reference:
      return "--reference-type";
    case KORPSKind::Instance:
      return "--instance-type";
    case KORPSKind::RepReference:
      return "--rep-reference-type";
    case KORPSKind::RepInstance:
      break;
  }
  return "--rep-instance-type";
}

// Whether an object of the document's list of kind names no type, where no type of the
// kind was chosen: it then takes the example's.
template <class T>
bool TakesExample(const std::vector<T>& objects, const std::string& chosen) {
  return chosen.empty() && std::any_of(objects.begin(), objects.end(),
                                       [](const T& object) { return object.type.empty(); });
}

bool NeedsExample(const ProductStructure& document, const PSComponentTypes& chosen) {
  return TakesExample(document.references, chosen.reference) ||
         TakesExample(document.instances, chosen.instance) ||
         TakesExample(document.repReferences, chosen.repReference) ||
         TakesExample(document.repInstances, chosen.repInstance);
}

// The first object of objects whose type no loaded module declares, refused.
template <class T>
void ResolveList(const std::vector<T>& objects, const char* list, KORPSKind kind,
                 const PSComponentTypes& defaults, const std::string& loaded,
                 const std::string& origin) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const T& object = objects[i];
    const std::string& type =
        object.type.empty() ? defaults.*PSComponentTypes::Of(kind) : object.type;
    // The host's base types are the checker's to refuse, with its own reason.
    if (PSChecker::IsHostBaseType(type) || KORExtensionDictionary::IsDeclared(type.c_str()))
      continue;
    const std::string given =
        object.type.empty() ? std::string(", which ") + OptionOf(kind) + " gives it," : "";
    throw ProductStructureError::At(
        origin, std::string(list) + "[" + std::to_string(i) + "] (id " + PSText::Quoted(object.id) +
                    "): the type " + PSText::Quoted(type) + given +
                    " is declared by no loaded module (loaded: " + loaded +
                    "); load the module that declares it with --module NAME, or name it in the "
                    "document's \"modules\" member");
  }
}

}  // namespace

PSComponentTypes VeltraneModules::ExampleTypes() {
  return {VltTypes::kProduct, VltTypes::kProductInstance, VltTypes::kRepresentation,
          VltTypes::kRepresentationInstance};
}

VeltraneModules::VeltraneModules(VeltraneModuleChoice choice) : _choice(std::move(choice)) {
  const PSComponentTypes example = ExampleTypes();
  for (KORPSKind kind : kKinds) {
    const std::string& chosen = _choice.types.*PSComponentTypes::Of(kind);
    _defaults.*PSComponentTypes::Of(kind) =
        chosen.empty() ? example.*PSComponentTypes::Of(kind) : chosen;
  }
}

void VeltraneModules::Load(const ProductStructure* document) {
  LoadOne(kAdapterLibrary);
  for (const std::string& name : _choice.modules) LoadOne(name);
  if (document)
    for (const std::string& name : document->modules) LoadOne(name);
  const bool noneNamed = _choice.modules.empty() && (!document || document->modules.empty());
  if (noneNamed || (document && NeedsExample(*document, _choice.types)))
    LoadOne(kExample, Order::kByNeed);
}

void VeltraneModules::Named(const std::vector<std::string>& modules) {
  _namedAhead = false;
  try {
    LoadOne(kAdapterLibrary);
    for (const std::string& name : _choice.modules) LoadOne(name);
    for (const std::string& name : modules) LoadOne(name);
  } catch (const VeltraneError&) {
    // Load, after the reading, meets the failure again and tells it.
  }
}

const char* VeltraneModules::Settled(KORPSKind kind, const std::string& type) {
  try {
    LoadOne(kAdapterLibrary);
    for (const std::string& name : _choice.modules) LoadOne(name);
    // An object that names no type, of a kind whose type no option chose, takes the
    // example's, as Load's NeedsExample finds.
    if (type.empty() && (_choice.types.*PSComponentTypes::Of(kind)).empty()) {
      if (_namedAhead) return nullptr;
      LoadOne(kExample, Order::kByNeed);
    }
  } catch (const VeltraneError&) {
    return nullptr;  // Load, after the reading, meets the failure again and tells it
  }
  const std::string& settled = type.empty() ? _defaults.*PSComponentTypes::Of(kind) : type;
  return KORExtensionDictionary::IsDeclared(settled.c_str()) ? settled.c_str() : nullptr;
}

void VeltraneModules::LoadOne(const std::string& name, Order order) {
  const auto found = std::find(_loaded.begin(), _loaded.end(), name);
  if (found != _loaded.end()) {
    // Named after it was loaded by need: it stands where its name puts it.
    if (order == Order::kNamed && name == kExample) _exampleByNeed = false;
    return;
  }
  KORString error;
  // The loader's error names the module and every path it tried.
  if (FAILED(KOROMModuleLoader::Load(name.c_str(), &error)))
    throw VeltraneError(VeltraneError::kFailure, error.Text());
  // The example module loaded by need comes after the modules named, as Load loads it
  // once it has loaded them, even when an object needed it before they were known.
  auto at = _loaded.end();
  if (_exampleByNeed && order == Order::kNamed)
    at = std::find(_loaded.begin(), _loaded.end(), kExample);
  _loaded.insert(at, name);
  if (name == kExample && order == Order::kByNeed) _exampleByNeed = true;
}

void VeltraneModules::Resolve(const ProductStructure& document, const std::string& origin) const {
  std::string loaded;
  for (const std::string& name : _loaded) loaded += (loaded.empty() ? "" : ", ") + name;
  ResolveList(document.references, "references", KORPSKind::Reference, _defaults, loaded, origin);
  ResolveList(document.instances, "instances", KORPSKind::Instance, _defaults, loaded, origin);
  ResolveList(document.repReferences, "representationReferences", KORPSKind::RepReference,
              _defaults, loaded, origin);
  ResolveList(document.repInstances, "representationInstances", KORPSKind::RepInstance, _defaults,
              loaded, origin);
}

std::vector<VeltraneModules::Declared> VeltraneModules::DeclaredTypes() const {
  std::vector<Declared> declared;
  for (const std::string& module : _loaded) {
    const KORListVal<KORString> types = KOROMModuleLoader::DeclaredTypes(module.c_str());
    for (int i = 1; i <= types.Size(); ++i) {
      Declared type{module, types[i].Text(), std::string()};
      const KORListVal<KORString> chain = KORExtensionDictionary::TypeChain(type.type.c_str());
      for (int j = 1; j <= chain.Size() && type.base.empty(); ++j)
        if (PSChecker::IsHostBaseType(chain[j].Text())) type.base = chain[j].Text();
      declared.push_back(type);
    }
  }
  return declared;
}
