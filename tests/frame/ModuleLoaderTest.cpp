#include <gtest/gtest.h>

#include "KORIPrdIterator.h"
#include "KORMetaClass.h"
#include "KOROMModule.h"
#include "KORPrdRepIteratorImpl.h"

namespace {

TEST(ModuleLoader, RegistersTheModuleOnceThroughItsTable) {
  std::string error;
  ASSERT_EQ(KOROMModuleLoader::Load("VeltraneAdapt", &error), S_OK) << error;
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

TEST(ModuleLoader, UnknownModuleFailsWithAReason) {
  std::string error;
  EXPECT_EQ(KOROMModuleLoader::Load("NoSuchVeltraneModule", &error), E_FAIL);
  EXPECT_NE(error.find("NoSuchVeltraneModule"), std::string::npos) << error;
  EXPECT_FALSE(KOROMModuleLoader::IsLoaded("NoSuchVeltraneModule"));
}

}  // namespace
