/*
 * Defaults construction and destruction out of line; the identifier logic is inherited.
 */
#include "VltProductInstanceIdentifierSet.h"

VltProductInstanceIdentifierSet::VltProductInstanceIdentifierSet() = default;
VltProductInstanceIdentifierSet::~VltProductInstanceIdentifierSet() = default;
