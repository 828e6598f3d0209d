// The product structure that the knowledgeware tests run over, with the example
// module's types and adaptors, one product provider for every VltProduct and one
// representation provider for every VltRepresentation:
//
//   root                  VltProduct
//     arm.1     -> arm    VltProductInstance
//     bolt.3    -> bolt
//   arm
//     bolt.1    -> bolt
//     bolt.2    -> bolt
//     nut.1     -> nut
//     arm.shape -> shape  VltRepresentationInstance
//   bolt
//     shape.1   -> shape
//   nut                   (nothing under it)
//   shape                 VltRepresentation
//
// and objects of the test types below, for what the example's types do not show:
//
//   spare                 VltProduct
//     open.1    -> nut    KweOpenInstance
//     bare      -> nut    KweBare
//   logged                KweLoggedProduct
//     logged.1  -> bolt
//   misplaced             KweInstanceOnRef
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOREPrdKweInstanceAdaptorForInst.h"
#include "KOREPrdKweInstanceAdaptorForRef.h"
#include "KOREPrdKweInstanceAdaptorForRepInst.h"
#include "KOREPrdKweInstanceAdaptorForRepRef.h"
#include "KORICollectProviders.h"
#include "KORILiteralsRoot.h"
#include "KORIParmProvider.h"
#include "KORIParmPublisher.h"
#include "KORNamedProvider.h"
#include "KORPSObject.h"
#include "KORPSProviders.h"
#include "KORPhyLiteralsRootAdapt.h"
#include "KORRecordingVisitor.h"
#include "KORTestKit.h"
#include "KORTestSession.h"
#include "VeltraneExample.h"

namespace kwe {

using KORTestKit::RecordingVisitor;

// The instance adaptor with its protected operations opened for the tests.
class OpenInstanceAdaptor : public KOREPrdKweInstanceAdaptorForInst {
 public:
  using KOREPrdKweInstanceAdaptorForInst::ListSupportedTypesInternal;
  using KOREPrdKweInstanceAdaptorForInst::SetValueInternal;
};

// A reference adaptor whose VisitChildren writes down each call before it runs the
// adaptor's own.
class LoggingReferenceAdaptor : public KOREPrdKweInstanceAdaptorForRef {
 public:
  void VisitChildren(KORIVisitor* visitor, int recursive) override {
    Log().push_back((visitor ? std::string(visitor->IsA()) : "null") + "/" +
                    std::to_string(recursive));
    KOREPrdKweInstanceAdaptorForRef::VisitChildren(visitor, recursive);
  }
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
};

using KORTestKit::NamedProvider;

// Test component types:
//   KweOpenInstance     a VltProductInstance whose adaptor is OpenInstanceAdaptor
//   KweLoggedProduct    a VltProduct whose adaptor is LoggingReferenceAdaptor
//   KweInstanceOnRef    a VltProduct carrying the instance adaptor (its KORIPrdObject
//                       says it is a reference)
//   KweBare             a PLMCoreInstance carrying the instance and literals root
//                       adaptors but no KORIPrdObject
namespace types {
constexpr const char* kOpenInstance = "KweOpenInstance";
constexpr const char* kLoggedProduct = "KweLoggedProduct";
constexpr const char* kInstanceOnRef = "KweInstanceOnRef";
constexpr const char* kBare = "KweBare";
}  // namespace types

class Knowledgeware : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VltInstallExample();
    KORExtensionDictionary::DeclareType(types::kOpenInstance, "VltProductInstance");
    KORExtensionDictionary::Install(types::kOpenInstance, IID_KORIParmPublisher,
                                    &KORCreateExtension<OpenInstanceAdaptor>);
    KORExtensionDictionary::DeclareType(types::kLoggedProduct, "VltProduct");
    KORExtensionDictionary::Install(types::kLoggedProduct, IID_KORIParmPublisher,
                                    &KORCreateExtension<LoggingReferenceAdaptor>);
    KORExtensionDictionary::DeclareType(types::kInstanceOnRef, "VltProduct");
    KORExtensionDictionary::Install(types::kInstanceOnRef, IID_KORIParmPublisher,
                                    &KORCreateExtension<OpenInstanceAdaptor>);
    KORExtensionDictionary::DeclareType(types::kBare, "PLMCoreInstance");
    KORExtensionDictionary::Install(types::kBare, IID_KORIParmPublisher,
                                    &KORCreateExtension<OpenInstanceAdaptor>);
    KORExtensionDictionary::Install(types::kBare, IID_KORILiteralsRoot,
                                    &KORCreateExtension<KORPhyLiteralsRootAdapt>);
  }

  void SetUp() override {
    s.Reference("root", "VltProduct")
        .Reference("arm", "VltProduct")
        .Reference("bolt", "VltProduct")
        .Reference("nut", "VltProduct")
        .RepReference("shape", "VltRepresentation")
        .Instance("arm.1", "VltProductInstance", "root", "arm")
        .Instance("bolt.3", "VltProductInstance", "root", "bolt")
        .Instance("bolt.1", "VltProductInstance", "arm", "bolt")
        .Instance("bolt.2", "VltProductInstance", "arm", "bolt")
        .Instance("nut.1", "VltProductInstance", "arm", "nut")
        .RepInstance("arm.shape", "VltRepresentationInstance", "arm", "shape")
        .RepInstance("shape.1", "VltRepresentationInstance", "bolt", "shape")
        .Reference("spare", "VltProduct")
        .Instance("open.1", types::kOpenInstance, "spare", "nut")
        .Instance("bare", types::kBare, "spare", "nut")
        .Reference("logged", types::kLoggedProduct)
        .Instance("logged.1", "VltProductInstance", "logged", "bolt")
        .Reference("misplaced", types::kInstanceOnRef);
    productProvider = new NamedProvider("ProductProvider");
    repProvider = new NamedProvider("RepProvider");
    KORPSProviders::Add(KORProductModelProviders, "VltProduct", productProvider);
    KORPSProviders::Add(KORRepModelProviders, "VltRepresentation", repProvider);
  }

  void TearDown() override {
    KORPSProviders::Remove(KORProductModelProviders, "VltProduct", productProvider);
    KORPSProviders::Remove(KORRepModelProviders, "VltRepresentation", repProvider);
    productProvider->Release();
    repProvider->Release();
    LoggingReferenceAdaptor::Log().clear();
  }

  KORIParmPublisher_var Publisher(const std::string& id) const {
    return KORIParmPublisher_var(s.Get(id));
  }
  // What the publisher of id hands a recording visitor in one VisitChildren.
  std::string Walk(const std::string& id, int recursive, int failAt = 0,
                   RecordingVisitor::Label label = RecordingVisitor::Id) const {
    KORHeldRef<RecordingVisitor> visitor(KORAttach, new RecordingVisitor(failAt, E_FAIL, label));
    Publisher(id)->VisitChildren(visitor.Get(), recursive);
    return visitor->Joined();
  }

  KORTestKit::TestSession s;
  NamedProvider* productProvider = nullptr;  // one reference each
  NamedProvider* repProvider = nullptr;
};

}  // namespace kwe
