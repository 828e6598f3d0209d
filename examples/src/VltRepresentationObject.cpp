/*
 * Only lifetime is defined here; each object operation resolves to the base adapter.
 */
#include "VltRepresentationObject.h"

VltRepresentationObject::VltRepresentationObject() = default;
VltRepresentationObject::~VltRepresentationObject() = default;
