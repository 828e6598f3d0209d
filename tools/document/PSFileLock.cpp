#include "PSFileLock.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "PSFile.h"
#include "PSInterruptCleanup.h"
#include "PSText.h"
#include "ProductStructure.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace fs = std::filesystem;

namespace {

// The folder of the file that writing path replaces, as an absolute path.
fs::path FolderOf(const std::string& path) {
  fs::path folder = fs::u8path(PSFile::Target(path)).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  const fs::path absolute = fs::weakly_canonical(folder, ec);
  return ec ? folder : absolute;
}

// A device or a pipe is written into, not replaced: nothing to serialise.
bool WrittenInto(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(fs::u8path(path), ec);
  return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

[[noreturn]] void CannotLock(const std::string& path, const std::string& why) {
  throw ProductStructureError(PSText::Path(path) + ": cannot write: " + why);
}

}  // namespace

#if defined(_WIN32)

PSFileLock::PSFileLock(const std::string& path, const std::function<void()>& waiting) {
  if (WrittenInto(path)) return;
  // Named after the folder's path, which Windows compares without regard to case.
  std::string key = FolderOf(path).u8string();
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : key) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    hash = (hash ^ static_cast<unsigned char>(lower)) * 1099511628211ull;
  }
  const std::string name = "Local\\veltrane-write-" + std::to_string(hash);
  _mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  if (!_mutex)
    CannotLock(path,
               "cannot make the lock of its folder (error " + std::to_string(GetLastError()) + ")");
  DWORD result = WaitForSingleObject(_mutex, 0);
  if (result == WAIT_TIMEOUT) {
    if (waiting) waiting();
    result = WaitForSingleObject(_mutex, INFINITE);
  }
  // An abandoned mutex (its holder ended without releasing it) is ours now.
  if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED) {
    const DWORD error = GetLastError();
    CloseHandle(_mutex);
    _mutex = nullptr;
    CannotLock(path, "cannot take the lock of its folder (error " + std::to_string(error) + ")");
  }
}

PSFileLock::~PSFileLock() {
  if (!_mutex) return;
  ReleaseMutex(_mutex);
  CloseHandle(_mutex);
}

bool PSFileLock::Held() const noexcept { return _mutex != nullptr; }

#else

namespace {

// Opens the lock file, making it when there is none; -1 with errno set when it can be
// neither opened nor made. Opened for reading, which is all that flock needs, so that
// every writer can open a lock file that another one made.
int OpenLockFile(const std::string& lockFile) {
  for (;;) {
    // Not through a link, and without waiting for a writer should a pipe be planted.
    int fd = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // Readable by the other writers whatever the umask, so that they can wait on it.
      static_cast<void>(::fchmod(fd, 0644));
      return fd;
    }
    if (errno != EEXIST) return -1;  // else made by another writer in between
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

PSFileLock::PSFileLock(const std::string& path, const std::function<void()>& waiting) {
  if (WrittenInto(path)) return;
  _lockFile = (FolderOf(path) / kLockFile).string();
  const std::string shown = "the lock file " + PSText::Path(_lockFile);
  // Prepared before the lock is taken, armed once it is held.
  _cleanup = std::make_unique<PSInterruptCleanup>(_lockFile);
  bool told = false;
  for (;;) {
    const int fd = OpenLockFile(_lockFile);
    if (fd < 0) CannotLock(path, "cannot open " + shown + ": " + std::strerror(errno));
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      CannotLock(path, shown + " is not a regular file");
    }
    int result = ::flock(fd, LOCK_EX | LOCK_NB);
    if (result != 0 && errno == EWOULDBLOCK) {
      if (waiting && !told) waiting();
      told = true;
      while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
      }
    }
    if (result != 0) {
      const int error = errno;
      ::close(fd);
      CannotLock(path, "cannot lock " + shown + ": " + std::strerror(error));
    }
    // Still the lock file, or one that its holder removed as it let go while this one
    // waited: then the lock is the new file's.
    struct stat now {};
    if (::lstat(_lockFile.c_str(), &now) == 0 && SameFile(now, held)) {
      _fd = fd;
      break;
    }
    ::close(fd);
  }
  // A signal that ends the process while it holds the lock removes the file, as letting
  // go does.
  _cleanup->Arm();
}

PSFileLock::~PSFileLock() {
  if (_fd < 0) return;
  // Removed while still held, so that a waiter on it sees that it is gone and takes the
  // new one; no longer covered by then, so that a signal cannot remove a successor's.
  _cleanup.reset();
  struct stat held {
  }, now{};
  if (::fstat(_fd, &held) == 0 && ::lstat(_lockFile.c_str(), &now) == 0 && SameFile(held, now))
    ::unlink(_lockFile.c_str());
  ::close(_fd);  // closing releases the lock
}

bool PSFileLock::Held() const noexcept { return _fd >= 0; }

#endif
