// StepProgress: the progress of one reading of a STEP file. fraction goes from 0 to 1 and
// never decreases; stage names what is being done ("reading", while fraction is the
// share of the file's bytes read; "building"; the XCAF path also "transferring"). It is
// called on the reading thread.
#pragma once

#include <functional>
#include <string>

using StepProgress = std::function<void(double fraction, const std::string& stage)>;
