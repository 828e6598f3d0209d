/*
 * Defaults construction and destruction out of line; the adapter base supplies the behaviour.
 */
#include "VltClipboardObject.h"

VltClipboardObject::VltClipboardObject() = default;
VltClipboardObject::~VltClipboardObject() = default;
