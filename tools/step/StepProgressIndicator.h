// Forwards the progress of an Open CASCADE operation to a StepProgress callback, mapped
// into one slice [begin, end] of the whole import. Holds a copy of the callback; used by
// one import at a time. Open CASCADE serialises calls of Show.
#pragma once

#include <Message_ProgressIndicator.hxx>
#include <string>

#include "StepImport.h"

class StepProgressIndicator : public Message_ProgressIndicator {
 public:
  StepProgressIndicator(StepProgress progress, std::string stage, double begin, double end);

  void Show(const Message_ProgressScope& scope, const Standard_Boolean force) override;

 private:
  StepProgress _progress;
  std::string _stage;
  double _begin;
  double _end;
  double _last = -1.0;
};
