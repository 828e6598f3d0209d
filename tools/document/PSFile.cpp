#include "PSFile.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "PSInput.h"
#include "ProductStructure.h"
#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string Reason() { return std::strerror(errno); }

int ProcessId() {
#if defined(_WIN32)
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

// Creates path for writing, refusing a file that exists already.
std::FILE* CreateNew(const std::string& path) {
#if defined(_WIN32)
  const int fd =
      _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (!file) _close(fd);
#else
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (!file) close(fd);
#endif
  return file;
}

// Flushes the stream's data to the device, so that the rename cannot make visible a
// file whose content is still only in memory.
bool Sync(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace

std::string PSFile::Read(const std::string& path) { return PSInput::OpenFile(path).Rest(); }

void PSFile::WriteAtomically(const std::string& path, const std::string& text) {
  std::error_code ec;
  // A link is written through: the file it names is replaced, the link stays.
  fs::path target = fs::u8path(path);
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
    ec.clear();
  }
  if (fs::is_directory(target, ec))
    throw ProductStructureError(path + ": cannot write: it is a directory");
  // A name of this process and call, beside the target so that the rename stays on one
  // file system.
  static std::atomic<unsigned> counter{0};
  const fs::path temporary =
      target.parent_path() /
      fs::u8path("." + target.filename().u8string() + ".tmp-" + std::to_string(ProcessId()) + "-" +
                 std::to_string(counter++));
  std::FILE* file = CreateNew(temporary.u8string());
  if (!file) throw ProductStructureError(path + ": cannot write: " + Reason());
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && Sync(file);
  std::string reason = ok ? std::string() : Reason();
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = Reason();
  }
  if (!ok) {
    fs::remove(temporary, ec);
    throw ProductStructureError(path + ": cannot write: " + reason);
  }
  // The replaced file keeps its permissions (a private file stays private).
  const fs::file_status existing = fs::status(target, ec);
  if (!ec && fs::exists(existing)) fs::permissions(temporary, existing.permissions(), ec);
  ec.clear();
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw ProductStructureError(path + ": cannot write: " + ec.message());
  }
}
