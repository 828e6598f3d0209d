/*
 * Puts one capturing printer in the place of the default messenger's stream printers and holds,
 * under a mutex, the first failure text sent since the last Begin.
 */
#include "StepMessageCapture.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

StepMessageCapture& StepMessageCapture::Instance() {
  // Owned by the messenger's handle, so it lives as long as the messenger does.
  static StepMessageCapture* const capture = [] {
    // A function's static is initialised once even when threads race to it, so the printer is
    // added a single time.
    Handle(StepMessageCapture) created = new StepMessageCapture();
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    messenger->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    messenger->AddPrinter(created);
    return created.get();
  }();
  return *capture;
}

void StepMessageCapture::Begin() {
  std::lock_guard<std::mutex> lock(_mutex);
  _firstFailure.clear();
}

std::string StepMessageCapture::FirstFailure() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _firstFailure;
}

void StepMessageCapture::send(const TCollection_AsciiString& text,
                              const Message_Gravity gravity) const {
  // Gravities are ordered, so everything milder than a failure is dropped here, warnings and
  // alarms included.
  if (gravity < Message_Fail) return;
  std::lock_guard<std::mutex> lock(_mutex);
  if (_firstFailure.empty()) _firstFailure = text.ToCString();
}
