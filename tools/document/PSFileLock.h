// PSFileLock: an advisory lock that serialises the processes that replace files in one
// folder, held from before a file is read to after its replacement is renamed, so that
// two `veltrane set` runs on one file both take effect instead of one losing the
// other's write. It locks the folder of the file that writing the path replaces (see
// PSFile::Target), so that a file that does not exist yet is covered too.
//
// On POSIX systems it is flock(2) on a lock file in that folder, kLockFile, which the
// holder makes when there is none and removes as it lets go (a waiter that then holds a
// removed file takes the new one instead), so that no file is left behind; a signal that
// ends the process removes it too (PSInterruptCleanup). A lock file rather than the
// folder itself, because every writer can open a file in a folder it may write, while a
// folder that its writers may not read (mode 0300) cannot be opened to be locked. On
// Windows it is a named mutex of the folder's path.
//
// The lock is advisory: it orders the processes that take it and nothing else. A write
// that cannot be serialised is refused: where no lock can be taken (the lock file cannot
// be made or opened, or is no regular file; a file system without locks) the constructor
// throws. A path that names a device or a pipe, which a write goes into rather than
// replaces, needs no lock and takes none. Not copyable; released when destroyed.
#pragma once

#include <functional>
#include <memory>
#include <string>

class PSInterruptCleanup;

class PSFileLock {
 public:
  // The name of the lock file in the folder (POSIX).
  static constexpr const char* kLockFile = ".veltrane-write.lock";

  // Takes the lock for writing path, waiting while another process holds it; waiting is
  // called once before the wait, when there is one. Throws ProductStructureError naming
  // path when no lock can be taken.
  explicit PSFileLock(const std::string& path,
                      const std::function<void()>& waiting = std::function<void()>());
  ~PSFileLock();
  PSFileLock(const PSFileLock&) = delete;
  PSFileLock& operator=(const PSFileLock&) = delete;

  // Whether a lock is held (false for a device or a pipe, which needs none).
  bool Held() const noexcept;

 private:
#if defined(_WIN32)
  void* _mutex = nullptr;
#else
  int _fd = -1;
  std::string _lockFile;
  std::unique_ptr<PSInterruptCleanup> _cleanup;
#endif
};
