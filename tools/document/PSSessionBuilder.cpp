#include "PSSessionBuilder.h"

#include "KORMathTransformation.h"
#include "KORPSSession.h"
#include "PSChecker.h"
#include "PSText.h"

PSComponentTypes PSComponentTypes::HostBaseTypes() {
  PSComponentTypes types;
  types.reference = KORPSSession::BaseTypeOf(KORPSKind::Reference);
  types.instance = KORPSSession::BaseTypeOf(KORPSKind::Instance);
  types.repReference = KORPSSession::BaseTypeOf(KORPSKind::RepReference);
  types.repInstance = KORPSSession::BaseTypeOf(KORPSKind::RepInstance);
  return types;
}

namespace {

class Building {
 public:
  Building(KORPSSession& session, const std::string& origin, std::size_t total,
           const PSSessionBuilder::Progress& progress)
      : _session(session), _origin(origin), _total(total), _progress(progress) {
    _step = total / 100 + 1;
  }

  // Adds the attributes of a new object, or fails with the session's reason.
  void Added(KORPSObject* object, const char* list, std::size_t index, const PSObject& source) {
    if (!object)
      throw ProductStructureError(
          _origin + ": " + list + "[" + std::to_string(index) + "] (id " +
          PSText::Quoted(source.id) +
          "): " + PSText::Abridged(PSText::Escaped(_session.LastError()), 4 * PSText::kExcerpt));
    for (const auto& [name, value] : source.attributes)
      object->SetAttribute(name, PSSessionBuilder::HostValue(value));
    if (_progress && (++_done % _step == 0 || _done == _total)) _progress(_done, _total);
  }

  const char* TypeOf(const PSObject& object, const std::string& fallback) const {
    return object.type.empty() ? fallback.c_str() : object.type.c_str();
  }

  KORPSSession& Session() { return _session; }

 private:
  KORPSSession& _session;
  const std::string& _origin;
  std::size_t _total;
  std::size_t _done = 0;
  std::size_t _step;
  const PSSessionBuilder::Progress& _progress;
};

}  // namespace

void PSSessionBuilder::Build(const ProductStructure& structure, KORPSSession& session,
                             const std::string& origin, const PSComponentTypes& types,
                             const Progress& progress) {
  PSChecker::Check(structure, origin);
  const std::size_t total = structure.references.size() + structure.instances.size() +
                            structure.repReferences.size() + structure.repInstances.size();
  Building b(session, origin, total, progress);
  for (std::size_t i = 0; i < structure.references.size(); ++i) {
    const PSReference& r = structure.references[i];
    b.Added(session.AddReference(r.id, b.TypeOf(r, types.reference), r.name), "references", i, r);
  }
  for (std::size_t i = 0; i < structure.repReferences.size(); ++i) {
    const PSRepReference& r = structure.repReferences[i];
    b.Added(session.AddRepReference(r.id, b.TypeOf(r, types.repReference), r.name),
            "representationReferences", i, r);
  }
  for (std::size_t i = 0; i < structure.instances.size(); ++i) {
    const PSInstance& n = structure.instances[i];
    const KORMathTransformation placement(n.placement.rotation.data(),
                                          n.placement.translation.data());
    b.Added(session.AddInstance(n.id, b.TypeOf(n, types.instance), n.name, n.father, n.reference,
                                placement),
            "instances", i, n);
  }
  for (std::size_t i = 0; i < structure.repInstances.size(); ++i) {
    const PSRepInstance& n = structure.repInstances[i];
    b.Added(
        session.AddRepInstance(n.id, b.TypeOf(n, types.repInstance), n.name, n.father, n.reference),
        "representationInstances", i, n);
  }
}

KORPSValue PSSessionBuilder::HostValue(const PSValue& value) {
  switch (value.kind) {
    case PSValue::Kind::Boolean:
      return KORPSValue::OfBoolean(value.boolean);
    case PSValue::Kind::Integer:
      return KORPSValue::OfInteger(value.integer);
    case PSValue::Kind::Real:
      return KORPSValue::OfReal(value.real);
    case PSValue::Kind::String:
      break;
  }
  return KORPSValue::OfString(value.text);
}
