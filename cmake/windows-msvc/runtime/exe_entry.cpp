// The entry point of an executable: console application, narrow arguments and
// environment, the image's initialisers, main, then exit with main's result (which runs
// the exit functions and the destructors of statics).
#include <stdlib.h>

#include "startup.h"

extern "C" int main(int argc, char** argv);

extern "C" int mainCRTStartup() {
  __security_init_cookie();
  _set_app_type(_crt_console_app);
  _configure_narrow_argv(_crt_argv_unexpanded_arguments);
  _initialize_narrow_environment();
  if (veltrane_run_initializers() != 0) _exit(255);
  exit(main(*__p___argc(), *__p___argv()));
}
