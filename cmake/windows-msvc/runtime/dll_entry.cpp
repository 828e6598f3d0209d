// The entry point of a DLL: the image's initialisers when it is attached, its own exit
// table (destructors of its statics, its atexit calls) when it is detached, and the
// DLL's DllMain in between if it has one.
#include <windows.h>

#include "startup.h"

extern "C" {
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
void __cdecl __std_type_info_destroy_list(void* root);
extern char __type_info_root_node;

// Stands in for DllMain in a DLL that does not define one.
BOOL WINAPI __veltrane_default_DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
}
#pragma comment(linker, "/alternatename:DllMain=__veltrane_default_DllMain")

extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    __security_init_cookie();
    __veltrane_image_is_dll = 1;
    if (_initialize_onexit_table(&__veltrane_onexit_table) != 0) return FALSE;
    if (veltrane_run_initializers() != 0) return FALSE;
  }
  BOOL result = DllMain(instance, reason, reserved);
  if (reason == DLL_PROCESS_ATTACH && !result) {
    _execute_onexit_table(&__veltrane_onexit_table);
  } else if (reason == DLL_PROCESS_DETACH) {
    _execute_onexit_table(&__veltrane_onexit_table);
    __std_type_info_destroy_list(&__type_info_root_node);
  }
  return result;
}
