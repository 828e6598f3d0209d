/*
 * Defaults construction and destruction out of line; listing children is inherited.
 */
#include "VltProductChildren.h"

VltProductChildren::VltProductChildren() = default;
VltProductChildren::~VltProductChildren() = default;
