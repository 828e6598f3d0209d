/*
 * Defaults construction and destruction out of line; the product behaviour is inherited.
 */
#include "VltProductDefaults.h"

VltProductDefaults::VltProductDefaults() = default;
VltProductDefaults::~VltProductDefaults() = default;
