#include "StepProgressIndicator.h"

#include <algorithm>
#include <utility>

StepProgressIndicator::StepProgressIndicator(StepProgress progress, std::string stage, double begin,
                                             double end)
    : _progress(std::move(progress)), _stage(std::move(stage)), _begin(begin), _end(end) {}

void StepProgressIndicator::Show(const Message_ProgressScope& /*scope*/,
                                 const Standard_Boolean force) {
  if (!_progress) return;
  double fraction = _begin + (_end - _begin) * std::clamp(GetPosition(), 0.0, 1.0);
  // Report each visible step once: the reader calls Show far more often than a user
  // can see, and the fraction must never go back.
  if (fraction < _last || (!force && fraction - _last < 0.005)) return;
  _last = fraction;
  _progress(fraction, _stage);
}
