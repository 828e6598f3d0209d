// The example module: concrete PLM types of a small product structure, with the
// adapters of VeltraneAdapt derived and installed on them as a module of the host
// would do it. Its types are named in VltTypes.h.
//
//   VltInstallExample();                  // once; later calls change nothing
//   KORPSSession session;                 // (the stand-in's session, in tests)
//   session.AddReference("root", VltTypes::kProduct, "Root");
#pragma once

#include "VeltraneExampleExport.h"
#include "VltTypes.h"

// Declares the module's types and installs its extensions. Thread-safe; idempotent.
extern "C" VELTRANE_EXAMPLE_API void VltInstallExample();
