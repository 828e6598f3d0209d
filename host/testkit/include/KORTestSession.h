// KORTestKit::TestSession: a product-structure session built in a few lines of a test.
// Each builder step throws std::logic_error with the session's reason when the session
// refuses it, so that a fixture cannot silently miss an object (the test fails).
//
//   KORTestKit::TestSession s;
//   s.Reference("root", "VltProduct")
//       .Reference("bolt", "VltProduct")
//       .Instance("bolt.1", "VltProductInstance", "root", "bolt")
//       .RepReference("shape", "VltRepresentation")
//       .RepInstance("shape.1", "VltRepresentationInstance", "bolt", "shape");
//   KORIPrdObject_var bolt1 = s.Get("bolt.1");   // lent object, handle adds a reference
//
// The session owns the objects; Get lends them.
#pragma once

#include <string>

#include "KORMathTransformation.h"
#include "KORPSSession.h"

namespace KORTestKit {

class TestSession {
 public:
  TestSession() = default;
  TestSession(const TestSession&) = delete;
  TestSession& operator=(const TestSession&) = delete;

  // Names default to the id.
  TestSession& Reference(const std::string& id, const char* type, const std::string& name = "");
  TestSession& Instance(const std::string& id, const char* type, const std::string& fatherId,
                        const std::string& referenceId,
                        const KORMathTransformation& placement = KORMathTransformation());
  TestSession& RepReference(const std::string& id, const char* type, const std::string& name = "");
  TestSession& RepInstance(const std::string& id, const char* type, const std::string& fatherId,
                           const std::string& repReferenceId);

  // The object of that id, lent; throws std::logic_error when there is none.
  KORPSObject* Get(const std::string& id) const;
  KORPSSession& Session() noexcept { return _session; }

 private:
  TestSession& Check(KORPSObject* added);
  KORPSSession _session;
};

}  // namespace KORTestKit
