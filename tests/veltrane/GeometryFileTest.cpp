// The geometry files that a document names for its representation references: the
// workspace resolves each from the document's folder, and a save (convert, set) writes
// the names as the document gave them, though the session holds none of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "PSJsonReader.h"
#include "PSJsonWriter.h"
#include "TestWorkspace.h"

namespace fs = std::filesystem;

TEST(GeometryFile, IsFoundBesideTheDocumentAndSavedAsNamed) {
  const TestWorkspace workspace(R"({"format": "veltrane-product-structure/1", "root": "a",
    "references": [{"id": "a"}],
    "representationReferences": [{"id": "s", "geometry": "parts/s.stl"}, {"id": "t"},
                                 {"id": "u", "geometry": "../u.stl"}],
    "representationInstances": [{"id": "s.1", "father": "a", "reference": "s"}]})");
  const fs::path folder = fs::temp_directory_path();
  EXPECT_EQ(fs::path(workspace.Get().GeometryFile("s")), folder / "parts/s.stl");
  EXPECT_EQ(fs::path(workspace.Get().GeometryFile("u")), folder / "../u.stl");
  EXPECT_EQ(workspace.Get().GeometryFile("t"), "");
  EXPECT_EQ(workspace.Get().GeometryFile("no.such.id"), "");

  const ProductStructure saved =
      PSJsonReader::Read(PSJsonWriter::Write(workspace.Get().Extract()), "saved");
  ASSERT_EQ(saved.repReferences.size(), 3u);
  EXPECT_EQ(saved.repReferences[0].geometry, "parts/s.stl");
  EXPECT_EQ(saved.repReferences[1].geometry, "");
  EXPECT_EQ(saved.repReferences[2].geometry, "../u.stl");
}
