/*
 * Defaults construction and destruction out of line; the literals behaviour is inherited.
 */
#include "VltLiteralsRoot.h"

VltLiteralsRoot::VltLiteralsRoot() = default;
VltLiteralsRoot::~VltLiteralsRoot() = default;
