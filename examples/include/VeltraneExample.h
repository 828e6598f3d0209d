// The example module: concrete PLM types of a small product structure, with the
// adapters of VeltraneAdapt derived and installed on them as a module of the host
// would do it.
//
//   VltInstallExample();                  // once; later calls change nothing
//   KORPSSession session;
//   session.AddReference("root", "VltProduct", "Root");
//
// Types, each under a base type of the host's product-structure session:
//   "VltProduct"                 under "PLMCoreReference"
//   "VltProductInstance"         under "PLMCoreInstance"
//   "VltRepresentation"          under "PLMCoreRepReference"
//   "VltRepresentationInstance"  under "PLMCoreRepInstance"
#pragma once

#include "VeltraneExampleExport.h"

// Declares the module's types and installs its extensions. Thread-safe; idempotent.
extern "C" VELTRANE_EXAMPLE_API void VltInstallExample();
