// The test kit's thread with a stack of a chosen size, on the platform's own thread
// interface (kept apart from the host's headers, which Windows' headers clash with).
#include <cstddef>
#include <functional>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace KORTestKit {

#if defined(_WIN32)

bool RunOnStack(std::size_t bytes, const std::function<void()>& fn) {
  auto body = [](LPVOID argument) -> DWORD {
    (*static_cast<const std::function<void()>*>(argument))();
    return 0;
  };
  HANDLE thread = CreateThread(nullptr, bytes, body, const_cast<std::function<void()>*>(&fn),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) return false;
  const bool joined = WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return joined;
}

#else

bool RunOnStack(std::size_t bytes, const std::function<void()>& fn) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  auto body = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  pthread_t thread;
  const bool started =
      pthread_attr_setstacksize(&attributes, bytes) == 0 &&
      pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&fn)) == 0;
  pthread_attr_destroy(&attributes);
  return started && pthread_join(thread, nullptr) == 0;
}

#endif

}  // namespace KORTestKit
