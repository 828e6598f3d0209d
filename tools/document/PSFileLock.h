// PSFileLock: an advisory lock that serialises the processes that replace files in one
// folder, held from before a file is read to after its replacement is renamed, so that
// two `veltrane set` runs on one file both take effect instead of one losing the
// other's write. It locks the folder of the file that writing the path replaces (see
// PSFile::Target), so that a file that does not exist yet is covered too. On POSIX
// systems it is flock(2) on the folder; on Windows a named mutex of the folder's path.
//
// The lock is advisory: it orders the processes that take it and nothing else. Where the
// system offers no lock (a folder that cannot be opened, a file system without locks) it
// holds nothing and the write goes on as it would without it. Not copyable; released
// when destroyed.
#pragma once

#include <functional>
#include <string>

class PSFileLock {
 public:
  // Takes the lock for writing path, waiting while another process holds it; waiting is
  // called once before the wait, when there is one.
  explicit PSFileLock(const std::string& path,
                      const std::function<void()>& waiting = std::function<void()>());
  ~PSFileLock();
  PSFileLock(const PSFileLock&) = delete;
  PSFileLock& operator=(const PSFileLock&) = delete;

  // Whether a lock is held (false where the system offers none).
  bool Held() const noexcept;

 private:
#if defined(_WIN32)
  void* _mutex = nullptr;
#else
  int _fd = -1;
#endif
};
