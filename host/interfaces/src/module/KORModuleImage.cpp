/*
 * Inspects a module library as a plain file, without loading it, and says why the host would not
 * take it. Read opens the file, has ElfSections or PeSections check the headers and list the
 * sections, then notes whether the registration table is there and gathers the stamps. Refusal
 * judges what Read stored, so it has meaning only after Read returned true. Read's error speaks of
 * a file that cannot be read or parsed, Refusal's text of a library that is whole but does not fit
 * this host.
 */
#include "KORModuleImage.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Both names stay within the eight characters that a PE section header holds, so PeSections finds
// them uncut.
constexpr char kTableSection[] = "vrkom";
constexpr char kStampSection[] = "vrkabi";

// The file, read by ranges: a library's headers and two small sections are all the
// loader needs of it, whatever its size.
class File {
 public:
  ~File() {
#if defined(_WIN32)
    if (_file) std::fclose(_file);
#else
    // Also covers an Open that failed after getting the descriptor, as when Regular turns a device
    // down.
    if (_fd >= 0) ::close(_fd);
#endif
  }
  // Opens path if it is a regular file, without blocking on a FIFO.
  bool Open(const std::string& path, std::string& error) {
#if defined(_WIN32)
    struct _stat64 info {};
    if (_stat64(path.c_str(), &info) != 0) return Failed(error, "cannot read it: ");
    if (!Regular(info.st_mode, error)) return false;
    _file = std::fopen(path.c_str(), "rb");
    if (!_file) return Failed(error, "cannot read it: ");
    _size = static_cast<std::uint64_t>(info.st_size);
#else
    // O_NONBLOCK lets the open of a FIFO without a writer return at once. The type is then checked
    // on the descriptor, not the path, so the file that was checked is the one that gets read.
    _fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (_fd < 0) return Failed(error, "cannot read it: ");
    struct stat info {};
    if (::fstat(_fd, &info) != 0) return Failed(error, "cannot read it: ");
    if (!Regular(info.st_mode, error)) return false;
    _size = static_cast<std::uint64_t>(info.st_size);
#endif
    return true;
  }
  std::uint64_t Size() const noexcept { return _size; }
  // length bytes at offset, which the caller has checked lie inside the file.
  bool Bytes(std::uint64_t offset, std::uint64_t length, std::string& out, std::string& error) {
    // The whole length is allocated before a byte is read, so a length taken from a header must be
    // held against Size first.
    out.assign(static_cast<std::size_t>(length), '\0');
#if defined(_WIN32)
    if (_fseeki64(_file, static_cast<long long>(offset), SEEK_SET) != 0 ||
        std::fread(&out[0], 1, out.size(), _file) != out.size())
      return Failed(error, "cannot read it: ");
#else
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t got =
          ::pread(_fd, &out[done], out.size() - done, static_cast<off_t>(offset + done));
      // A signal arrived before any byte was read: the same range is asked for again.
      if (got < 0 && errno == EINTR) continue;
      // Zero means that the file ends before the size taken in Open, for instance because it was
      // shortened meanwhile.
      if (got <= 0) return Failed(error, "cannot read it: ");
      // pread may return fewer bytes than asked for; the next round continues behind them.
      done += static_cast<std::size_t>(got);
    }
#endif
    return true;
  }

 private:
  static bool Failed(std::string& error, const char* what) {
    // Saved first, because the string work below may change errno.
    const int code = errno;
    error = what + std::string(code ? std::strerror(code) : "the read fell short");
    return false;
  }
  static bool Regular(unsigned mode, std::string& error) {
    if ((mode & S_IFMT) == S_IFDIR) {
      error = "it is a directory, not a module library";
      return false;
    }
    if ((mode & S_IFMT) != S_IFREG) {
      error = "it is not a regular file (a FIFO, a device or a socket), not a module library";
      return false;
    }
    return true;
  }

#if defined(_WIN32)
  std::FILE* _file = nullptr;
#else
  int _fd = -1;
#endif
  std::uint64_t _size = 0;
};

// Little-endian fields of the headers, read from a buffer the caller has sized.
std::uint64_t Field(const std::string& bytes, std::uint64_t at, unsigned width) {
  // Each byte passes through unsigned char, or one of 0x80 and above would be sign-extended over
  // the higher bytes. The bytes 64 86 (hex) at width 2 give 0x8664.
  std::uint64_t value = 0;
  for (unsigned i = 0; i < width; ++i)
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

std::string CutShort(std::uint64_t size, std::uint64_t needed) {
  return "the file is cut short: it has " + std::to_string(size) +
         " bytes and its headers describe " + std::to_string(needed) +
         " (not a whole library; was it copied or built to the end?)";
}

std::string Version(std::uint64_t major, std::uint64_t minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

std::string Abi(const char (&abi)[8]) {
  // The field may fill all eight bytes without a terminator, so the scan is bounded by its size.
  const std::size_t length = strnlen(abi, sizeof abi);
  std::string text(abi, length);
  // The text comes from the file and ends up in a message, so bytes outside printable ASCII become
  // question marks.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  return text;
}

// The machine that this host runs on, as the library's header names it.
#if defined(_WIN32)
#if defined(_M_ARM64) || defined(__aarch64__)
constexpr std::uint64_t kPeMachine = 0xAA64;
#else
constexpr std::uint64_t kPeMachine = 0x8664;
#endif
#elif defined(__aarch64__)
constexpr std::uint64_t kElfMachine = 183;  // EM_AARCH64
#else
constexpr std::uint64_t kElfMachine = 62;  // EM_X86_64
#endif

// One section of the file: its name, and where its contents lie (size 0: none in the
// file).
struct Section {
  std::string name;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

#if !defined(_WIN32)
// The sections of an ELF shared library, once its headers are checked to lie inside the
// file, and the size that its headers describe.
bool ElfSections(File& file, std::vector<Section>& sections, std::string& error) {
  const std::uint64_t size = file.Size();
  std::string header;
  if (size < 64 || !file.Bytes(0, 64, header, error)) {
    // An empty error means that the size test failed; a failed read has already left its own
    // reason. This relies on error being empty on entry.
    if (error.empty()) error = CutShort(size, 64);
    return false;
  }
  if (header.compare(0, 4,
                     "\x7f"
                     "ELF") != 0) {
    error = "it is not a shared library (no ELF header)";
    return false;
  }
  if (header[4] != 2 || header[5] != 1) {
    error = "it is not a 64-bit little-endian library, as this host is";
    return false;
  }
  if (Field(header, 16, 2) != 3) {
    error = "it is not a shared library (an ELF file of another type)";
    return false;
  }
  if (Field(header, 18, 2) != kElfMachine) {
    error = "it is a library for another processor (ELF machine " +
            std::to_string(Field(header, 18, 2)) + ")";
    return false;
  }
  const std::uint64_t phoff = Field(header, 32, 8), shoff = Field(header, 40, 8);
  const std::uint64_t phentsize = Field(header, 54, 2), phnum = Field(header, 56, 2);
  const std::uint64_t shentsize = Field(header, 58, 2), shnum = Field(header, 60, 2);
  const std::uint64_t shstrndx = Field(header, 62, 2);
  // These are the standard entry sizes, and the reads below stay inside them. Larger entries are
  // accepted because the loops step by the size the header gives. A library without section
  // headers passes as well and yields no sections.
  if (phentsize < 56 || (shnum > 0 && shentsize < 64)) {
    error = "its ELF headers are damaged";
    return false;
  }
  // The furthest end of anything the headers point at, starting with the ELF header itself. It is
  // compared with the file's size twice: before the tables are read, and again once their entries
  // have been added.
  std::uint64_t needed = 64;
  auto need = [&](std::uint64_t offset, std::uint64_t length) {
    // Tested by subtraction because the sum could wrap: offset 2^64 - 16 with length 32 would seem
    // to end at 16 and pass as inside the file.
    if (offset > ~std::uint64_t{0} - length) return false;
    if (offset + length > needed) needed = offset + length;
    return true;
  };
  // The products cannot overflow, as both factors are 16-bit fields.
  if (!need(phoff, phnum * phentsize) || !need(shoff, shnum * shentsize)) {
    error = "its ELF headers are damaged";
    return false;
  }
  // Must come before the tables are read, since Bytes relies on a range that lies inside the file.
  if (needed > size) {
    error = CutShort(size, needed);
    return false;
  }
  std::string table;
  if (!file.Bytes(phoff, phnum * phentsize, table, error)) return false;
  for (std::uint64_t i = 0; i < phnum; ++i) {
    const std::uint64_t at = i * phentsize;
    // Only loadable segments (type 1) count, with the size they take in the file, not the one in
    // memory.
    if (Field(table, at, 4) == 1 && !need(Field(table, at + 8, 8), Field(table, at + 32, 8))) {
      error = "its ELF headers are damaged";
      return false;
    }
  }
  if (!file.Bytes(shoff, shnum * shentsize, table, error)) return false;
  std::vector<std::uint64_t> names;
  for (std::uint64_t i = 0; i < shnum; ++i) {
    const std::uint64_t at = i * shentsize;
    Section section;
    // Such a section (.bss, for one) takes no room in the file. Counting its size would make a
    // whole library look cut short.
    const bool nobits = Field(table, at + 4, 4) == 8;
    section.offset = Field(table, at + 24, 8);
    section.size = nobits ? 0 : Field(table, at + 32, 8);
    if (!need(section.offset, section.size)) {
      error = "its ELF headers are damaged";
      return false;
    }
    // Only an offset into the string table so far; the names are filled in after that table's own
    // range has been checked.
    names.push_back(Field(table, at, 4));
    sections.push_back(section);
  }
  if (needed > size) {
    error = CutShort(size, needed);
    return false;
  }
  if (shstrndx >= sections.size()) return true;  // no section names: no frame
  std::string strings;
  const Section& strtab = sections[static_cast<std::size_t>(shstrndx)];
  if (!file.Bytes(strtab.offset, strtab.size, strings, error)) return false;
  // An offset beyond the string table leaves the name empty, so the section matches nothing. A
  // last name without a terminator ends with the string's own.
  for (std::size_t i = 0; i < sections.size(); ++i)
    if (names[i] < strings.size()) sections[i].name = strings.c_str() + names[i];
  return true;
}

#else
// The sections of a PE library, once its headers are checked to lie inside the file.
bool PeSections(File& file, std::vector<Section>& sections, std::string& error) {
  const std::uint64_t size = file.Size();
  std::string header;
  if (size < 64 || !file.Bytes(0, 64, header, error)) {
    if (error.empty()) error = CutShort(size, 64);
    return false;
  }
  if (header.compare(0, 2, "MZ") != 0) {
    error = "it is not a Windows library (no MZ header)";
    return false;
  }
  const std::uint64_t pe = Field(header, 0x3C, 4);
  // The first test protects the subtraction: with size 100 and pe 200, size - pe would wrap to a
  // huge number and pass.
  if (pe > size || size - pe < 24) {
    error = CutShort(size, pe + 24);
    return false;
  }
  std::string coff;
  if (!file.Bytes(pe, 24, coff, error)) return false;
  if (coff.compare(0, 4, std::string("PE\0\0", 4)) != 0) {
    error = "it is not a Windows library (no PE header)";
    return false;
  }
  if (Field(coff, 4, 2) != kPeMachine) {
    error = "it is a library for another processor (PE machine 0x" + [&] {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(Field(coff, 4, 2)));
      return std::string(hex);
    }() + ")";
    return false;
  }
  if ((Field(coff, 22, 2) & 0x2000) == 0) {
    error = "it is not a library (a Windows program)";
    return false;
  }
  const std::uint64_t count = Field(coff, 6, 2);
  // The section table follows the optional header, whose length the COFF header gives.
  const std::uint64_t table = pe + 24 + Field(coff, 20, 2);
  std::uint64_t needed = table + count * 40;
  // A symbol table, where there is one, counts as well, so that a file cut inside it is refused.
  // The fields are at most 32 bits wide, so these 64-bit sums cannot wrap.
  const std::uint64_t symbols = Field(coff, 12, 4), symbolCount = Field(coff, 16, 4);
  if (symbols != 0 && symbols + symbolCount * 18 > needed) needed = symbols + symbolCount * 18;
  if (needed > size) {
    error = CutShort(size, needed);
    return false;
  }
  std::string entries;
  if (!file.Bytes(table, count * 40, entries, error)) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = i * 40;
    Section section;
    // A name of exactly eight characters has no terminator, hence the bounded length.
    section.name = std::string(entries.c_str() + at, strnlen(entries.c_str() + at, 8));
    const std::uint64_t virtualSize = Field(entries, at + 8, 4);
    const std::uint64_t rawSize = Field(entries, at + 16, 4);
    section.offset = Field(entries, at + 20, 4);
    // The check takes the raw size with its padding, while the size kept below drops the padding,
    // which would otherwise be gathered as part of the stamps: 512 raw and 40 virtual bytes give a
    // size of 40.
    if (section.offset + rawSize > needed) needed = section.offset + rawSize;
    // The raw data is padded to the file's alignment; the virtual size is the data's own.
    section.size = virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize;
    sections.push_back(section);
  }
  if (needed > size) {
    error = CutShort(size, needed);
    return false;
  }
  return true;
}
#endif

}  // namespace

// Use a fresh object for each file: _hasTable is set here but not cleared.
bool KORModuleImage::Read(const std::string& path, std::string& error) {
  File file;
  if (!file.Open(path, error)) return false;
  std::vector<Section> sections;
#if defined(_WIN32)
  if (!PeSections(file, sections, error)) return false;
#else
  if (!ElfSections(file, sections, error)) return false;
#endif
  std::string stamps;
  for (const Section& section : sections) {
    if (section.name == kTableSection) _hasTable = true;
    if (section.name != kStampSection) continue;
    std::string contents;
    if (!file.Bytes(section.offset, section.size, contents, error)) return false;
    // Sections of the same name are joined, so that each frame is counted however the linker laid
    // them out.
    stamps += contents;
  }
  // A remainder means a partial stamp. No bytes at all is no error here: _frames becomes 0 and
  // Refusal explains it.
  if (stamps.size() % sizeof(KOROMModuleStamp) != 0) {
    error =
        "its module stamp (section vrkabi) is damaged: " + std::to_string(stamps.size()) + " bytes";
    return false;
  }
  _frames = stamps.size() / sizeof(KOROMModuleStamp);
  for (std::uint64_t i = 0; i < _frames; ++i) {
    KOROMModuleStamp stamp;
    // Copied out because the bytes in the string need not be aligned for the structure.
    std::memcpy(&stamp, stamps.data() + i * sizeof stamp, sizeof stamp);
    if (std::memcmp(stamp.magic, KOROMModuleStamp::kMagic, sizeof stamp.magic) != 0) {
      error = "its module stamp (section vrkabi) is damaged";
      return false;
    }
    // The first stamp is enough, since Refusal turns down several frames before it looks at
    // _stamp; the others are still checked for their magic.
    if (i == 0) _stamp = stamp;
  }
  return true;
}

std::string KORModuleImage::Refusal() const {
  const std::string here = "host " + Version(KOR_HOST_VERSION_MAJOR, KOR_HOST_VERSION_MINOR) +
                           " with the " KOR_HOST_CXX_ABI " C++ ABI";
  // The counts are judged before the stamp's contents, so _stamp is read only when there is
  // exactly one frame. No stamp and no table means no frame at all; no stamp beside a table means
  // a frame without a stamp, reported further down.
  if (_frames == 0 && !_hasTable)
    return "it holds no module frame: one source of a module ends with "
           "KOR_MODULE_FRAME(InstallFunction); (KORModuleFrame.h), and the build makes it "
           "with veltrane_add_module()";
  if (_frames > 1)
    return "it holds " + std::to_string(_frames) +
           " module frames: KOR_MODULE_FRAME appears once in a module, in one of its sources";
  if (_frames == 0)
    return "its frame carries no stamp of the host it was built for (the frame of an older "
           "host): rebuild it against this one (" +
           here + ")";
  if (!_hasTable) return "it holds a module stamp but no registration table (section vrkom)";
  const std::string built = "it was built for host " + Version(_stamp.hostMajor, _stamp.hostMinor) +
                            " with the " + Abi(_stamp.abi) + " C++ ABI";
  // Bounded by the field's size, as an ABI name that fills the field has no terminator.
  if (std::strncmp(_stamp.abi, KOR_HOST_CXX_ABI, sizeof _stamp.abi) != 0)
    return built + ", and this is " + here +
           ": a host loads modules of its own ABI only (rebuild it with this host's toolchain)";
  // Only the major number decides; the minor one appears in the messages alone.
  if (_stamp.hostMajor != KOR_HOST_VERSION_MAJOR)
    return built + ", and this is " + here +
           ": another major version of the host (rebuild it against this one)";
  // Empty means that there is nothing to refuse.
  return std::string();
}
