/*
 * Labels each visit, a null object included, before counting it, so a refused visit is already
 * listed: with failAt 2 the second visit is recorded and then answers refusal.
 */
#include "KORRecordingVisitor.h"

#include "KORPSObject.h"

namespace KORTestKit {

RecordingVisitor::RecordingVisitor(int failAt, HRESULT refusal)
    : _failAt(failAt), _refusal(refusal) {}

HRESULT RecordingVisitor::Visit(KORBaseUnknown* object) {
  const KORPSObject* ps = KORPSObject::Of(object);
  _visited.push_back(!object ? "(null)" : ps ? ps->Id() : object->IsA());
  return static_cast<int>(_visited.size()) == _failAt ? _refusal : S_OK;
}

std::string RecordingVisitor::Joined() const {
  std::string joined;
  for (const std::string& label : _visited) joined += (joined.empty() ? "" : ",") + label;
  return joined;
}

}  // namespace KORTestKit
