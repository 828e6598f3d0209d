// The fibre-local storage functions live in windows.h in wine's headers.
#pragma once
#include <windows.h>
