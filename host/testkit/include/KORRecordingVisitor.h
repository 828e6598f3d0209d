// KORTestKit::RecordingVisitor: a visitor that writes down what it is handed, as the
// session id of a session object (with the interface it came as, "bolt:KORIPrdObject",
// when asked to) or else the object's IsA(), and that can refuse one visit to show
// where a walk stops.
//
//   KORHeldRef<KORTestKit::RecordingVisitor> visitor(KORAttach, new KORTestKit::RecordingVisitor);
//   publisher->VisitChildren(visitor.Get(), 0);
//   EXPECT_EQ(visitor->Joined(), "bolt.1,bolt.2");
//
// It keeps no reference on what it visits. A standalone object with one reference at
// creation.
#pragma once

#include <string>
#include <vector>

#include "KORVisitorAdapter.h"

namespace KORTestKit {

class RecordingVisitor : public KORVisitorAdapter {
 public:
  enum Label { Id, IdAndInterface };
  // failAt > 0: the failAt-th visit answers refusal (it is recorded all the same).
  explicit RecordingVisitor(int failAt = 0, HRESULT refusal = E_FAIL, Label label = Id);
  HRESULT Visit(KORBaseUnknown* object) override;

  const std::vector<std::string>& Visited() const noexcept { return _visited; }
  // The labels, comma-separated.
  std::string Joined() const;
  void Forget() { _visited.clear(); }

 private:
  int _failAt;
  HRESULT _refusal;
  Label _label;
  std::vector<std::string> _visited;
};

}  // namespace KORTestKit
