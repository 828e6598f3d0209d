// KORPSSession: an in-memory product structure of references, instances,
// representation references and representation instances, each a KORPSObject.
//
// The session holds one reference on each object and releases them when it is
// destroyed; Find and Objects lend their pointers. Objects are created with a
// component type that the caller names; it must descend from the host base type of
// its kind (BaseTypeOf). The host's client-core, navigator and navigation services, the
// products of a reference (KORIPLMProducts), the movable of an instance (KORIMovable),
// the knowledgeware instance, the application-level properties, the PLM component and
// its knowledgeware object, and the object-to-container are installed on those base
// types, so every object answers them.
//
//   KORPSSession session;
//   session.AddReference("root", "VltProduct", "Root");
//   session.AddReference("bolt", "VltProduct", "Bolt");
//   session.AddInstance("bolt.1", "VltProductInstance", "Bolt.1", "root", "bolt",
//                       KORMathTransformation::FromTranslation(10, 0, 0));
//
// Not thread-safe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KORMathTransformation.h"
#include "KORPSObject.h"
#include "KORStandInExport.h"

class KOR_STANDIN_API KORPSSession {
 public:
  KORPSSession();
  ~KORPSSession();
  KORPSSession(const KORPSSession&) = delete;
  KORPSSession& operator=(const KORPSSession&) = delete;

  // Declares the four base types and installs the host's services on them; done once
  // per process, also by the constructor.
  static void DeclareBaseTypes();
  // "PLMCoreReference", "PLMCoreInstance", "PLMCoreRepReference" or "PLMCoreRepInstance".
  static const char* BaseTypeOf(KORPSKind kind) noexcept;

  // Each Add returns the new object (lent), or null with LastError() saying why: an
  // empty or used id, a type that does not descend from the kind's base type, or a
  // father or instantiated object that is missing or of the wrong kind.
  KORPSObject* AddReference(const std::string& id, const char* type, const std::string& name);
  KORPSObject* AddInstance(const std::string& id, const char* type, const std::string& name,
                           const std::string& fatherId, const std::string& referenceId,
                           const KORMathTransformation& placement = KORMathTransformation());
  KORPSObject* AddRepReference(const std::string& id, const char* type, const std::string& name);
  KORPSObject* AddRepInstance(const std::string& id, const char* type, const std::string& name,
                              const std::string& fatherId, const std::string& repReferenceId);
  const std::string& LastError() const noexcept { return _lastError; }

  // The object of that id, lent, or null.
  KORPSObject* Find(const std::string& id) const;
  // Every object in creation order, lent.
  const std::vector<KORPSObject*>& Objects() const noexcept { return _objects; }

  // The instances of reference, in creation order (KORPSObject::FirstInstance walks them
  // without a copy).
  std::vector<KORPSObject*> InstancesOf(const KORPSObject* reference) const;
  // The instances and representation instances whose father is reference, in creation
  // order (KORPSObject::FirstChild walks them without a copy).
  std::vector<KORPSObject*> ChildrenOf(const KORPSObject* reference) const;
  // Whether reference is context or lies below it (an instance chain leads from
  // context down to reference).
  bool IsWithin(const KORPSObject* reference, const KORPSObject* context) const;

 private:
  KORPSObject* Add(KORPSKind kind, const std::string& id, const char* type, const std::string& name,
                   const std::string& fatherId, const std::string& instantiatedId,
                   const KORMathTransformation& placement);
  KORPSObject* Fail(std::string why);
  // Whether an instance of reference under father would close a cycle: whether father
  // lies below reference.
  bool MakesCycle(const KORPSObject* father, const KORPSObject* reference) const;

  class Ids;  // the objects by id

  std::vector<KORPSObject*> _objects;
  std::unique_ptr<Ids> _byId;
  std::string _lastError;
};
