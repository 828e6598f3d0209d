#include "StepProgressIndicator.h"

#include <algorithm>
#include <utility>

StepProgressIndicator::StepProgressIndicator(StepProgress progress, std::string stage, double begin,
                                             double end)
    : progress_(std::move(progress)), stage_(std::move(stage)), begin_(begin), end_(end) {}

void StepProgressIndicator::Show(const Message_ProgressScope& /*scope*/,
                                 const Standard_Boolean force) {
  if (!progress_) return;
  double fraction = begin_ + (end_ - begin_) * std::clamp(GetPosition(), 0.0, 1.0);
  // Report each visible step once: the reader calls Show far more often than a user
  // can see, and the fraction must never go back.
  if (fraction < last_ || (!force && fraction - last_ < 0.005)) return;
  last_ = fraction;
  progress_(fraction, stage_);
}
