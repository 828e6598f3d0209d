// Basic value types of the host's object model: result codes, GUIDs, booleans.
#pragma once

#include <cstdint>
#include <cstring>

#include "KORHostExport.h"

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

// One-byte booleans of the host.
typedef unsigned char KORBoolean;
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

// The identifier that every object answers with its component's base object.
extern KOR_HOST_API const CLSID CLSID_KORBaseUnknown;
