// The report types, modes and files of the debug runtime, which wine's crtdbg.h leaves
// out; as in a release build, setting the report file does nothing.
#ifndef VELTRANE_MSVC_SHIM_CRTDBG_H
#define VELTRANE_MSVC_SHIM_CRTDBG_H

#include_next <crtdbg.h>

#ifndef _CRT_WARN
#define _CRT_WARN 0
#define _CRT_ERROR 1
#endif
#ifndef _CRTDBG_MODE_FILE
#define _CRTDBG_MODE_FILE 0x1
#define _CRTDBG_MODE_DEBUG 0x2
#define _CRTDBG_MODE_WNDW 0x4
#define _CRTDBG_REPORT_MODE -1
#endif
#ifndef _CRTDBG_FILE_STDERR
typedef void* _HFILE;
#define _CrtSetReportFile(type, file) ((_HFILE)0)
#define _CRTDBG_FILE_STDOUT ((_HFILE)-4)
#define _CRTDBG_FILE_STDERR ((_HFILE)-5)
#define _CRTDBG_REPORT_FILE ((_HFILE)-6)
#endif

#endif
