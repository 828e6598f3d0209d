// KORAttributeDictionary: the attributes that each component type declares. A module
// declares the attributes of the types it defines, as it declares the types themselves
// (KORExtensionDictionary). The PLM dictionary service lists them
// (KORCkePLMNavPublicServices) and the host's knowledgeware instance enforces them: a
// write of an attribute that a type of the component's type chain declares read-only is
// refused. The values themselves live in the host's objects.
//
//   KORAttributeDictionary::Declare("VltProduct", {"V_description", "String", "Standard",
//                                                  false, true, false});
//
// Process-wide; thread-safe.
#pragma once

#include "KORHostExport.h"
#include "KORListVal.h"
#include "KORUnicodeString.h"

// One attribute that a module declares for a component type: its name, knowledgeware
// type and flags.
struct KORAttributeDecl {
  KORString name;
  // The knowledgeware type of the values, found in the type dictionary when listed (an
  // unknown type is listed as an empty type handle).
  KORString typeName;
  KORString typePackage;
  bool mandatory = false;
  bool writable = true;
  // Added to the type by an extension rather than part of its own model.
  bool extension = false;
};

class KOR_HOST_API KORAttributeDictionary {
 public:
  // Appends the attribute to the type's schema, or replaces the declaration of the same
  // name in place.
  static void Declare(const char* componentType, const KORAttributeDecl& attribute);
  // Forgets the type's schema.
  static void Clear(const char* componentType);
  // The attributes declared on the type itself, in declaration order.
  static KORListVal<KORAttributeDecl> Of(const char* componentType);
  // Whether a type of componentType's chain declares the attribute read-only.
  static bool IsReadOnly(const char* componentType, const char* name);
};
