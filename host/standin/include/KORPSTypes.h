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

#include "KORIType.h"
#include "KORStandInExport.h"
#include "KORStringRef.h"

class KOR_STANDIN_CLASS KORPSTypes {
 public:
  // Declares the type (once; declaring again keeps the first object).
  KOR_STANDIN_API static void Declare(KORStringRef name, KORStringRef package);
  // Removes the type from the dictionary; handles that are held stay valid.
  KOR_STANDIN_API static void Forget(KORStringRef name, KORStringRef package);
  // The declared type, or an empty handle. Not a host call: for the host and tests.
  KOR_STANDIN_API static KORIType_var Find(KORStringRef name, KORStringRef package);
  // The own type of components of componentType, or an empty handle.
  KOR_STANDIN_API static KORIType_var OwnTypeOf(KORStringRef componentType);
  // Components of componentType (or of types below it) get a view for name/package.
  KOR_STANDIN_API static void AddView(KORStringRef componentType, KORStringRef name,
                                      KORStringRef package);
  KOR_STANDIN_API static void RemoveView(KORStringRef componentType, KORStringRef name,
                                         KORStringRef package);
  // Whether a component of componentType has a view for type.
  KOR_STANDIN_API static bool HasView(KORStringRef componentType, const KORIType* type);
};
