// KORPSAttributeSchema: the attributes that each component type declares, as the PLM
// dictionary service lists them (KORCkePLMNavPublicServices) and as the session's
// knowledgeware instance enforces them: a write of an attribute that the schema of the
// component's type chain declares read-only is refused. The values themselves live in
// the session objects.
//
//   KORPSAttributeSchema::Declare("VltProduct", {"V_description", "String", "Standard",
//                                                false, true, false});
//
// Process-wide; thread-safe.
#pragma once

#include <string>
#include <vector>

#include "KORHostExport.h"

struct KORPSAttributeDecl {
  std::string name;
  // The knowledgeware type of the values, found in the type dictionary when listed (an
  // unknown type is listed as an empty type handle).
  std::string typeName;
  std::string typePackage;
  bool mandatory = false;
  bool writable = true;
  // Added to the type by an extension rather than part of its own model.
  bool extension = false;
};

class KOR_HOST_API KORPSAttributeSchema {
 public:
  // Appends the attribute to the type's schema, or replaces the declaration of the same
  // name in place.
  static void Declare(const std::string& componentType, const KORPSAttributeDecl& attribute);
  // Forgets the type's schema.
  static void Clear(const std::string& componentType);
  // The attributes declared on the type itself, in declaration order.
  static std::vector<KORPSAttributeDecl> Of(const std::string& componentType);
  // Whether a type of componentType's chain declares the attribute read-only.
  static bool IsReadOnly(const std::string& componentType, const std::string& name);
};
