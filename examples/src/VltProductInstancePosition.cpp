/*
 * Defaults construction and destruction out of line; position handling is inherited.
 */
#include "VltProductInstancePosition.h"

VltProductInstancePosition::VltProductInstancePosition() = default;
VltProductInstancePosition::~VltProductInstancePosition() = default;
