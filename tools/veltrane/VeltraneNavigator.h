// VeltraneNavigator: the questions that veltrane asks of a product structure, each
// answered by the interfaces that the example module's adapters implement on the
// session's components (KORIPrdObject, KORIPrdProductChildren, KORIPLMProducts,
// KORIPLMNavEntityPosition), and the host's KORIPLMRepInstances for the representations
// under a reference. Nothing here reads the session directly.
//
// Objects are handed back in handles that hold one reference each; arguments are lent.
// An answer's code says what the adapter answered, except where a function says it
// throws. Stateless; each call runs on the caller's thread.
#pragma once

#include <vector>

#include "KORBaseUnknown_var.h"
#include "KORMathTransformation.h"

// An object answered by an adapter, with the adapter's result code.
struct VeltraneAnswer {
  HRESULT code = E_FAIL;
  KORBaseUnknown_var object;
};

// A one-byte answer; known is false when the object has no KORIPrdObject.
struct VeltraneBoolean {
  bool known = false;
  bool value = false;
};

class VeltraneNavigator {
 public:
  using Objects = std::vector<KORBaseUnknown_var>;

  static VeltraneAnswer Father(KORBaseUnknown* object);     // GetFatherProduct
  static VeltraneAnswer Reference(KORBaseUnknown* object);  // GetReferenceObject
  static VeltraneAnswer Root(KORBaseUnknown* object);       // GetRootFather
  static VeltraneBoolean IsReference(KORBaseUnknown* object);
  static VeltraneBoolean IsRoot(KORBaseUnknown* object);
  // The instances of the object's reference (GetAllInstances), in the iterator's order.
  static HRESULT Instances(KORBaseUnknown* object, Objects& instances);

  // The instances directly under a product (KORIPLMProducts::Iterator), in order.
  static HRESULT Children(KORBaseUnknown* product, Objects& children);
  // The representation instances directly under a reference (the host's
  // KORIPLMRepInstances), in order.
  static HRESULT RepInstances(KORBaseUnknown* reference, Objects& repInstances);
  // How many products lie directly under a product (KORIPLMProducts::Count).
  static HRESULT ChildCount(KORBaseUnknown* product, int& count);
  // The distinct references below a product (GetAllChildrenReferences).
  static HRESULT ChildrenReferences(KORBaseUnknown* product, Objects& references);
  // The instances under a product and under every reference below it
  // (GetAllChildrenFirstInstances).
  static HRESULT FirstInstances(KORBaseUnknown* product, Objects& instances);

  // The placement of an instance in its father (GetPosition), and the host's absolute
  // position (GetAbsPosition).
  static HRESULT Position(KORBaseUnknown* instance, KORMathTransformation& position);
  static HRESULT AbsolutePosition(KORBaseUnknown* instance, KORMathTransformation& position);

  // What a walk of the structure cannot go on without: the reference that an instance
  // (or a representation instance) instantiates, and an instance's position. Throw
  // VeltraneError (failure) naming the object and the operation refused.
  static KORBaseUnknown_var ReferenceOf(KORBaseUnknown* instance);
  static KORMathTransformation PositionOf(KORBaseUnknown* instance);
};
