// The rules that make a document of the structure a STEP reader collected, without the
// file: ids, cycles, roots, the added root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StepAssembly.h"

namespace {

std::vector<std::string> InstanceIds(const ProductStructure& document) {
  std::vector<std::string> ids;
  for (const PSInstance& instance : document.instances) ids.push_back(instance.id);
  return ids;
}

// All the steps, in order, with no geometry.
ProductStructure Build(StepAssembly& assembly) {
  assembly.AssignReferenceIds();
  assembly.RefuseCycles();
  assembly.ChooseRoots();
  assembly.AssignUsageIds();
  return assembly.Document(PSLengthUnit{"mm", 0.001});
}

TEST(StepAssembly, IdsComeFromStepIdsUnlessTheyClash) {
  StepAssembly assembly("dir/cart.stp");
  const std::size_t cart = assembly.AddProduct(1, "cart", "Cart");
  const std::size_t wheelA = assembly.AddProduct(5, "wheel", "");
  const std::size_t wheelB = assembly.AddProduct(9, "wheel", "");
  const std::size_t bell = assembly.AddProduct(12, "b\x01ll", "");
  assembly.AddUsage(20, "1", "", cart, wheelA);
  assembly.AddUsage(21, "1", "", cart, wheelB);   // the same id twice
  assembly.AddUsage(22, "cart", "", cart, bell);  // a product's id
  assembly.AddUsage(23, "", "front", wheelA, bell);
  const ProductStructure document = Build(assembly);

  std::vector<std::string> references;
  for (const PSReference& reference : document.references) references.push_back(reference.id);
  EXPECT_EQ(references, (std::vector<std::string>{"cart", "wheel#5", "wheel#9", "b?ll"}));
  EXPECT_EQ(InstanceIds(document),
            (std::vector<std::string>{"cart/1", "cart/1-2", "cart/cart", "wheel#5/#23"}));
  EXPECT_EQ(document.root, "cart");
  // Names: the usage's, else the product's, else its STEP id.
  EXPECT_EQ(document.instances[0].name, "wheel");
  EXPECT_EQ(document.instances[3].name, "front");
  // The STEP ids are kept as they are, control characters and all.
  EXPECT_EQ(document.references[3].attributes.at("PLM_ExternalID").text, "b\x01ll");
}

TEST(StepAssembly, FreeProductsAreLeftOutAndSeveralRootsGetOne) {
  StepAssembly assembly("dir/two.stp");
  const std::size_t a = assembly.AddProduct(1, "a", "");
  const std::size_t b = assembly.AddProduct(2, "b", "");
  const std::size_t part = assembly.AddProduct(3, "p", "");
  assembly.AddProduct(4, "loose", "Loose part");
  assembly.AddUsage(10, "u", "", a, part);
  assembly.AddUsage(11, "u", "", b, part);
  assembly.Note("noted by the reader");
  const ProductStructure document = Build(assembly);

  EXPECT_EQ(document.root, "root");
  EXPECT_EQ(document.references.front().name, "two");
  EXPECT_EQ(InstanceIds(document), (std::vector<std::string>{"a/u", "b/u", "root/a", "root/b"}));
  EXPECT_EQ(document.leftOut, (std::vector<std::string>{
                                  "noted by the reader",
                                  "product \"loose\" (\"Loose part\"), #4: no assembly uses it"}));
}

TEST(StepAssembly, ACycleIsRefusedByTheUsageThatClosesIt) {
  StepAssembly assembly("c.stp");
  const std::size_t top = assembly.AddProduct(1, "top", "");
  const std::size_t a = assembly.AddProduct(2, "a", "");
  const std::size_t b = assembly.AddProduct(3, "b", "");
  assembly.AddUsage(10, "u1", "", top, a);
  assembly.AddUsage(11, "u2", "", a, b);
  assembly.AddUsage(12, "", "", b, a);
  assembly.AssignReferenceIds();
  try {
    assembly.RefuseCycles();
    ADD_FAILURE() << "no error";
  } catch (const ProductStructureError& error) {
    EXPECT_STREQ(
        error.what(),
        "c.stp: the assembly usage #12 makes a cycle of products: \"a\" -> \"b\" -> \"a\"");
  }
}

}  // namespace
