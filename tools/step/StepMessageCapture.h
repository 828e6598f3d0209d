// A message printer that replaces Open CASCADE's console printers: it prints nothing and
// keeps the first failure message sent while a capture is open, so that an import can
// name the reader's own reason in its error. Thread-safe.
#pragma once

#include <Message_Printer.hxx>
#include <mutex>
#include <string>

class StepMessageCapture : public Message_Printer {
 public:
  // Installs the process-wide capture on first call (removing the console printers) and
  // returns it.
  static StepMessageCapture& Instance();

  // Forgets what an earlier import left.
  void Begin();
  // The first failure message since Begin, or empty.
  std::string FirstFailure() const;

 protected:
  void send(const TCollection_AsciiString& text, const Message_Gravity gravity) const override;

 private:
  mutable std::mutex _mutex;
  mutable std::string _firstFailure;
};
