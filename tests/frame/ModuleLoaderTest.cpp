#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "KORComponent.h"
#include "KORIPrdIterator.h"
#include "KORMetaClass.h"
#include "KOROMModule.h"
#include "KORPrdRepIteratorImpl.h"
#include "ModuleFileName.h"

namespace {

std::string Joined(const KORListVal<KORString>& names) {
  std::string joined;
  for (int i = 1; i <= names.Size(); ++i) joined += (i > 1 ? "," : "") + names[i].Text();
  return joined;
}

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
  EXPECT_FALSE(KORFillDictionary::Register(
      KORPrdRepIteratorImpl::MetaObject(), KORIPrdIterator::MetaObject(),
      &CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl, nullptr, 1));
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
  // The loader keeps what the registration declared, in order, for a host that lists a
  // module's types.
  EXPECT_EQ(Joined(KOROMModuleLoader::DeclaredTypes("VeltraneExample")),
            "VltProduct,VltProductInstance,VltRepresentation,VltRepresentationInstance");
  EXPECT_EQ(Joined(KOROMModuleLoader::DeclaredTypes("VeltraneAdapt")), "");
  EXPECT_EQ(Joined(KOROMModuleLoader::DeclaredTypes("NoSuchModule")), "");
}

// The frame takes the install function by its qualified name: loading the module runs
// it once through the table.
TEST(ModuleLoader, RunsAnInstallFunctionNamedWithItsNamespace) {
  EXPECT_FALSE(KORExtensionDictionary::IsDeclared("FrameTestQualifiedPart"));
  KORString error;
  ASSERT_EQ(KOROMModuleLoader::Load("QualifiedInstallModule", &error), S_OK) << error.Text();
  EXPECT_EQ(KOROMModuleLoader::RegistrationCount("QualifiedInstallModule"), 1);
  EXPECT_TRUE(KORExtensionDictionary::IsKindOf("FrameTestQualifiedPart", "PLMCoreReference"));
  EXPECT_EQ(Joined(KOROMModuleLoader::DeclaredTypes("QualifiedInstallModule")),
            "FrameTestQualifiedPart");
}

// The error names the module, and every path where the loader looked for its file, each
// once (the tests' search path is the host's own folder too).
TEST(ModuleLoader, UnknownModuleFailsWithAReason) {
  const char* path = std::getenv("KOR_MODULE_PATH");
  ASSERT_NE(path, nullptr) << "the test runs with KOR_MODULE_PATH set";
  KORString reason;
  EXPECT_EQ(KOROMModuleLoader::Load("NoSuchVeltraneModule", &reason), E_FAIL);
  const std::string error = reason.Text();
  EXPECT_NE(error.find("cannot load module NoSuchVeltraneModule"), std::string::npos) << error;
  EXPECT_NE(error.find(std::string(path)), std::string::npos) << error;
  EXPECT_NE(error.find(ModuleFileName("NoSuchVeltraneModule")), std::string::npos) << error;
  const std::size_t first = error.find(std::string(path));
  EXPECT_EQ(error.find(std::string(path), first + 1), std::string::npos) << error;
  EXPECT_FALSE(KOROMModuleLoader::IsLoaded("NoSuchVeltraneModule"));
}

// A file of the module's name that the system cannot load: the error names the module
// and that file.
TEST(ModuleLoader, UnloadableFileFailsNamingIt) {
  const char* path = std::getenv("KOR_MODULE_PATH");
  ASSERT_NE(path, nullptr);
  const std::string file = std::string(path) + "/" + ModuleFileName("NotAVeltraneModule");
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr) << file;
  std::fputs("not a library\n", out);
  std::fclose(out);
  KORString reason;
  EXPECT_EQ(KOROMModuleLoader::Load("NotAVeltraneModule", &reason), E_FAIL);
  std::remove(file.c_str());
  const std::string error = reason.Text();
  EXPECT_NE(error.find("cannot load module NotAVeltraneModule from "), std::string::npos) << error;
  EXPECT_NE(error.find(ModuleFileName("NotAVeltraneModule")), std::string::npos) << error;
  EXPECT_FALSE(KOROMModuleLoader::IsLoaded("NotAVeltraneModule"));
}

}  // namespace
