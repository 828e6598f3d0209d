// The literals root of product-structure objects: the reference as a publisher.
#include <gtest/gtest.h>

#include <string>

#include "KORILiteralsRoot.h"
#include "KnowledgewareFixture.h"

namespace kwe {
namespace {

using LiteralsRoot = Knowledgeware;

TEST_F(LiteralsRoot, TheRootIsTheReferenceAsAPublisher) {
  const struct {
    const char* subject;
    const char* root;  // the id whose publisher is the root, or "" for none
  } cases[] = {
      {"bolt.1", "bolt"},
      {"shape.1", "shape"},
      // A reference is its own reference.
      {"bolt", "bolt"},
      // No reference to give, or no product object at all.
      {"shape", ""},
      {"bare", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject);
    KORILiteralsRoot_var literals(s.Get(c.subject));
    ASSERT_TRUE(!!literals);
    KORTestKit::RefSnapshot before;
    {
      KORIParmPublisher_var root = literals->GetRoot();
      if (*c.root) {
        EXPECT_EQ(root.Get(), Publisher(c.root).Get());
      } else {
        EXPECT_TRUE(!root);
      }
      EXPECT_STREQ(literals->InterfaceToSelect().CastToCharPtr(), "");
    }
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

TEST_F(LiteralsRoot, AReferenceThatIsNoPublisherGivesNoRoot) {
  s.Get("bolt")->RemoveInterface(IID_KORIParmPublisher);
  for (const char* subject : {"bolt", "bolt.1"}) {
    SCOPED_TRACE(subject);
    EXPECT_TRUE(!KORILiteralsRoot_var(s.Get(subject))->GetRoot());
  }
}

}  // namespace
}  // namespace kwe
