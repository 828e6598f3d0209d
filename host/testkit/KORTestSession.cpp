/*
 * Builds a product structure by passing each step to the session and handing the result to Check,
 * which returns the builder so that steps can be chained. A null result prints the session's last
 * error and aborts the process, so a later step runs only when the earlier ones succeeded. Get
 * ends the same way for an unknown id.
 */
#include "KORTestSession.h"

#include <cstdio>
#include <cstdlib>

namespace KORTestKit {

TestSession& TestSession::Check(KORPSObject* added) {
  if (!added) {
    std::fprintf(stderr, "TestSession: %s\n", _session.LastError().c_str());
    std::abort();
  }
  return *this;
}

TestSession& TestSession::Reference(const std::string& id, const char* type,
                                    const std::string& name) {
  return Check(_session.AddReference(id, type, name.empty() ? id : name));
}

TestSession& TestSession::Instance(const std::string& id, const char* type,
                                   const std::string& fatherId, const std::string& referenceId,
                                   const KORMathTransformation& placement) {
  // The id is passed twice, the second time where AddReference takes the name, so an instance is
  // named after its id.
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

KORPSObject* TestSession::Get(const std::string& id) const {
  KORPSObject* object = _session.Find(id);
  if (!object) {
    std::fprintf(stderr, "TestSession: no object \"%s\"\n", id.c_str());
    std::abort();
  }
  return object;
}

}  // namespace KORTestKit
