/*
 * Changes one inherited answer, the base type name.
 */
#include "VltRepresentationInstanceObject.h"

#include "KORPLMCoreTypes.h"

VltRepresentationInstanceObject::VltRepresentationInstanceObject() = default;
VltRepresentationInstanceObject::~VltRepresentationInstanceObject() = default;

// Returns the same constant whatever the component's own type is.
KORUnicodeString VltRepresentationInstanceObject::GetBaseTypeName() const {
  return KORPLMCoreTypes::kRepInstance;
}
