#include "PSFile.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include "PSInput.h"
#include "PSInterruptCleanup.h"
#include "PSText.h"
#include "ProductStructure.h"
#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string Reason() { return std::strerror(errno); }

// How many names a write tries for its temporary file before it gives up: a name is
// taken only if someone planted a file there, which a random name makes a matter of luck.
constexpr int kTemporaryTries = 64;

// 64 random bits from the system's source (getrandom, rand_s), in hexadecimal: a name that
// no one who can write the folder can guess, so that no one can take it first.
std::string RandomPart() {
  std::random_device source;
  std::uint64_t bits = 0;
  for (int i = 0; i < 2; ++i) bits = bits << 32 | static_cast<std::uint32_t>(source());
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (char& c : text) {
    c = kDigits[bits & 15];
    bits >>= 4;
  }
  return text;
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

// The new file of a replaced one keeps its owner and group, which a process may change
// only as root (or, for the group, as one of its members): a root's write must not take
// a user's file over. Elsewhere a change that the system refuses is left as it is.
bool KeepOwner(std::FILE* file, const fs::path& target, std::string& reason) {
#if defined(_WIN32)
  (void)file;
  (void)target;
  (void)reason;
#else
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0) return true;  // nothing replaced
  struct stat made {};
  if (fstat(fileno(file), &made) != 0) return true;
  if (made.st_uid == existing.st_uid && made.st_gid == existing.st_gid) return true;
  if (fchown(fileno(file), existing.st_uid, existing.st_gid) != 0 && geteuid() == 0) {
    reason = "cannot give the new file the owner of the old one: " + Reason();
    return false;
  }
#endif
  return true;
}

// The system's rule for links in a sticky folder that anyone may write (/tmp): one is
// followed only for its owner or the folder's owner, so that no user can plant a link
// there that sends another user's (or root's) write to a file of their choosing. Writes
// resolve links themselves, past the system's check, so they keep the rule themselves,
// whether or not the system is set to keep it.
bool MayFollow(const fs::path& link) {
#if defined(_WIN32)
  (void)link;
  return true;
#else
  struct stat own {};
  if (::lstat(link.c_str(), &own) != 0) return true;  // gone: nothing followed
  fs::path folder = link.parent_path();
  if (folder.empty()) folder = ".";
  struct stat in {};
  if (::stat(folder.c_str(), &in) != 0) return true;
  const bool shared = (in.st_mode & S_ISVTX) && (in.st_mode & S_IWOTH);
  return !shared || own.st_uid == geteuid() || own.st_uid == in.st_uid;
#endif
}

void (*beforeRename)() = nullptr;

}  // namespace

void PSFile::SetBeforeRename(void (*hook)()) { beforeRename = hook; }

#if defined(_WIN32)

namespace {

// The volume and index of the file at path, through links; false when it cannot be opened.
bool Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE file = CreateFileW(fs::u8path(path).wstring().c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

bool PSFile::SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION one{}, two{};
  return Identity(a, one) && Identity(b, two) &&
         one.dwVolumeSerialNumber == two.dwVolumeSerialNumber &&
         one.nFileIndexHigh == two.nFileIndexHigh && one.nFileIndexLow == two.nFileIndexLow;
}

#else

bool PSFile::SameFile(const std::string& a, const std::string& b) {
  struct stat one {
  }, two{};
  return ::stat(a.c_str(), &one) == 0 && ::stat(b.c_str(), &two) == 0 && one.st_dev == two.st_dev &&
         one.st_ino == two.st_ino;
}

#endif

std::string PSFile::Read(const std::string& path) { return PSInput::OpenFile(path).Rest(); }

std::string PSFile::Target(const std::string& path) {
  fs::path target = fs::u8path(path);
  std::error_code ec;
  for (int hops = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
    // As the system counts: a loop of links ends here too.
    if (hops == 40)
      throw ProductStructureError(PSText::Path(path) +
                                  ": cannot write: too many levels of symbolic links");
    if (!MayFollow(target))
      throw ProductStructureError(
          PSText::Path(path) + ": cannot write: the symbolic link " +
          PSText::Path(target.u8string()) +
          " lies in a sticky folder that anyone may write and belongs to another user; such "
          "a link is followed only for its owner or the folder's owner");
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) throw ProductStructureError(PSText::Path(path) + ": cannot write: " + ec.message());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target.u8string();
}

void PSFile::WriteAtomically(const std::string& path, const std::string& text) {
  // Messages name the path as an excerpt: it may be as long as the system allows.
  const std::string shown = PSText::Path(path);
  std::error_code ec;
  const fs::file_status status = fs::status(fs::u8path(path), ec);
  if (fs::is_directory(status))
    throw ProductStructureError(shown + ": cannot write: it is a directory");
  // A device or a pipe (/dev/null, a FIFO) is written into: replacing it by a file
  // would destroy it.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    std::FILE* device = std::fopen(path.c_str(), "wb");
    if (!device) throw ProductStructureError(shown + ": cannot write: " + Reason());
    bool ok =
        std::fwrite(text.data(), 1, text.size(), device) == text.size() && std::fflush(device) == 0;
    const std::string reason = ok ? std::string() : Reason();
    if (std::fclose(device) != 0 && ok) ok = false;
    if (!ok)
      throw ProductStructureError(shown +
                                  ": cannot write: " + (reason.empty() ? Reason() : reason));
    return;
  }
  // A link is written through, also one whose file does not exist yet: the file it
  // names is replaced or made, the link stays.
  const fs::path target = fs::u8path(Target(path));
  if (fs::is_directory(target, ec))
    throw ProductStructureError(shown + ": cannot write: it is a directory");
  // A random name beside the target, so that the rename stays on one file system; a name
  // that is taken (a file planted there) is passed over for another.
  fs::path temporary;
  std::FILE* file = nullptr;
  std::optional<PSInterruptCleanup> cleanup;
  for (int tries = 0; !file; ++tries) {
    std::string part;
    try {
      part = RandomPart();
    } catch (const std::exception& e) {
      throw ProductStructureError(
          shown + ": cannot write: no random name for the temporary file: " + e.what());
    }
    temporary =
        target.parent_path() / fs::u8path("." + target.filename().u8string() + ".tmp-" + part);
    // Prepared before the file is made and armed as soon as it is, the signals held back
    // in between, so that no signal finds it made and uncovered; a name that was taken
    // already is never removed.
    cleanup.emplace(temporary.u8string());
    const std::string name = temporary.u8string();
    {
      const PSInterruptCleanup::Held held;
      file = CreateNew(name);
      if (file) cleanup->Arm();
    }
    if (!file && (errno != EEXIST || tries + 1 == kTemporaryTries))
      throw ProductStructureError(shown + ": cannot write: " + Reason());
  }
  std::string reason;
  bool ok = KeepOwner(file, target, reason);
  if (ok) {
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && Sync(file);
    if (!ok) reason = Reason();
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = Reason();
  }
  if (!ok) {
    fs::remove(temporary, ec);
    throw ProductStructureError(shown + ": cannot write: " + reason);
  }
  // The replaced file keeps its permissions (a private file stays private).
  const fs::file_status existing = fs::status(target, ec);
  if (!ec && fs::exists(existing)) fs::permissions(temporary, existing.permissions(), ec);
  ec.clear();
  if (beforeRename) beforeRename();
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw ProductStructureError(shown + ": cannot write: " + ec.message());
  }
}
