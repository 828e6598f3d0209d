/*
 * Defaults construction and destruction out of line; the instance behaviour is inherited.
 */
#include "VltProductInstanceDefaults.h"

VltProductInstanceDefaults::VltProductInstanceDefaults() = default;
VltProductInstanceDefaults::~VltProductInstanceDefaults() = default;
