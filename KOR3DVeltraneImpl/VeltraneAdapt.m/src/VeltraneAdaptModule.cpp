// The module frame of the adapter library: its registration, which puts the
// representation iterator into the host's interface dictionary, and the module marker.
#include "VeltraneAdaptModule.h"

#include "KORMetaClass.h"
#include "KORModuleFrame.h"
#include "KORPrdRepIteratorImpl.h"

namespace {

void RegisterVeltraneAdapt() {
  KORMetaClass* interfaceClass = KORIPrdIterator::MetaObject();
  KORMetaClass* implementation = KORPrdRepIteratorImpl::MetaObject();
  // A failed registration is not reported: the host keeps the first entry of a pair.
  (void)KORFillDictionary::Register(implementation, interfaceClass,
                                    &CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl, nullptr, 1);
}

}  // namespace

KOR_MODULE_FRAME(RegisterVeltraneAdapt);

int QUENTARO_ZPI2_INTERNAL_VeltraneAdapt() { return 1; }
