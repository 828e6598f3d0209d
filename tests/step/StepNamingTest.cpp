// The names that both STEP builders give alike: ids made unique, the added root's name.
#include <gtest/gtest.h>

#include <string>

#include "StepNaming.h"

namespace {

TEST(StepNaming, FileStemIsTheNameWithoutFolderAndLastExtension) {
  const struct {
    const char* path;
    const char* stem;
  } cases[] = {
      {"as1-oc-214.stp", "as1-oc-214"},
      {"data/as1.stp", "as1"},
      {"a.b/c", "c"},
      {"C:\\models\\gear.step", "gear"},
      {"x.tar.stp", "x.tar"},
      {".stp", ".stp"},
      {"folder/", ""},
      {"noextension", "noextension"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(StepNaming::FileStem(c.path), c.stem);
  }
}

TEST(StepNaming, UnusedSkipsEveryIdTaken) {
  StepNaming naming;
  EXPECT_TRUE(naming.Claim("root"));
  EXPECT_FALSE(naming.Claim("root"));
  EXPECT_TRUE(naming.Claim("root-2"));
  // "root" and "root-2" are taken: the next free one, then the one after it.
  EXPECT_EQ(naming.Unused("root"), "root-3");
  EXPECT_EQ(naming.Unused("root"), "root-4");
  EXPECT_EQ(naming.Unused("free"), "free");
  EXPECT_TRUE(naming.Taken("free"));
  EXPECT_FALSE(naming.Taken("root-5"));
  // A suffixed id is an id like any other.
  EXPECT_EQ(naming.Unused("root-2"), "root-2-2");
}

TEST(StepNaming, AStepIdIsKeptOnlyWhenThereIsOne) {
  PSReference kept, none;
  StepNaming::KeepStepId(kept, "TRL-0100");
  StepNaming::KeepStepId(none, "");
  ASSERT_EQ(kept.attributes.count("PLM_ExternalID"), 1u);
  EXPECT_EQ(kept.attributes.at("PLM_ExternalID").kind, PSValue::Kind::String);
  EXPECT_EQ(kept.attributes.at("PLM_ExternalID").text, "TRL-0100");
  EXPECT_TRUE(none.attributes.empty());
}

}  // namespace
