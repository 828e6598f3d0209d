#include "PSFileLock.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "PSFile.h"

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
#include <unistd.h>

#include <cerrno>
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

}  // namespace

#if defined(_WIN32)

PSFileLock::PSFileLock(const std::string& path, const std::function<void()>& waiting) {
  // Named after the folder's path, which Windows compares without regard to case.
  std::string key = FolderOf(path).u8string();
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : key) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    hash = (hash ^ static_cast<unsigned char>(lower)) * 1099511628211ull;
  }
  const std::string name = "Local\\veltrane-write-" + std::to_string(hash);
  _mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  if (!_mutex) return;
  DWORD result = WaitForSingleObject(_mutex, 0);
  if (result == WAIT_TIMEOUT) {
    if (waiting) waiting();
    result = WaitForSingleObject(_mutex, INFINITE);
  }
  // An abandoned mutex (its holder ended without releasing it) is ours now.
  if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED) {
    CloseHandle(_mutex);
    _mutex = nullptr;
  }
}

PSFileLock::~PSFileLock() {
  if (!_mutex) return;
  ReleaseMutex(_mutex);
  CloseHandle(_mutex);
}

bool PSFileLock::Held() const noexcept { return _mutex != nullptr; }

#else

PSFileLock::PSFileLock(const std::string& path, const std::function<void()>& waiting) {
  _fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (_fd < 0) return;
  if (flock(_fd, LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK) {
    if (waiting) waiting();
    int result;
    while ((result = flock(_fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result == 0) return;
  }
  close(_fd);
  _fd = -1;
}

PSFileLock::~PSFileLock() {
  if (_fd >= 0) close(_fd);  // closing the folder releases the lock
}

bool PSFileLock::Held() const noexcept { return _fd >= 0; }

#endif
