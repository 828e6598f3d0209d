// The session's KORIPrdNavigator extension, on references and instances. What each
// operation yields is described with the interface.
#pragma once

#include "KORIPrdNavigator.h"

class KORPSNavigator : public KORIPrdNavigator {
 public:
  KORIPrdIterator* IterateAllInstances(const IID& iid) override;
  KORIPrdIterator* IterateAllInstancesInContexts(const IID& iid,
                                                 KORListValKORBaseUnknown_var* contexts, int mode,
                                                 void* filter) override;
  KORIPrdIterator* IterateVisualizedChildren(const IID& iid,
                                             KORListValKORBaseUnknown_var& products) override;
};
