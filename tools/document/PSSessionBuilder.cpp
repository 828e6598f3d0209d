/*
 * Fills a session from a checked document, one object at a time, stopping with a
 * ProductStructureError at the first object that the session does not make. Both lists of
 * references go in before the instances that name them by id. An object without a type of its own
 * gets the one that PSComponentTypes holds for its kind, and its attributes are set once the
 * session has made it.
 */
#include "PSSessionBuilder.h"

#include "KORMathTransformation.h"
#include "KORPSSession.h"
#include "PSChecker.h"
#include "PSText.h"

// BaseTypeOf is static, so the defaults can be had before any session exists.
PSComponentTypes PSComponentTypes::HostBaseTypes() {
  PSComponentTypes types;
  types.reference = KORPSSession::BaseTypeOf(KORPSKind::Reference);
  types.instance = KORPSSession::BaseTypeOf(KORPSKind::Instance);
  types.repReference = KORPSSession::BaseTypeOf(KORPSKind::RepReference);
  types.repInstance = KORPSSession::BaseTypeOf(KORPSKind::RepInstance);
  return types;
}

// Answers a pointer to member, so that a caller can read or set the field of a kind in its own
// PSComponentTypes. RepInstance leaves the switch for the last return, which gives every path a
// value.
std::string PSComponentTypes::*PSComponentTypes::Of(KORPSKind kind) noexcept {
  switch (kind) {
    case KORPSKind::Reference:
      return &PSComponentTypes::reference;
    case KORPSKind::Instance:
      return &PSComponentTypes::instance;
    case KORPSKind::RepReference:
      return &PSComponentTypes::repReference;
    case KORPSKind::RepInstance:
      break;
  }
  return &PSComponentTypes::repInstance;
}

namespace {

// The attributes of a new object, when the session made it.
KORPSObject* WithAttributes(KORPSObject* object, const PSObject& source) {
  // A null object is passed on untouched, since Building::Add tells a failure by it.
  if (object)
    for (const auto& [name, value] : source.attributes)
      object->SetAttribute(name, PSSessionBuilder::HostValue(value));
  return object;
}

// Carries the count of objects done across the four lists and words the failures. It keeps
// references to the arguments of Build, so it must not outlive that call.
class Building {
 public:
  Building(KORPSSession& session, const std::string& origin, std::size_t total,
           const PSSessionBuilder::Progress& progress)
      : _session(session), _origin(origin), _total(total), _progress(progress) {
    // The 1 added keeps the step above zero for the modulo in Add and holds the reports to 100 at
    // most: 250 objects give a step of 3, so 83 reports at multiples of 3 and a last one at 250.
    _step = total / 100 + 1;
  }

  // Adds object of the list, or fails with the session's reason.
  template <class T>
  void Add(const char* list, std::size_t index, const T& object, const std::string& fallback) {
    // The pointer reaches into object or fallback, both of which outlive the call below.
    const char* type = object.type.empty() ? fallback.c_str() : object.type.c_str();
    // The type of object picks the overload. Objects added before a failure stay in the session,
    // as nothing here removes them. The reason is escaped before it is shortened, so the limit
    // applies to the text as shown.
    if (!PSSessionBuilder::Add(_session, object, type))
      throw ProductStructureError(
          _origin + ": " + list + "[" + std::to_string(index) + "] (id " +
          PSText::Quoted(object.id) +
          "): " + PSText::Abridged(PSText::Escaped(_session.LastError()), 4 * PSText::kExcerpt));
    // The count moves only when there is a progress function, and the second condition makes sure
    // the last object is reported even off the step.
    if (_progress && (++_done % _step == 0 || _done == _total)) _progress(_done, _total);
  }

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
  // Comes before the first Add, so a document refused here leaves the session as it was.
  PSChecker::Check(structure, origin);
  const std::size_t total = structure.references.size() + structure.instances.size() +
                            structure.repReferences.size() + structure.repInstances.size();
  // One Building serves all four loops, so progress runs on from list to list towards the common
  // total.
  Building b(session, origin, total, progress);
  for (std::size_t i = 0; i < structure.references.size(); ++i)
    b.Add("references", i, structure.references[i], types.reference);
  for (std::size_t i = 0; i < structure.repReferences.size(); ++i)
    b.Add("representationReferences", i, structure.repReferences[i], types.repReference);
  for (std::size_t i = 0; i < structure.instances.size(); ++i)
    b.Add("instances", i, structure.instances[i], types.instance);
  for (std::size_t i = 0; i < structure.repInstances.size(); ++i)
    b.Add("representationInstances", i, structure.repInstances[i], types.repInstance);
}

KORPSObject* PSSessionBuilder::Add(KORPSSession& session, const PSReference& reference,
                                   const char* type) {
  return WithAttributes(session.AddReference(reference.id, type, reference.name), reference);
}

KORPSObject* PSSessionBuilder::Add(KORPSSession& session, const PSRepReference& reference,
                                   const char* type) {
  return WithAttributes(session.AddRepReference(reference.id, type, reference.name), reference);
}

KORPSObject* PSSessionBuilder::Add(KORPSSession& session, const PSInstance& instance,
                                   const char* type) {
  const KORMathTransformation placement(instance.placement.rotation.data(),
                                        instance.placement.translation.data());
  return WithAttributes(session.AddInstance(instance.id, type, instance.name, instance.father,
                                            instance.reference, placement),
                        instance);
}

KORPSObject* PSSessionBuilder::Add(KORPSSession& session, const PSRepInstance& instance,
                                   const char* type) {
  return WithAttributes(
      session.AddRepInstance(instance.id, type, instance.name, instance.father, instance.reference),
      instance);
}

// Only the field that kind selects is read; the others carry no meaning for the value.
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
