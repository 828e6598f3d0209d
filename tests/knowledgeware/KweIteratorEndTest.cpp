// The reference adaptor's walk ends at an iterator that succeeds at its end and leaves
// the item handle as it was, as the library's own representation iterator does when its
// PLM iterator runs out without failing.
#include <gtest/gtest.h>

#include "KORComponent.h"
#include "KOREPrdKweInstanceAdaptorForRef.h"
#include "KORIPLMRepInstances.h"
#include "KORIParmPublisher.h"
#include "KORPrdRepIteratorImpl.h"
#include "KORRecordingVisitor.h"
#include "KORScriptedPlmIterator.h"
#include "KORTestKit.h"

namespace {

KORComponent* g_shape = nullptr;

// Representation instances of one item, then success without an item for ever.
class StickyRepInstances : public KORIPLMRepInstances {
 public:
  HRESULT GetRepInstancesIterator(KORIPrdIterator*& iterator) override {
    if (iterator) return E_INVALIDARG;
    KORHeldRef<KORTestKit::ScriptedPlmIterator> plm(
        KORAttach, new KORTestKit::ScriptedPlmIterator({{S_OK, g_shape}}));
    iterator = new KORPrdRepIteratorImpl(plm.Get());
    return S_OK;
  }
};

TEST(KnowledgewareIteratorEnd, TheLastItemIsHandedOverOnce) {
  KORExtensionDictionary::DeclareType("KweStickyRef", "");
  KORExtensionDictionary::Install("KweStickyRef", IID_KORIParmPublisher,
                                  &KORCreateExtension<KOREPrdKweInstanceAdaptorForRef>);
  KORExtensionDictionary::Install("KweStickyRef", IID_KORIPLMRepInstances,
                                  &KORCreateExtension<StickyRepInstances>);
  KORExtensionDictionary::DeclareType("KweStickyShape", "");
  KORHeldRef<KORComponent> reference(KORAttach, KORComponent::Create("KweStickyRef"));
  KORHeldRef<KORComponent> shape(KORAttach, KORComponent::Create("KweStickyShape"));
  g_shape = shape.Get();

  KORTestKit::RefSnapshot before;
  {
    KORIParmPublisher_var publisher(reference.Get());
    ASSERT_FALSE(!publisher);
    // A walk that reused its handle would hand the shape over until a visit failed: the
    // fifth visit is refused so that such a walk ends with five records, not never.
    KORHeldRef<KORTestKit::RecordingVisitor> visitor(KORAttach,
                                                     new KORTestKit::RecordingVisitor(5));
    publisher->VisitChildren(visitor.Get(), 0);
    ASSERT_EQ(visitor->Visited().size(), 1u) << visitor->Joined();
    EXPECT_EQ(visitor->Visited()[0], "KORBaseUnknown");
  }
  EXPECT_EQ(before.ChangesSince(), "");
  g_shape = nullptr;
}

}  // namespace
