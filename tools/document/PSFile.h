// PSFile: the file side of a product structure: reading a whole file, and replacing a
// file atomically. Stateless but for a hook of tests; thread-safe for different paths.
#pragma once

#include <string>

class PSFile {
 public:
  // The file's bytes. Throws ProductStructureError naming the file and the system's
  // reason when it cannot be read (missing, a directory, no permission), or when it is a
  // pipe or a device that gives more than PSInput::kStreamLimit bytes.
  static std::string Read(const std::string& path);

  // The file that writing path replaces or makes: path itself, or the file that its
  // chain of symbolic links names in the end (which need not exist). Throws
  // ProductStructureError for a chain that does not end, and for a link in a sticky
  // folder that anyone may write (/tmp) that belongs neither to this process's user nor
  // to the folder's owner: the rule by which the system follows links there.
  static std::string Target(const std::string& path);

  // Writes text to a new temporary file in the folder of path's target (a name with 64
  // random bits, so that no one who can write the folder can take it first), flushes it to
  // disk and renames it onto the target, so that the target holds either its old content
  // or all of text, never a part; it keeps its permissions and (where the system lets
  // the process keep them) its owner and group, and links on the way stay. On failure of
  // any kind (no room, the file-size limit, no permission, ...) the temporary file is
  // removed, the target is as it was, and ProductStructureError says why. A path that
  // names a device or a pipe (/dev/null) is written into instead, since replacing it
  // would destroy it. A process that writes should ignore SIGXFSZ, so that passing the
  // file-size limit is a failed write rather than the end of the process. A signal that
  // ends the process during the write (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ
  // not ignored) removes the temporary file first, on POSIX systems (PSInterruptCleanup).
  static void WriteAtomically(const std::string& path, const std::string& text);

  // Whether a and b name one and the same existing file, by its identity (device and
  // file number, or volume and file index), not its name: through links, hard links and
  // other spellings of a path. False when either cannot be looked at.
  static bool SameFile(const std::string& a, const std::string& b);

  // For tests: hook is called by WriteAtomically once the temporary file is written and
  // closed, just before it is renamed onto the target; null (the default) for none. Not
  // thread-safe.
  static void SetBeforeRename(void (*hook)());
};
