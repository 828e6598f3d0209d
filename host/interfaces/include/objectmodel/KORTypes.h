// Basic value types of the host's object model: result codes, GUIDs, booleans.
//
// On Windows they are the platform's own, so that a module's source may include
// <windows.h> before or after any header of the host, and hand the platform's GUIDs and
// IUnknown to the host: GUID, IID and CLSID with their comparisons come from
// <guiddef.h>, the result codes with SUCCEEDED and FAILED from <winerror.h>, and
// IUnknown from <unknwn.h>, whose header also brings HRESULT, TRUE and FALSE (the
// platform declares those in no header of their own that every SDK lets a source
// include first). Elsewhere the host declares them, with the same values and layouts.
#pragma once

#include "KORHostExport.h"

#if defined(_WIN32)

#include <guiddef.h>
#include <unknwn.h>
#include <winerror.h>

#else

#include <cstdint>
#include <cstring>

// A 32-bit signed result; negative values are failures.
typedef std::int32_t HRESULT;

#define S_OK (static_cast<HRESULT>(0))
#define S_FALSE (static_cast<HRESULT>(1))
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001))
#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002))
#define E_FAIL (static_cast<HRESULT>(0x80004005))
#define E_UNEXPECTED (static_cast<HRESULT>(0x8000FFFF))
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000E))
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057))

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

#define TRUE 1
#define FALSE 0

// A 16-byte globally unique identifier, as laid out by COM.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;

inline bool operator==(const GUID& a, const GUID& b) {
  return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

#endif

// One-byte booleans of the host.
typedef unsigned char KORBoolean;

// The identifier that every object answers with its component's base object.
extern KOR_HOST_API const CLSID CLSID_KORBaseUnknown;
