// The module marker of the adapter library: its presence tells the host that the
// library is a module of this framework.
#pragma once

#include "VeltraneAdaptExport.h"

// Always 1.
extern "C" VELTRANE_ADAPT_API int QUENTARO_ZPI2_INTERNAL_VeltraneAdapt();
