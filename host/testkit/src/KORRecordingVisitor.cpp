/*
 * Turns each visited object into a text label and keeps the labels in visiting order, for a test
 * to compare.
 */
#include "KORRecordingVisitor.h"

#include "KORPSObject.h"

namespace KORTestKit {

RecordingVisitor::RecordingVisitor(int failAt, HRESULT refusal, Label label)
    : _failAt(failAt), _refusal(refusal), _label(label) {}

HRESULT RecordingVisitor::Visit(KORBaseUnknown* object) {
  const KORPSObject* ps = KORPSObject::Of(object);
  if (!object)
    _visited.push_back("(null)");
  else if (!ps)
    _visited.push_back(object->IsA());
  else
    _visited.push_back(_label == Id ? ps->Id() : ps->Id() + ":" + object->IsA());
  // The size already includes this visit, so failAt 1 refuses the first and 0 refuses none. Forget
  // empties the list and so restarts the count.
  return static_cast<int>(_visited.size()) == _failAt ? _refusal : S_OK;
}

std::string RecordingVisitor::Joined() const {
  std::string joined;
  for (const std::string& label : _visited) joined += (joined.empty() ? "" : ",") + label;
  return joined;
}

}  // namespace KORTestKit
