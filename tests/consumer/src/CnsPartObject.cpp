/*
 * Keeps the adapter's defaulted constructor and destructor out of line.
 */
#include "CnsPartObject.h"

CnsPartObject::CnsPartObject() = default;
CnsPartObject::~CnsPartObject() = default;
