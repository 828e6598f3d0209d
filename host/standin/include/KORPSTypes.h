// KORPSTypes: the knowledgeware types that the host's type dictionary knows, and the
// knowledgeware views of the session's component types.
//
// The host declares "Positioned3DObject" of "Standard" and one type of package
// "PLMCore" named after each of the session's four base types (KORPSSession::
// BaseTypeOf). A component's own type is the first type of package "PLMCore" named
// after a type of its component-type chain. A component's knowledgeware instance has
// a view for its own type and for each type added with AddView to a type of its chain.
// Process-wide; thread-safe.
#pragma once

#include <string>

#include "KORIType.h"
#include "KORStandInExport.h"

class KOR_STANDIN_API KORPSTypes {
 public:
  // Declares the type (once; declaring again keeps the first object).
  static void Declare(const std::string& name, const std::string& package);
  // Removes the type from the dictionary; handles that are held stay valid.
  static void Forget(const std::string& name, const std::string& package);
  // The declared type, or an empty handle. Not a host call: for the host and tests.
  static KORIType_var Find(const std::string& name, const std::string& package);
  // The own type of components of componentType, or an empty handle.
  static KORIType_var OwnTypeOf(const std::string& componentType);
  // Components of componentType (or of types below it) get a view for name/package.
  static void AddView(const std::string& componentType, const std::string& name,
                      const std::string& package);
  static void RemoveView(const std::string& componentType, const std::string& name,
                         const std::string& package);
  // Whether a component of componentType has a view for type.
  static bool HasView(const std::string& componentType, const KORIType* type);
};
