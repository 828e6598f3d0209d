#include <gtest/gtest.h>

#include "KORComponent.h"
#include "KORIPrdIterator.h"
#include "KORMetaClass.h"
#include "KOROMModule.h"
#include "KORPrdRepIteratorImpl.h"

namespace {

TEST(ModuleLoader, RegistersTheModuleOnceThroughItsTable) {
  KORString error;
  ASSERT_EQ(KOROMModuleLoader::Load("VeltraneAdapt", &error), S_OK) << error.Text();
  EXPECT_EQ(KOROMModuleLoader::RegistrationCount("VeltraneAdapt"), 1);
  EXPECT_EQ(KOROMModuleLoader::Load("VeltraneAdapt", &error), S_OK);
  EXPECT_EQ(KOROMModuleLoader::RegistrationCount("VeltraneAdapt"), 1);
  EXPECT_EQ(KORFillDictionary::Find("KORPrdRepIteratorImpl", IID_KORIPrdIterator),
            &CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl);
  // The entry came from the registration function, which a second registration of the
  // same pair does not replace.
  EXPECT_FALSE(KORFillDictionary::Register(KORPrdRepIteratorImpl::MetaObject(),
                                           KORIPrdIterator::MetaObject(),
                                           &CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl,
                                           nullptr, 1));
}

// The example module carries the same frame: loading it by name runs its one
// registration, which declares its types (this test does not link the module).
TEST(ModuleLoader, LoadsTheExampleModuleThroughItsTable) {
  EXPECT_FALSE(KORExtensionDictionary::IsDeclared("VltProduct"));
  KORString error;
  ASSERT_EQ(KOROMModuleLoader::Load("VeltraneExample", &error), S_OK) << error.Text();
  EXPECT_EQ(KOROMModuleLoader::RegistrationCount("VeltraneExample"), 1);
  EXPECT_TRUE(KORExtensionDictionary::IsKindOf("VltProduct", "PLMCoreReference"));
  EXPECT_TRUE(KORExtensionDictionary::IsKindOf("VltRepresentationInstance", "PLMCoreRepInstance"));
}

TEST(ModuleLoader, UnknownModuleFailsWithAReason) {
  KORString error;
  EXPECT_EQ(KOROMModuleLoader::Load("NoSuchVeltraneModule", &error), E_FAIL);
  EXPECT_NE(error.Text().find("NoSuchVeltraneModule"), std::string::npos) << error.Text();
  EXPECT_FALSE(KOROMModuleLoader::IsLoaded("NoSuchVeltraneModule"));
}

}  // namespace
