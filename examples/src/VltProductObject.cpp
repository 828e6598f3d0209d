/*
 * Defaults construction and destruction out of line; unlike the instance's class, it overrides
 * nothing else.
 */
#include "VltProductObject.h"

VltProductObject::VltProductObject() = default;
VltProductObject::~VltProductObject() = default;
