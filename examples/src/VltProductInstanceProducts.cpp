/*
 * Defaults construction and destruction out of line; finding the products is inherited.
 */
#include "VltProductInstanceProducts.h"

VltProductInstanceProducts::VltProductInstanceProducts() = default;
VltProductInstanceProducts::~VltProductInstanceProducts() = default;
