// A document that the workspace streams into a session, and refuses once its objects have
// gone in, leaves nothing of itself behind: a workspace that had nothing open still has
// nothing, one that had a structure open still answers for it, and nothing of the refused
// document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "KORPSObject.h"
#include "VeltraneError.h"
#include "VeltraneWorkspace.h"

namespace fs = std::filesystem;

namespace {

// A file of the temporary folder holding text, removed when it goes.
class TextFile {
 public:
  TextFile(const std::string& name, const std::string& text)
      : _path(fs::temp_directory_path() / ("veltrane-workspace-" + name + ".json")) {
    std::ofstream(_path, std::ios::binary) << text;
  }
  ~TextFile() {
    std::error_code ignored;
    fs::remove(_path, ignored);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  std::string Path() const { return _path.string(); }

 private:
  fs::path _path;
};

// A document of root, its last instance last: one at fault there, or in its root (named
// rootId), is refused after all its objects have gone into the session.
std::string Document(const std::string& root, const std::string& last,
                     const std::string& rootId = std::string()) {
  return R"({"format": "veltrane-product-structure/1", "root": ")" +
         (rootId.empty() ? root : rootId) + R"(",
    "references": [{"id": ")" +
         root + R"("}, {"id": ")" + root + R"(.part"}],
    "instances": [{"id": ")" +
         root + R"(.1", "father": ")" + root + R"(", "reference": ")" + root + R"(.part"}, )" +
         last + "]}";
}

// The text without its closing "]}".
std::string WithoutEnd(std::string text) {
  text.resize(text.size() - 2);
  return text;
}

}  // namespace

TEST(Workspace, ADocumentRefusedAfterItsObjectsWentInLeavesNothingBehind) {
  VeltraneWorkspace::LoadModules();
  const TextFile good("good", Document("good", R"({"id": "good.2", "father": "good",
                                                   "reference": "good.part"})"));
  const struct {
    const char* name;
    std::string text;
    const char* message;  // part of it
  } cases[] = {
      {"an unknown member", Document("bad", R"({"id": "x", "father": "bad",
                                               "reference": "bad.part", "colour": "red"})"),
       "instances[1] (id \"x\"): unknown member \"colour\""},
      {"malformed at its end",
       WithoutEnd(Document("bad", R"({"id": "x", "father": "bad", "reference": "bad.part"})")),
       "malformed JSON"},
      {"a root of no object",
       Document("bad", R"({"id": "x", "father": "bad", "reference": "bad.part"})", "ghost"),
       "root: unknown id \"ghost\""},
      {"a placement too far", Document("bad", R"({"id": "x", "father": "bad",
          "reference": "bad.part", "placement": {"rotation": [1, 0, 0, 0, 1, 0, 0, 0, 1],
                                                 "translation": [1.5e300, 0, 0]}})"),
       "instances[1] (id \"x\"): with the placements below it, its placement puts parts 1.5e+300"},
      {"an unknown father", Document("bad", R"({"id": "x", "father": "nobody",
                                               "reference": "bad.part"})"),
       "instances[1] (id \"x\"): unknown father \"nobody\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TextFile bad("bad", c.text);
    VeltraneWorkspace fresh;
    try {
      fresh.Open(bad.Path());
      ADD_FAILURE() << "accepted";
    } catch (const VeltraneError& e) {
      EXPECT_EQ(e.Code(), VeltraneError::kBadInput);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fresh.IsOpen());

    VeltraneWorkspace opened;
    opened.Open(good.Path());
    EXPECT_THROW(opened.Open(bad.Path()), VeltraneError);
    EXPECT_EQ(opened.RootId(), "good");
    EXPECT_EQ(KORPSObject::Of(opened.Find("good.2"))->Id(), "good.2");
    EXPECT_THROW(opened.Find("bad.1"), VeltraneError);
  }
}
