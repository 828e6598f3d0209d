#include "VltRepresentationInstanceObject.h"

VltRepresentationInstanceObject::VltRepresentationInstanceObject() = default;
VltRepresentationInstanceObject::~VltRepresentationInstanceObject() = default;

KORUnicodeString VltRepresentationInstanceObject::GetBaseTypeName() const {
  return "PLMCoreRepInstance";
}
