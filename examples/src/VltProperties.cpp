/*
 * Defaulted construction and destruction, out of line; behaviour comes from the base.
 */
#include "VltProperties.h"

VltProperties::VltProperties() = default;
VltProperties::~VltProperties() = default;
