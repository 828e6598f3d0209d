// KORTestKit::ScriptedPlmIterator: a PLM iterator that plays back a script of (result,
// item) steps, then succeeds without an item at its end; it counts the pointer form's
// calls and keeps what the out pointer held on entry of the last one.
//
//   KORHeldRef<KORTestKit::ScriptedPlmIterator> plm(KORAttach,
//       new KORTestKit::ScriptedPlmIterator({{S_OK, item}, {E_FAIL, nullptr}}));
//
// Items are lent to it; each one it hands out carries a reference for the caller. A
// standalone object with one reference at creation. Not thread-safe.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "KORBaseUnknown_var.h"
#include "PLMIIterator.h"

namespace KORTestKit {

class ScriptedPlmIterator : public PLMIIterator {
 public:
  // One answer of the script: the result of a call and what it hands out.
  struct Step {
    HRESULT result;
    KORBaseUnknown* item;  // lent; the iterator hands out its own reference
  };
  explicit ScriptedPlmIterator(std::vector<Step> steps) : _steps(std::move(steps)) {}

  HRESULT NextAsHandle(KORBaseUnknown_var& item) override {
    const Step step = Take();
    if (step.item) item = step.item;
    return step.result;
  }
  HRESULT NextAsPointer(KORBaseUnknown*& item) override {
    ++pointerCalls;
    lastPointerOnEntry = item;
    const Step step = Take();
    if (step.item) {
      step.item->AddRef();
      item = step.item;
    }
    return step.result;
  }
  int pointerCalls = 0;
  KORBaseUnknown* lastPointerOnEntry = nullptr;

 private:
  Step Take() {
    if (_next >= _steps.size()) return {S_OK, nullptr};
    return _steps[_next++];
  }
  std::vector<Step> _steps;
  std::size_t _next = 0;
};

}  // namespace KORTestKit
