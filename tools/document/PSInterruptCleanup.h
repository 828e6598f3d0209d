// PSInterruptCleanup: removes a file that is being written when a signal ends the
// process, so that an interrupted write (Ctrl+C, kill, a closed terminal or pipe, the
// file-size limit) leaves no temporary file behind. While one is alive, SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE and SIGXFSZ, each one that the process does not ignore, run a
// handler that unlinks the prepared path, puts back the action that was there before and
// raises the signal again: the process still ends by its signal, or a handler of the
// program's own runs after the file is gone. The handlers are installed with the first
// live object and the previous actions restored when the last one is destroyed.
//
// Only the process that armed an object removes its path: a child forked from it (before
// it runs another program) that receives a signal leaves the parent's files alone.
//
// The handler is async-signal-safe: the path is copied into a fixed buffer beforehand and
// nothing is allocated or locked in it. Up to kSlots paths (writes of several threads)
// are covered at once; beyond that, or for a path longer than a slot holds, an object
// covers nothing (Covers() is false). Thread-safe.
//
// A handler of the program's own that returns (rather than ending the process) runs after
// the file is removed, so the write then fails; the signal stays with the program's
// handler, uncovered, until every live object is destroyed. A handler that takes a
// siginfo_t receives the one of the signal raised again, not of the original one (its
// sender is this process).
//
// POSIX only. On Windows a console's Ctrl+C ends the process from a thread of its own and
// the C runtime's signals offer no such cleanup, so there an interrupted write may leave
// its temporary file, as it always has; the object covers nothing.
#pragma once

#include <string>

#if !defined(_WIN32)
#include <signal.h>
#endif

class PSInterruptCleanup {
 public:
  static constexpr int kSlots = 16;

  // Prepares to cover path: installs the handlers, copies the path. Nothing is removed
  // until Arm.
  explicit PSInterruptCleanup(const std::string& path);
  // Covers the path from now until destroyed: call once the file is made (a name that
  // was already taken, whose creation failed, is never removed).
  void Arm() noexcept;
  ~PSInterruptCleanup();
  PSInterruptCleanup(const PSInterruptCleanup&) = delete;
  PSInterruptCleanup& operator=(const PSInterruptCleanup&) = delete;

  // Removes every armed path now, for a program that is about to end otherwise than by a
  // signal (std::terminate); async-signal-safe.
  static void RemoveAll() noexcept;

  // Whether Arm covers the path (a slot was free and the path fits in it).
  bool Covers() const noexcept { return _slot >= 0; }

  // While alive, holds back on this thread the signals that a cleanup covers (they are
  // delivered when it goes), so that a file made and armed in its lifetime is never
  // found made and uncovered. Nothing on Windows.
  class Held {
   public:
    Held() noexcept;
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
#if !defined(_WIN32)
    sigset_t _previous;
#endif
  };

 private:
  int _slot = -1;
};
