// PSSessionBuilder: builds a host product-structure session from a ProductStructure,
// after PSChecker has accepted it. Objects whose type is empty get the default type of
// their kind that the caller names (PSComponentTypes), which the caller must have
// declared (by loading the module that declares them).
//
// The session owns what is built; the builder keeps nothing. Not thread-safe (the
// session is not).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "KORPSObject.h"
#include "KORPSValue.h"
#include "ProductStructure.h"

class KORPSSession;

// The component type of each kind of object when the document names none.
struct PSComponentTypes {
  std::string reference;
  std::string instance;
  std::string repReference;
  std::string repInstance;

  // The host's own base types, which need no module.
  static PSComponentTypes HostBaseTypes();
  // The member that holds the type of kind.
  static std::string PSComponentTypes::*Of(KORPSKind kind) noexcept;
};

class PSSessionBuilder {
 public:
  // Called now and then while building, with the number of objects built and the total.
  using Progress = std::function<void(std::size_t done, std::size_t total)>;

  // Checks structure and adds its objects to session, references first. Throws
  // ProductStructureError (naming origin, the object and its id) when the check fails or
  // the session refuses an object (for instance a type it does not know); the session
  // may then hold part of the structure, and the caller should drop it.
  static void Build(const ProductStructure& structure, KORPSSession& session,
                    const std::string& origin, const PSComponentTypes& types,
                    const Progress& progress = Progress());

  // Adds one object to session, of type (its own, or the default of its kind), with its
  // attributes, without checking the document: the new object (lent), or null with the
  // session's reason in its LastError.
  static KORPSObject* Add(KORPSSession& session, const PSReference& reference, const char* type);
  static KORPSObject* Add(KORPSSession& session, const PSRepReference& reference, const char* type);
  static KORPSObject* Add(KORPSSession& session, const PSInstance& instance, const char* type);
  static KORPSObject* Add(KORPSSession& session, const PSRepInstance& instance, const char* type);

  // An attribute's value as the session holds it.
  static KORPSValue HostValue(const PSValue& value);
};
