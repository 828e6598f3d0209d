// The session's KORIPLMComponent extension, on the four base types.
#pragma once

#include "KORIPLMComponent.h"

class KORPSPLMComponent : public KORIPLMComponent {};
