// Reads the public STEP assemblies of the shared test data and a few files written here,
// and checks the document against what Open CASCADE itself reads from the same file.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gp_Trsf.hxx>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StepImport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = VELTRANE_STEP_TEST_DATA;

// A placement as a 3x4 matrix, rows of rotation then translation.
using Matrix = std::array<double, 12>;

Matrix FromPlacement(const PSPlacement& p) {
  Matrix m{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) m[4 * r + c] = p.rotation[3 * r + c];
    m[4 * r + 3] = p.translation[r];
  }
  return m;
}

Matrix FromTrsf(const gp_Trsf& t) {
  Matrix m{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m[static_cast<std::size_t>(4 * r + c)] = t.Value(r + 1, c + 1);
  return m;
}

// outer after inner: the placement of a child's frame seen from its grandfather.
Matrix Compose(const Matrix& outer, const Matrix& inner) {
  Matrix m{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 4; ++c) {
      double v = c == 3 ? outer[4 * r + 3] : 0.0;
      for (std::size_t k = 0; k < 3; ++k) v += outer[4 * r + k] * inner[4 * k + c];
      m[4 * r + c] = v;
    }
  }
  return m;
}

bool Near(const Matrix& a, const Matrix& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) > 1e-9 * (1.0 + std::abs(a[i]))) return false;
  return true;
}

struct Occurrence {
  std::string name;  // of the product placed
  std::vector<std::string> path;
  Matrix absolute;
};

// The expanded tree of a document, seen only through its ids.
class Tree {
 public:
  explicit Tree(const ProductStructure& document) {
    for (const PSReference& r : document.references) references_[r.id] = &r;
    for (const PSInstance& i : document.instances) children_[i.father].push_back(&i);
    Matrix identity = FromPlacement(PSPlacement{});
    Walk(document.root, identity, {}, 0);
  }

  const std::vector<Occurrence>& occurrences() const { return occurrences_; }
  int depth() const { return depth_; }
  const PSReference* Reference(const std::string& id) const {
    auto found = references_.find(id);
    return found == references_.end() ? nullptr : found->second;
  }
  std::set<std::string> ReachableReferences() const { return reachable_; }
  int OccurrencesOf(const std::string& name) const {
    return static_cast<int>(std::count_if(occurrences_.begin(), occurrences_.end(),
                                          [&](const Occurrence& o) { return o.name == name; }));
  }

 private:
  void Walk(const std::string& father, const Matrix& placed, std::vector<std::string> path,
            int depth) {
    reachable_.insert(father);
    depth_ = std::max(depth_, depth);
    auto children = children_.find(father);
    if (children == children_.end()) return;
    for (const PSInstance* instance : children->second) {
      const PSReference* reference = Reference(instance->reference);
      ASSERT_NE(reference, nullptr) << instance->id;
      std::vector<std::string> below = path;
      below.push_back(instance->name);
      Matrix absolute = Compose(placed, FromPlacement(instance->placement));
      occurrences_.push_back({reference->name, below, absolute});
      Walk(instance->reference, absolute, below, depth + 1);
    }
  }

  std::map<std::string, const PSReference*> references_;
  std::map<std::string, std::vector<const PSInstance*>> children_;
  std::vector<Occurrence> occurrences_;
  std::set<std::string> reachable_;
  int depth_ = 0;
};

std::string NameOf(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (!label.FindAttribute(TDataStd_Name::GetID(), name)) return {};
  return TCollection_AsciiString(name->Get()).ToCString();
}

// Every occurrence below the free shapes as Open CASCADE reads the file, its absolute
// location composed by TopLoc_Location along the path of components.
void CollectOcct(const TDF_Label& label, const TopLoc_Location& placed,
                 std::vector<std::pair<std::string, Matrix>>& out) {
  TDF_LabelSequence components;
  XCAFDoc_ShapeTool::GetComponents(label, components, Standard_False);
  for (const TDF_Label& component : components) {
    TDF_Label referred;
    ASSERT_TRUE(XCAFDoc_ShapeTool::GetReferredShape(component, referred));
    TopLoc_Location absolute = placed * XCAFDoc_ShapeTool::GetLocation(component);
    out.emplace_back(NameOf(referred), FromTrsf(absolute.Transformation()));
    CollectOcct(referred, absolute, out);
  }
}

std::vector<std::pair<std::string, Matrix>> OcctOccurrences(const fs::path& file) {
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  STEPCAFControl_Reader reader;
  reader.SetNameMode(Standard_True);
  reader.SetColorMode(Standard_False);
  reader.SetLayerMode(Standard_False);
  EXPECT_EQ(reader.ReadFile(file.c_str()), IFSelect_RetDone);
  EXPECT_TRUE(reader.Transfer(doc));
  TDF_LabelSequence roots;
  XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(roots);
  std::vector<std::pair<std::string, Matrix>> out;
  for (const TDF_Label& root : roots) CollectOcct(root, TopLoc_Location(), out);
  XCAFApp_Application::GetApplication()->Close(doc);
  return out;
}

class StepImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kData)) GTEST_SKIP() << "no STEP test data in " << kData;
  }
  static fs::path Data(const char* name) { return kData / name; }
};

TEST_F(StepImportTest, AssemblyCountsAndSharedSubAssembly) {
  const ProductStructure doc = ImportStep(Data("as1-oc-214.stp"));
  const Tree tree(doc);
  EXPECT_EQ(doc.references.size(), 9u);
  EXPECT_EQ(doc.instances.size(), 13u);
  EXPECT_EQ(tree.occurrences().size(), 27u);
  EXPECT_EQ(tree.depth(), 3);
  EXPECT_EQ(tree.OccurrencesOf("nut-bolt-assembly"), 6);

  ASSERT_NE(tree.Reference(doc.root), nullptr);
  EXPECT_EQ(tree.Reference(doc.root)->name, "as1");
  std::set<std::string> names, ids;
  for (const PSReference& r : doc.references) {
    names.insert(r.name);
    ids.insert(r.id);
    EXPECT_TRUE(r.type.empty()) << r.id;
  }
  EXPECT_EQ(names.size(), doc.references.size()) << "a product listed twice";
  for (const PSInstance& i : doc.instances) EXPECT_TRUE(ids.insert(i.id).second) << i.id;

  // Parts carry one representation each; assemblies none.
  std::map<std::string, int> repsOf;
  for (const PSRepInstance& r : doc.repInstances) {
    ++repsOf[r.father];
    EXPECT_TRUE(ids.insert(r.id).second) << r.id;
  }
  std::set<std::string> fathers;
  for (const PSInstance& i : doc.instances) fathers.insert(i.father);
  for (const PSReference& r : doc.references) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(repsOf[r.id], fathers.count(r.id) ? 0 : 1);
  }
  std::set<std::string> repRefs;
  for (const PSRepReference& r : doc.repReferences) repRefs.insert(r.id);
  for (const PSRepInstance& r : doc.repInstances) EXPECT_EQ(repRefs.count(r.reference), 1u);
  EXPECT_EQ(doc.repReferences.size(), 5u);
}

TEST_F(StepImportTest, AbsolutePlacementsMatchOcctComposition) {
  for (const char* file : {"as1-oc-214.stp", "dm1-oc-214.stp", "dm1-id-214.stp"}) {
    SCOPED_TRACE(file);
    const ProductStructure doc = ImportStep(Data(file));
    const Tree tree(doc);
    std::vector<std::pair<std::string, Matrix>> expected = OcctOccurrences(Data(file));
    ASSERT_EQ(tree.occurrences().size(), expected.size());
    // Pair each occurrence with one of OCCT's of the same product at the same place.
    std::vector<bool> used(expected.size(), false);
    int moved = 0;
    for (const Occurrence& o : tree.occurrences()) {
      bool matched = false;
      for (std::size_t k = 0; k < expected.size() && !matched; ++k) {
        if (used[k] || expected[k].first != o.name || !Near(expected[k].second, o.absolute))
          continue;
        used[k] = matched = true;
      }
      std::string path;
      for (const std::string& step : o.path) path += "/" + step;
      EXPECT_TRUE(matched) << path;
      if (!Near(o.absolute, FromPlacement(PSPlacement{}))) ++moved;
    }
    EXPECT_GT(moved, 0) << "every occurrence at the origin: placements were not read";
  }
}

TEST_F(StepImportTest, IdsAndNamesComeFromTheProducts) {
  // In dm1-oc a product's id and name differ ("nut-bolt assembly", "nut-bolt-assembly");
  // in dm1-id names are empty and the id stands for the name.
  struct Case {
    const char* file;
    const char* name;
    const char* externalId;
  };
  for (const Case& c : {Case{"dm1-oc-214.stp", "nut-bolt-assembly", "nut-bolt assembly"},
                        Case{"dm1-id-214.stp", "bolt", "bolt"}}) {
    SCOPED_TRACE(c.file);
    const ProductStructure doc = ImportStep(Data(c.file));
    auto ref = std::find_if(doc.references.begin(), doc.references.end(),
                            [&](const PSReference& r) { return r.name == c.name; });
    ASSERT_NE(ref, doc.references.end());
    ASSERT_EQ(ref->attributes.count("PLM_ExternalID"), 1u);
    EXPECT_EQ(ref->attributes.at("PLM_ExternalID").text, c.externalId);
    int instances = 0;
    for (const PSInstance& i : doc.instances) {
      if (i.reference != ref->id) continue;
      ++instances;
      EXPECT_EQ(i.name, c.name);
      ASSERT_EQ(i.attributes.count("PLM_ExternalID"), 1u);
      EXPECT_EQ(i.attributes.at("PLM_ExternalID").text, c.externalId);
    }
    EXPECT_EQ(instances, 3);
  }
}

TEST_F(StepImportTest, RepeatedSubAssembly) {
  const ProductStructure doc = ImportStep(Data("dm1-oc-214.stp"));
  const Tree tree(doc);
  EXPECT_EQ(doc.references.size(), 5u);
  EXPECT_EQ(doc.instances.size(), 6u);
  EXPECT_EQ(tree.occurrences().size(), 10u);
  EXPECT_EQ(tree.depth(), 2);
  EXPECT_EQ(tree.OccurrencesOf("nut-bolt-assembly"), 3);
  EXPECT_EQ(tree.OccurrencesOf("nut"), 3);
  EXPECT_EQ(tree.OccurrencesOf("bolt"), 3);
}

TEST_F(StepImportTest, ProductsOutsideTheTreeStayOut) {
  // The file's raw-material products are related to the parts, not assembled in them.
  const ProductStructure doc = ImportStep(Data("dm1-id-214.stp"));
  const Tree tree(doc);
  EXPECT_EQ(tree.Reference(doc.root)->name, "dm1");
  EXPECT_EQ(tree.occurrences().size(), 7u);
  EXPECT_EQ(tree.depth(), 1);
  EXPECT_EQ(tree.ReachableReferences().size(), doc.references.size());
  for (const PSReference& r : doc.references) {
    SCOPED_TRACE(r.name);
    const std::string id = r.attributes.at("PLM_ExternalID").text;
    EXPECT_EQ(id.rfind("AMS ", 0), std::string::npos);
  }
  EXPECT_EQ(doc.references.size(), 4u);
}

TEST_F(StepImportTest, ProgressRisesToTheEnd) {
  std::vector<std::pair<double, std::string>> seen;
  ImportStep(Data("as1-oc-214.stp"), [&](double fraction, const std::string& stage) {
    seen.emplace_back(fraction, stage);
  });
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front().first, 0.0);
  EXPECT_EQ(seen.back().first, 1.0);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].first, seen[i - 1].first) << i;
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const auto& s) {
    return s.second == "transferring" && s.first > 0.3 && s.first < 0.9;
  }));
}

TEST_F(StepImportTest, ConcurrentImportsReadWhatOneReads) {
  const std::size_t alone = ImportStep(Data("as1-oc-214.stp")).instances.size();
  std::vector<std::size_t> counts(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < counts.size(); ++t)
    threads.emplace_back([&counts, t] {
      counts[t] = ImportStep(Data(t % 2 ? "as1-oc-214.stp" : "dm1-oc-214.stp")).instances.size();
    });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < counts.size(); ++t)
    EXPECT_EQ(counts[t], t % 2 ? alone : ImportStep(Data("dm1-oc-214.stp")).instances.size());
}

// Files made here, so that they hold exactly what a case needs.
class StepFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("veltrane-step-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  fs::path dir_;
};

TEST_F(StepFilesTest, SeveralFreeShapesGetOneAddedRoot) {
  // Two free boxes named alike: one root above both, and ids that stay unique.
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  for (double size : {10.0, 20.0}) {
    TDF_Label box = shapes->AddShape(BRepPrimAPI_MakeBox(size, size, size).Shape(), Standard_False);
    TDataStd_Name::Set(box, "box");
  }
  const fs::path file = dir_ / "two-boxes.stp";
  STEPCAFControl_Writer writer;
  ASSERT_TRUE(writer.Transfer(doc, STEPControl_AsIs));
  ASSERT_EQ(writer.Write(file.c_str()), IFSelect_RetDone);
  XCAFApp_Application::GetApplication()->Close(doc);

  const ProductStructure read = ImportStep(file.string());
  const Tree tree(read);
  ASSERT_NE(tree.Reference(read.root), nullptr);
  EXPECT_EQ(tree.Reference(read.root)->name, "two-boxes");
  EXPECT_EQ(read.references.size(), 3u);
  ASSERT_EQ(tree.occurrences().size(), 2u);
  EXPECT_EQ(tree.OccurrencesOf("box"), 2);
  std::set<std::string> ids;
  for (const PSReference& r : read.references) EXPECT_TRUE(ids.insert(r.id).second) << r.id;
  for (const PSInstance& i : read.instances) EXPECT_TRUE(ids.insert(i.id).second) << i.id;
  EXPECT_EQ(read.repInstances.size(), 2u);
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const char kNoProduct[] =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
    "FILE_NAME('','',(''),(''),'','','');\nFILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\n"
    "DATA;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\nENDSEC;\nEND-ISO-10303-21;\n";

TEST_F(StepFilesTest, BadInputGetsOneClearError) {
  const fs::path sample = kData / "as1-oc-214.stp";
  if (!fs::is_regular_file(sample)) GTEST_SKIP() << "no " << sample;
  const std::string whole = ReadAll(sample);
  std::string garbled = whole;
  garbled.replace(garbled.find("#500 ="), 6, "#500 = GARBAGE((((;\n#499 =");

  struct Case {
    const char* name;
    fs::path file;
    const char* message;
  };
  const Case cases[] = {
      {"text", Write("notes.stp", "just some notes\n"), "not a STEP file"},
      {"empty", Write("empty.stp", ""), "not a STEP file"},
      {"truncated", Write("truncated.stp", whole.substr(0, whole.size() / 2)), "truncated"},
      {"cut at the end", Write("cut.stp", whole.substr(0, whole.rfind("END-ISO"))), "truncated"},
      {"syntax error", Write("garbled.stp", garbled), "syntax error"},
      {"no product", Write("empty-model.stp", kNoProduct), "no product"},
      {"missing", dir_ / "missing.stp", "cannot open"},
      {"directory", dir_, "is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ImportStep(c.file.string());
      ADD_FAILURE() << "no error";
    } catch (const ProductStructureError& error) {
      const std::string what = error.what();
      EXPECT_EQ(what.rfind(c.file.string() + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
  // After all that, a good file still reads.
  EXPECT_EQ(ImportStep(sample.string()).references.size(), 9u);
}

}  // namespace
