// The product structure that the aggregation tests run over, with the example module's
// types and adapters:
//
//   P                     VltProduct
//     a.1    -> A         VltProductInstance
//     b.1    -> B
//   A
//     b.2    -> B
//     b.3    -> B
//   B
//     w.1    -> W
//     shape.1 -> shape    VltRepresentationInstance
//   W, E                  (no instances under them)
//   shape                 VltRepresentation
//
// B is reached three times from P, but is one reference. Helpers describe lists and
// iterators by the ids of the session objects they hold.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "KORIPLMProducts.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORIPrdProductChildren.h"
#include "KORPSObject.h"
#include "KORTestKit.h"
#include "KORTestSession.h"
#include "VeltraneExample.h"

namespace agg {

// The ids of the objects of a list, comma-separated.
inline std::string Ids(const KORListValKORBaseUnknown_var& list) {
  std::string ids;
  for (int i = 1; i <= list.Size(); ++i) {
    const KORPSObject* ps = KORPSObject::Of(list[i]);
    if (i > 1) ids += ",";
    ids += ps ? ps->Id() : "?";
  }
  return ids;
}

// The ids an iterator yields, comma-separated; the iterator is released. "null" for
// no iterator.
inline std::string Drain(KORIPrdIterator* iterator) {
  KORIPrdIterator_var held(KORAttach, iterator);
  if (!iterator) return "null";
  std::string ids;
  KORBaseUnknown_var item;
  while (SUCCEEDED(iterator->Next(item)) && !!item) {
    const KORPSObject* ps = KORPSObject::Of(item);
    if (!ids.empty()) ids += ",";
    ids += ps ? ps->Id() : "?";
  }
  return ids;
}

class Aggregation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { VltInstallExample(); }

  void SetUp() override {
    s.Reference("P", "VltProduct")
        .Reference("A", "VltProduct")
        .Reference("B", "VltProduct")
        .Reference("W", "VltProduct")
        .Reference("E", "VltProduct")
        .RepReference("shape", "VltRepresentation")
        .Instance("a.1", "VltProductInstance", "P", "A")
        .Instance("b.1", "VltProductInstance", "P", "B")
        .Instance("b.2", "VltProductInstance", "A", "B")
        .Instance("b.3", "VltProductInstance", "A", "B")
        .Instance("w.1", "VltProductInstance", "B", "W")
        .RepInstance("shape.1", "VltRepresentationInstance", "B", "shape");
  }

  KORIPrdProductChildren_var Children(const std::string& id) const {
    return KORIPrdProductChildren_var(s.Get(id));
  }
  KORIPLMProducts_var Products(const std::string& id) const {
    return KORIPLMProducts_var(s.Get(id));
  }
  KORComponent* Component(const std::string& id) const { return s.Get(id); }

  KORTestKit::TestSession s;
};

}  // namespace agg
