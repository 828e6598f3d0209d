// KORPSSession: an in-memory product structure of references, instances,
// representation references and representation instances, each a KORPSObject.
//
// The session holds one reference on each object and releases them when it is
// destroyed; Find and Objects lend their pointers. Its objects, and the extensions they
// make, are made side by side in memory of the session's own, in the order they are
// made: an object held beyond the session keeps that memory until it is released. Objects are
// created with a component type that the caller names; it must descend from the host base type of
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
//
// What it exports takes and gives the host's strings; the members that give a
// std::string or a std::vector are inline, compiled by the caller with its own library.
// Its members are the host's types or plain, as a caller that holds a session lays it
// out with its own library.
#pragma once

#include <string>
#include <vector>

#include "KORListVal.h"
#include "KORMathTransformation.h"
#include "KORPSObject.h"
#include "KORStandInExport.h"
#include "KORStringRef.h"
#include "KORUnicodeString.h"

class KORObjectArena;

class KOR_STANDIN_CLASS KORPSSession {
 public:
  KOR_STANDIN_API KORPSSession();
  KOR_STANDIN_API ~KORPSSession();
  KORPSSession(const KORPSSession&) = delete;
  KORPSSession& operator=(const KORPSSession&) = delete;

  // Declares the four base types and installs the host's services on them; done once
  // per process, also by the constructor.
  KOR_STANDIN_API static void DeclareBaseTypes();
  // "PLMCoreReference", "PLMCoreInstance", "PLMCoreRepReference" or "PLMCoreRepInstance".
  KOR_STANDIN_API static const char* BaseTypeOf(KORPSKind kind) noexcept;

  // Each Add returns the new object (lent), or null with LastError() saying why: an
  // empty or used id, a type that does not descend from the kind's base type, or a
  // father or instantiated object that is missing or of the wrong kind.
  KOR_STANDIN_API KORPSObject* AddReference(KORStringRef id, const char* type, KORStringRef name);
  KOR_STANDIN_API KORPSObject* AddInstance(
      KORStringRef id, const char* type, KORStringRef name, KORStringRef fatherId,
      KORStringRef referenceId, const KORMathTransformation& placement = KORMathTransformation());
  KOR_STANDIN_API KORPSObject* AddRepReference(KORStringRef id, const char* type,
                                               KORStringRef name);
  KOR_STANDIN_API KORPSObject* AddRepInstance(KORStringRef id, const char* type, KORStringRef name,
                                              KORStringRef fatherId, KORStringRef repReferenceId);
  // Why the last Add failed (empty after one that succeeded): the session's own string,
  // and a copy of it.
  const KORString& LastErrorString() const noexcept { return _lastError; }
  std::string LastError() const { return _lastError.Text(); }

  // The object of that id, lent, or null.
  KOR_STANDIN_API KORPSObject* Find(KORStringRef id) const;
  // Every object in creation order, lent: copied into a vector.
  std::vector<KORPSObject*> Objects() const {
    return std::vector<KORPSObject*>(_objects.begin(), _objects.end());
  }

  // The instances of reference, in creation order (KORPSObject::FirstInstance walks them
  // without a copy); none when reference is null or of another session.
  std::vector<KORPSObject*> InstancesOf(const KORPSObject* reference) const {
    std::vector<KORPSObject*> instances;
    if (reference && reference->Session() == this)
      for (KORPSObject* i = reference->FirstInstance(); i; i = i->NextInstance())
        instances.push_back(i);
    return instances;
  }
  // The instances and representation instances whose father is reference, in creation
  // order (KORPSObject::FirstChild walks them without a copy); none when reference is
  // null or of another session.
  std::vector<KORPSObject*> ChildrenOf(const KORPSObject* reference) const {
    std::vector<KORPSObject*> children;
    if (reference && reference->Session() == this)
      for (KORPSObject* c = reference->FirstChild(); c; c = c->NextSibling()) children.push_back(c);
    return children;
  }
  // Whether reference is context or lies below it (an instance chain leads from
  // context down to reference).
  KOR_STANDIN_API bool IsWithin(const KORPSObject* reference, const KORPSObject* context) const;

 private:
  KORPSObject* Add(KORPSKind kind, KORStringRef id, const char* type, KORStringRef name,
                   KORStringRef fatherId, KORStringRef instantiatedId,
                   const KORMathTransformation& placement);
  KORPSObject* Fail(const std::string& why);
  // Whether an instance of reference under father would close a cycle: whether father
  // lies below reference.
  bool MakesCycle(const KORPSObject* father, const KORPSObject* reference) const;

  class Ids;  // the objects by id

  KORObjectArena* _arena;             // one hold, let go after the objects
  KORListVal<KORPSObject*> _objects;  // one reference held on each
  Ids* const _byId;                   // owned: made by the constructor, deleted by the destructor
  KORString _lastError;
};
