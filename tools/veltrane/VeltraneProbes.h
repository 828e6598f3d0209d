// VeltraneProbes: the host's questions that `veltrane check` puts to a module's adapters,
// interface by interface: for each interface that the adapters of VeltraneAdapt implement,
// the kinds of object that its adapters serve and each of its operations, as one call
// that the host would make. A call holds everything it obtains in a handle and releases
// it however it ends, so that it can run under a fault sweep, again and again.
//
// The table is made once; it holds no state. Subjects are lent.
#pragma once

#include <string>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORUnicodeString.h"

class KORIType;
class KORIValue;
class KORIVisitor;

// What an operation is called on and with: the object, its neighbours in the structure
// and the arguments that its calls take, all lent.
struct VeltraneProbeSubject {
  KORBaseUnknown* object = nullptr;     // the object whose adapter answers
  KORBaseUnknown* root = nullptr;       // the structure's root reference: a context
  KORBaseUnknown* reference = nullptr;  // what it instantiates; itself for a reference
  KORBaseUnknown* father = nullptr;     // its father reference, or null
  KORBaseUnknown* child = nullptr;      // the first instance under its reference, or null
  KORIVisitor* visitor = nullptr;       // what the walks hand the objects to
  KORIType* type = nullptr;             // a knowledgeware type to offer, or null
  KORString childName;                  // the name of child, or empty
  KORString attribute;                  // an attribute that its property sheet describes
  KORIValue* value = nullptr;           // that attribute's value, or null
};

// The kinds of object, as a mask of bits.
enum VeltraneKinds : unsigned {
  kVeltraneReference = 1,
  kVeltraneInstance = 2,
  kVeltraneRepReference = 4,
  kVeltraneRepInstance = 8,
  kVeltraneAllKinds = 15,
};

struct VeltraneOperation {
  const char* name;
  // One call of the operation, as the host makes it.
  void (*call)(const VeltraneProbeSubject& subject);
};

struct VeltraneProbe {
  const IID* iid;
  const char* name;  // the interface's
  // The kinds of object that the library's adapters of the interface serve, and those
  // adapters, for a finding that says which one to install.
  unsigned kinds;
  const char* adapters;
  std::vector<VeltraneOperation> operations;
};

class VeltraneProbes {
 public:
  // The probe of the interface iid, or null when the check knows no questions for it.
  static const VeltraneProbe* Of(const IID& iid);
};
