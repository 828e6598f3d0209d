/*
 * Builds a product structure in the wrapped session and turns a null result into std::logic_error.
 * The adding methods pass the new object through Check and return the session itself, so a test
 * can chain them and stops at the first one that fails.
 */
#include "KORTestSession.h"

#include <stdexcept>

namespace KORTestKit {

TestSession& TestSession::Check(KORPSObject* added) {
  if (!added) {
    // LastError is read right after the failed call, before another call can replace the text.
    throw std::logic_error("TestSession: " + _session.LastError());
  }
  return *this;
}

TestSession& TestSession::Reference(const std::string& id, const char* type,
                                    const std::string& name) {
  // With an empty name the id serves as both, so Reference("P", "VltProduct") is named "P".
  return Check(_session.AddReference(id, type, name.empty() ? id : name));
}

TestSession& TestSession::Instance(const std::string& id, const char* type,
                                   const std::string& fatherId, const std::string& referenceId,
                                   const KORMathTransformation& placement) {
  return Check(_session.AddInstance(id, type, id, fatherId, referenceId, placement));
}

TestSession& TestSession::RepReference(const std::string& id, const char* type,
                                       const std::string& name) {
  return Check(_session.AddRepReference(id, type, name.empty() ? id : name));
}

TestSession& TestSession::RepInstance(const std::string& id, const char* type,
                                      const std::string& fatherId,
                                      const std::string& repReferenceId) {
  return Check(_session.AddRepInstance(id, type, id, fatherId, repReferenceId));
}

// Never returns null, so callers may use the result unchecked.
KORPSObject* TestSession::Get(const std::string& id) const {
  KORPSObject* object = _session.Find(id);
  if (!object) {
    throw std::logic_error("TestSession: no object \"" + id + "\"");
  }
  return object;
}

}  // namespace KORTestKit
