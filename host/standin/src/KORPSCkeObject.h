// The session's KORICkeObject extension, on the four base types: the object whose
// attributes KORCkePLMNavPublicServices lists from the schema of its component type.
#pragma once

#include "KORICkeObject.h"

class KORPSCkeObject : public KORICkeObject {};
