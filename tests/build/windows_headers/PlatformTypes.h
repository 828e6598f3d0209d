// What a module's source that includes <windows.h> beside the host's headers relies on:
// the host's base types are the platform's, so that the platform's IUnknown, GUIDs and
// result codes pass to the host and back, and the platform's calls take the host's.
#pragma once

#include <type_traits>

static_assert(std::is_same<HRESULT, LONG>::value, "HRESULT is the platform's");
static_assert(std::is_same<IID, ::GUID>::value && std::is_same<CLSID, ::GUID>::value,
              "IID and CLSID are the platform's GUID");
static_assert(std::is_base_of<::IUnknown, KORBaseUnknown>::value &&
                  std::is_base_of<::IDispatch, KORBaseUnknown>::value,
              "every object of the host is one of the platform's IUnknown and IDispatch");
static_assert(S_OK == 0 && FAILED(E_NOINTERFACE) && SUCCEEDED(S_FALSE) && TRUE == 1,
              "the result codes and booleans are the platform's");

// The platform's interface and identifier reach the host, and a platform call takes a
// host string.
inline HRESULT BaseObjectOf(::IUnknown* object, KORBaseUnknown_var& base) {
  void* out = nullptr;
  const HRESULT hr = object->QueryInterface(CLSID_KORBaseUnknown, &out);
  if (SUCCEEDED(hr)) base = KORBaseUnknown_var(KORAttach, static_cast<KORBaseUnknown*>(out));
  return hr;
}
inline DWORD LengthOfModulePath(const KORString& module) {
  char path[MAX_PATH];
  return GetModuleFileNameA(GetModuleHandleA(module.CastToCharPtr()), path, MAX_PATH);
}
