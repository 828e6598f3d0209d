#include "VltProductInstanceObject.h"

VltProductInstanceObject::VltProductInstanceObject() = default;
VltProductInstanceObject::~VltProductInstanceObject() = default;

KORUnicodeString VltProductInstanceObject::GetBaseTypeName() const { return "PLMCoreInstance"; }
