/*
 * Supplies the one override the instance adapter needs here, the core instance type's name.
 */
#include "VltProductInstanceObject.h"

#include "KORPLMCoreTypes.h"

VltProductInstanceObject::VltProductInstanceObject() = default;
VltProductInstanceObject::~VltProductInstanceObject() = default;

KORUnicodeString VltProductInstanceObject::GetBaseTypeName() const {
  return KORPLMCoreTypes::kInstance;
}
