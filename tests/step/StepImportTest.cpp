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
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gp_Trsf.hxx>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "PSJsonWriter.h"
#include "StepContainment.h"
#include "StepFrame.h"
#include "StepImport.h"
#include "StepOcctImport.h"
#include "StepTestText.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = VELTRANE_STEP_TEST_DATA;

// The shared assemblies that the build expects in kData, separated by '|'.
constexpr char kSharedFiles[] = VELTRANE_STEP_SHARED_FILES;

// Those of the shared assemblies that kData lacks, separated by ", "; empty when all are
// there.
std::string MissingSharedFiles() {
  std::string missing;
  std::string_view names = kSharedFiles;
  while (!names.empty()) {
    const std::size_t bar = std::min(names.find('|'), names.size());
    const std::string name(names.substr(0, bar));
    names.remove_prefix(std::min(bar + 1, names.size()));
    if (!fs::is_regular_file(kData / name)) missing += (missing.empty() ? "" : ", ") + name;
  }
  return missing;
}

const fs::path kFiles = VELTRANE_STEP_TEST_FILES;

// A placement as a 3x4 matrix, rows of rotation then translation.
using Matrix = std::array<double, 12>;

// millimetres: the size of the document's unit in millimetres, so that placements
// compare with Open CASCADE's, which its transfer converts to millimetres.
Matrix FromPlacement(const PSPlacement& p, double millimetres = 1.0) {
  Matrix m{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) m[4 * r + c] = p.rotation[3 * r + c];
    m[4 * r + 3] = p.translation[r] * millimetres;
  }
  return m;
}

double Millimetres(const ProductStructure& document) {
  return document.lengthUnit.metres > 0 ? document.lengthUnit.metres / 0.001 : 1.0;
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
  explicit Tree(const ProductStructure& document) : _millimetres(Millimetres(document)) {
    for (const PSReference& r : document.references) _references[r.id] = &r;
    for (const PSInstance& i : document.instances) _children[i.father].push_back(&i);
    Matrix identity = FromPlacement(PSPlacement{});
    Walk(document.root, identity, {}, 0);
  }

  const std::vector<Occurrence>& occurrences() const { return _occurrences; }
  int depth() const { return _depth; }
  const PSReference* Reference(const std::string& id) const {
    auto found = _references.find(id);
    return found == _references.end() ? nullptr : found->second;
  }
  std::set<std::string> ReachableReferences() const { return _reachable; }
  int OccurrencesOf(const std::string& name) const {
    return static_cast<int>(std::count_if(_occurrences.begin(), _occurrences.end(),
                                          [&](const Occurrence& o) { return o.name == name; }));
  }

 private:
  void Walk(const std::string& father, const Matrix& placed, std::vector<std::string> path,
            int depth) {
    _reachable.insert(father);
    _depth = std::max(_depth, depth);
    auto children = _children.find(father);
    if (children == _children.end()) return;
    for (const PSInstance* instance : children->second) {
      const PSReference* reference = Reference(instance->reference);
      ASSERT_NE(reference, nullptr) << instance->id;
      std::vector<std::string> below = path;
      below.push_back(instance->name);
      Matrix absolute = Compose(placed, FromPlacement(instance->placement, _millimetres));
      _occurrences.push_back({reference->name, below, absolute});
      Walk(instance->reference, absolute, below, depth + 1);
    }
  }

  double _millimetres;
  std::map<std::string, const PSReference*> _references;
  std::map<std::string, std::vector<const PSInstance*>> _children;
  std::vector<Occurrence> _occurrences;
  std::set<std::string> _reachable;
  int _depth = 0;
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
    const std::string missing = MissingSharedFiles();
    if (!missing.empty()) GTEST_SKIP() << "no " << missing << " in " << kData;
  }
  static fs::path Data(const char* name) { return kData / name; }
};

// The tests that read the shared assemblies skip when one is missing: this one tells it
// as a failure, so that the data pointed elsewhere is not taken for tests passed.
TEST(StepTestData, SharedAssembliesArePresent) {
  EXPECT_EQ(MissingSharedFiles(), "") << "VELTRANE_STEP_TEST_DATA is " << kData;
}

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

TEST_F(StepImportTest, IdsAndNamesComeFromProductsAndUsages) {
  // A reference takes its product's id and name; in dm1-oc a product's id and name differ
  // ("nut-bolt assembly", "nut-bolt-assembly"), in dm1-id names are empty and the id
  // stands for the name. An instance takes its usage's id and name: dm1-oc's usages have
  // no names (the product's stands for it), dm1-id's have their own.
  struct Case {
    const char* file;
    const char* name;
    const char* externalId;
    std::set<std::pair<std::string, std::string>> instances;  // id, name
  };
  const Case cases[] = {
      {"dm1-oc-214.stp",
       "nut-bolt-assembly",
       "nut-bolt assembly",
       {{"3", "nut-bolt-assembly"}, {"4", "nut-bolt-assembly"}, {"5", "nut-bolt-assembly"}}},
      {"dm1-id-214.stp",
       "bolt",
       "bolt",
       {{"instance id 1", "bolt_3"}, {"instance id 2", "bolt_4"}, {"instance id 3", "bolt_5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ProductStructure doc = ImportStep(Data(c.file));
    auto ref = std::find_if(doc.references.begin(), doc.references.end(),
                            [&](const PSReference& r) { return r.name == c.name; });
    ASSERT_NE(ref, doc.references.end());
    EXPECT_EQ(ref->id, c.externalId);
    ASSERT_EQ(ref->attributes.count("PLM_ExternalID"), 1u);
    EXPECT_EQ(ref->attributes.at("PLM_ExternalID").text, c.externalId);
    std::set<std::pair<std::string, std::string>> instances;
    for (const PSInstance& i : doc.instances) {
      if (i.reference != ref->id) continue;
      instances.emplace(i.id, i.name);
      ASSERT_EQ(i.attributes.count("PLM_ExternalID"), 1u);
      EXPECT_EQ(i.attributes.at("PLM_ExternalID").text, i.id);
    }
    EXPECT_EQ(instances, c.instances);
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

TEST_F(StepImportTest, ProductsOutsideTheTreeStayOutAndAreListed) {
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
  ASSERT_EQ(doc.leftOut.size(), 3u);
  for (const char* raw : {"AMS 5613", "AMS 4928", "AMS 5662"})
    EXPECT_TRUE(std::any_of(doc.leftOut.begin(), doc.leftOut.end(), [&](const std::string& line) {
      return line.find(std::string("product \"") + raw + "\"") != std::string::npos &&
             line.find("no assembly uses it") != std::string::npos;
    })) << raw;
}

TEST_F(StepImportTest, LengthUnitOfTheFile) {
  const struct {
    const char* file;
    const char* name;
    double metres;
  } cases[] = {{"as1-oc-214.stp", "mm", 0.001}, {"dm1-id-214.stp", "inch", 0.0254}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ProductStructure doc = ImportStep(Data(c.file));
    EXPECT_EQ(doc.lengthUnit.name, c.name);
    EXPECT_DOUBLE_EQ(doc.lengthUnit.metres, c.metres);
  }
}

// The same products (by name and id, and which of them carry a representation), the
// same usages between them and the same placements (in millimetres), as Open CASCADE's
// XCAF transfer finds them; XCAF's ids are its own.
void ExpectSameAsXcaf(const ProductStructure& read, const ProductStructure& xcaf) {
  const auto products = [](const ProductStructure& doc) {
    std::set<std::string> withShape;
    for (const PSRepInstance& r : doc.repInstances) withShape.insert(r.father);
    std::map<std::string, std::string> nameOf;
    for (const PSReference& r : doc.references) nameOf[r.id] = r.name;
    std::multiset<std::tuple<std::string, std::string, bool>> found;
    for (const PSReference& r : doc.references) {
      const auto id = r.attributes.find("PLM_ExternalID");
      found.emplace(r.name, id == r.attributes.end() ? "" : id->second.text,
                    withShape.count(r.id) > 0);
    }
    return std::make_pair(found, nameOf);
  };
  const auto [readProducts, readNames] = products(read);
  const auto [xcafProducts, xcafNames] = products(xcaf);
  EXPECT_EQ(readProducts, xcafProducts);
  // The usages: father and component by name, with the placement in millimetres.
  struct Placed {
    std::string father, child;
    Matrix placement;
  };
  const auto usages = [](const ProductStructure& doc,
                         const std::map<std::string, std::string>& names) {
    std::vector<Placed> found;
    for (const PSInstance& i : doc.instances)
      found.push_back({names.at(i.father), names.at(i.reference),
                       FromPlacement(i.placement, Millimetres(doc))});
    return found;
  };
  const std::vector<Placed> readUsages = usages(read, readNames);
  std::vector<Placed> xcafUsages = usages(xcaf, xcafNames);
  ASSERT_EQ(readUsages.size(), xcafUsages.size());
  for (const Placed& u : readUsages) {
    auto match = std::find_if(xcafUsages.begin(), xcafUsages.end(), [&](const Placed& x) {
      return x.father == u.father && x.child == u.child && Near(x.placement, u.placement);
    });
    EXPECT_NE(match, xcafUsages.end()) << u.father << " -> " << u.child;
    if (match != xcafUsages.end()) xcafUsages.erase(match);
  }
}

// The reading from entities and Open CASCADE's XCAF transfer find the same products,
// the same usages between them and the same placements, on every shared file.
TEST_F(StepImportTest, EntitiesAndXcafGiveTheSameStructure) {
  for (const char* file : {"as1-oc-214.stp", "dm1-oc-214.stp", "dm1-id-214.stp"}) {
    SCOPED_TRACE(file);
    ExpectSameAsXcaf(ImportStep(Data(file)), ImportStepThroughXcaf(Data(file)));
  }
}

TEST_F(StepImportTest, ProgressRisesToTheEnd) {
  // The reader runs in a child process; its progress comes back to this one.
  std::vector<std::pair<double, std::string>> seen;
  ImportStep(Data("as1-oc-214.stp"), [&](double fraction, const std::string& stage) {
    seen.emplace_back(fraction, stage);
  });
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), std::make_pair(0.0, std::string("reading")));
  EXPECT_EQ(seen.back(), std::make_pair(1.0, std::string("building")));
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].first, seen[i - 1].first) << i;
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const auto& s) {
    return s.second == "building" && s.first > 0 && s.first < 1;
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
    _dir = fs::temp_directory_path() /
           ("veltrane-step-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }

  fs::path Write(const std::string& name, const std::string& text) {
    fs::path file = _dir / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  fs::path _dir;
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
  const fs::path file = _dir / "two-boxes.stp";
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
      {"missing", _dir / "missing.stp", "cannot open"},
      {"directory", _dir, "is a directory"},
      {"cycle through the top", kFiles / "cycle.stp",
       "the assembly usage #70 (id \"u4\") makes a cycle of products: \"top\" -> \"a\" -> "
       "\"b\" -> \"top\""},
      {"self-use", kFiles / "self-use.stp",
       "the assembly usage #25 (id \"self\") makes a cycle of products: \"p\" -> \"p\""},
      {"placement that scales", kFiles / "scaled.stp",
       "the assembly usage #40 (id \"p1\"): its placement #39 scales or mirrors the "
       "component; only rigid placements are read"},
      {"reference of the wrong type", kFiles / "wrong-type.stp",
       "#35 (NEXT_ASSEMBLY_USAGE_OCCURRENCE): Parameter n0.5 "
       "(product_definition_relationship.related_product_definition) : Entity has illegal type"},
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

// One reference of a shared file at a time turned to an entity of the wrong type (its
// first product): the reading either refuses the file, naming the entity that holds the
// reference, or reads it, and never fails otherwise.
TEST_F(StepFilesTest, ReferencesOfTheWrongTypeAreRefusedByNumber) {
  const fs::path sample = kData / "as1-oc-214.stp";
  if (!fs::is_regular_file(sample)) GTEST_SKIP() << "no " << sample;
  const std::string whole = ReadAll(sample);
  std::vector<std::size_t> references;  // where a parameter refers to an entity
  for (std::size_t at = whole.find("DATA;"); at < whole.size(); ++at)
    if (whole[at] == '#' && whole[at - 1] != '\n' &&
        std::isdigit(static_cast<unsigned char>(whole[at + 1])))
      references.push_back(at);
  ASSERT_GT(references.size(), 1000u);
  int refused = 0, read = 0;
  for (std::size_t k = 0; k < references.size(); k += 331) {
    const std::size_t at = references[k];
    std::size_t end = at + 1;
    while (std::isdigit(static_cast<unsigned char>(whole[end]))) ++end;
    const std::string mutated = whole.substr(0, at) + "#7" + whole.substr(end);
    SCOPED_TRACE(whole.substr(whole.rfind('\n', at) + 1, 80));
    try {
      ImportStepText(mutated, "mutated");
      ++read;
    } catch (const ProductStructureError& e) {
      ++refused;
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("mutated: #", 0), 0u) << what;
      EXPECT_NE(what.find("Entity has illegal type"), std::string::npos) << what;
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(read + refused, 15);
}

// Under each limit the contained reader (Open CASCADE's, for geometry) runs out of memory
// at another point of its reading and meets it in another way: before its libraries are
// loaded, as a parse that fails with a message or without one, as a heap that its parser
// left corrupted. Each is told the same way. The largest limit is close to what the whole
// reading takes.
TEST_F(StepFilesTest, MemoryExhaustedAnywhereIsToldAsSuch) {
#if defined(VELTRANE_SANITIZED)
  GTEST_SKIP() << "sanitizer builds set no limit of memory";
#else
  const fs::path file = Write("flat.stp", FlatAssembly(20000));
  for (int megabytes : {16, 84, 110, 120}) {
    SCOPED_TRACE(megabytes);
    ::setenv("VELTRANE_STEP_MEMORY_LIMIT", std::to_string(megabytes).c_str(), 1);
    std::string what = "no error";
    try {
      ImportStepContained(file.string());
    } catch (const ProductStructureError& e) {
      what = e.what();
    }
    EXPECT_EQ(what, file.string() + ": the STEP reader ran out of memory (limit " +
                        std::to_string(megabytes) + " MB" +
                        (megabytes < 64 ? ", too little for it to start" : "") +
                        "); VELTRANE_STEP_MEMORY_LIMIT sets the limit");
  }
  ::unsetenv("VELTRANE_STEP_MEMORY_LIMIT");
  EXPECT_EQ(ImportStepContained(file.string()).instances.size(), 20000u);
#endif
}

// What may stand around the file's data is read (a byte-order mark, padding and comments
// after its end); what the parser cannot take, or would tell unclearly, is told clearly,
// from the file and from text in memory alike.
TEST_F(StepFilesTest, WhatTheParserCannotTakeIsToldClearly) {
  const std::string inch = ReadAll(kFiles / "inch.stp");
  const auto replaced = [&inch](const std::string& from, const std::string& to) {
    std::string text = inch;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const auto lineOf = [](const std::string& text, const std::string& what) {
    const auto at = text.begin() + static_cast<std::ptrdiff_t>(text.find(what));
    return std::to_string(1 + std::count(text.begin(), at, '\n'));
  };
  const std::string bom = "\xEF\xBB\xBF";
  const char padded[] = "/* signed */\n\0\0 /* twice */ \n";
  std::string crlf = inch;
  for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
    crlf.replace(at, 1, "\r\n");
  // What a header lacks is read, with one note; Open CASCADE's own reading (that of the
  // contained reader) reads such a file too, with the same note.
  const std::string headerLacks = "the header lacks ";
  const std::string fileName = "FILE_NAME('inch.stp','2026-01-01T00:00:00',(''),(''),'','','');\n";
  const std::string fileDescription = "FILE_DESCRIPTION(('an assembly in inch'),'2;1');\n";
  // Open CASCADE's parser takes a second for a token near its longest: those are read by
  // our scanner alone, once, from memory.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> leftOut;
    bool fromFileToo = true;
  } read[] = {
      {"a byte-order mark", bom + inch, {}},
      {"a byte-order mark, blanks and lines ending in CR LF", bom + "\n  " + crlf, {}},
      {"NUL padding after the end", inch + std::string(100000, '\0'), {}},
      {"comments after the end", inch + std::string(padded, sizeof padded - 1), {}},
      {"a DOS end-of-file byte after the end", inch + "\x1A", {}},
      {"NUL padding and a DOS end-of-file byte", inch + std::string(1000, '\0') + "\x1A", {}},
      {"a first line in lower case", "iso-10303-21;" + inch.substr(13), {}},
      {"a FILE_NAME of five parameters",
       replaced(fileName, "FILE_NAME('inch.stp','2026-01-01T00:00:00',(''),(''),'');\n"),
       {headerLacks + "a FILE_NAME of 7 parameters (it has 5); the file is read without it"}},
      {"a FILE_DESCRIPTION of one parameter",
       replaced(fileDescription, "FILE_DESCRIPTION('an assembly in inch');\n"),
       {headerLacks +
        "a FILE_DESCRIPTION of 2 parameters (it has 1); the file is read without it"}},
      {"a FILE_NAME of numbers",
       replaced(fileName, "FILE_NAME(1,2,3,4,5,6,7);\n"),
       {headerLacks +
        "a FILE_NAME whose name (parameter 1) is a string; the file is read without it"}},
      {"a FILE_NAME whose author is no list",
       replaced(fileName, "FILE_NAME('','','',(''),'','','');\n"),
       {headerLacks + "a FILE_NAME whose author (parameter 3) is a list of strings; the file is "
                      "read without it"}},
      {"neither FILE_DESCRIPTION nor FILE_NAME",
       replaced(fileDescription + fileName, ""),
       {headerLacks + "FILE_DESCRIPTION and FILE_NAME; the file is read without them"}},
      {"the longest string the parser takes",
       replaced("'Bench'", "'" + std::string(StepFrame::kLongestToken - 2, 'B') + "'"),
       {},
       false},
  };
  for (const auto& c : read) {
    SCOPED_TRACE(c.name);
    std::vector<ProductStructure> docs{ImportStepText(c.text, "read.stp")};
    if (c.fromFileToo) {
      docs.push_back(ImportStep(Write("read.stp", c.text).string()));
      docs.push_back(ImportStepEntitiesText(c.text, "read.stp"));
    }
    for (const ProductStructure& doc : docs) {
      EXPECT_EQ(doc.instances.size(), 3u);
      EXPECT_EQ(doc.lengthUnit.name, "inch");
      EXPECT_EQ(doc.leftOut, c.leftOut);
    }
  }

  const std::string longName = "'" + std::string(StepFrame::kLongestToken - 1, 'B') + "'";
  const std::string longString =
      replaced("'Top plate'", "'" + std::string(10000, 'x') + "\n" + std::string(10000, 'y') + "'");
  const std::string longComment = replaced("#40=", "/* " + std::string(20000, 'c') + " */\n#40=");
  const std::string tooLong =
      ": a string, comment or other token longer than 16382 bytes, which the STEP parser cannot "
      "read";
  const std::string unclosed =
      replaced("ENDSEC;\nEND-ISO", "#89=CARTESIAN_POINT('',(0.0,\nENDSEC;\nEND-ISO");
  const auto bigEntity = [](const char* number) {
    return std::string(": the entity number #") + number +
           " is too large: entity numbers must be below 2147483648 (2^31)";
  };
  const struct {
    const char* name;
    std::string text;
    std::string message;
    bool fromFileToo = true;
  } refused[] = {
      {"a string one byte longer than the parser takes", replaced("'Bench'", longName),
       "line " + lineOf(inch, "'Bench'") + tooLong, false},
      {"a long string over two lines", longString, "line " + lineOf(longString, "xxx") + tooLong},
      {"a long comment", longComment, "line " + lineOf(longComment, "/* ccc") + tooLong, false},
      {"text after the end", inch + "signed\n",
       "text after the end of the STEP file (after \"END-ISO-10303-21;\"), other than blanks and "
       "comments"},
      {"an entity left open at the end of the data", unclosed,
       "syntax error: line " + lineOf(unclosed, "ENDSEC;\nEND-ISO") +
           ": unexpected \";\" inside the parameters of #89"},
      // Open CASCADE's parser crashes on entity numbers from 2^31 on and wraps those from
      // 2^32 on: they are refused before it parses anything, naming the line.
      {"an entity number of 2^31", replaced("#58=", "#2147483648="),
       "line " + lineOf(inch, "#58=") + bigEntity("2147483648")},
      {"an entity number of 2^32", replaced("#58=", "#4294967296="),
       "line " + lineOf(inch, "#58=") + bigEntity("4294967296")},
      {"a reference to 2^32",
       replaced("#61=AXIS2_PLACEMENT_3D('',#58,", "#61=AXIS2_PLACEMENT_3D('',#4294967354,"),
       "line " + lineOf(inch, "#61=") + bigEntity("4294967354")},
  };
  // From memory, from the file, and in the contained reader (which the scanner's checks
  // of the text protect as well).
  enum class Way { Memory, File, Contained };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("refused.stp", c.text);
    for (const Way way : {Way::Memory, Way::File, Way::Contained}) {
      if (way != Way::Memory && !c.fromFileToo) continue;
      std::string what = "no error";
      try {
        if (way == Way::Memory)
          ImportStepText(c.text, file.string());
        else if (way == Way::File)
          ImportStep(file.string());
        else
          ImportStepContained(file.string());
      } catch (const ProductStructureError& e) {
        what = e.what();
      }
      EXPECT_EQ(what, file.string() + ": " + c.message) << static_cast<int>(way);
    }
  }
}

// The transfer through XCAF runs the same checks first: a cycle is refused before the
// transfer could recurse on it, and a reference of the wrong type before the transfer
// could follow it.
TEST_F(StepFilesTest, TheXcafPathRefusesWhatItCouldNotTransfer) {
  for (const char* name : {"cycle.stp", "self-use.stp", "wrong-type.stp"}) {
    SCOPED_TRACE(name);
    const std::string file = (kFiles / name).string();
    std::string read, xcaf;
    try {
      ImportStep(file);
    } catch (const ProductStructureError& e) {
      read = e.what();
    }
    try {
      ImportStepThroughXcaf(file);
    } catch (const ProductStructureError& e) {
      xcaf = e.what();
    }
    EXPECT_FALSE(read.empty());
    EXPECT_EQ(xcaf, read);
  }
}

// The answer of one reading: its document, or the one line of its refusal.
struct Answer {
  ProductStructure document;
  std::string error;
};

template <class Read>
Answer AnswerOf(const Read& read) {
  Answer answer;
  try {
    answer.document = read();
  } catch (const ProductStructureError& e) {
    answer.error = e.what();
  }
  return answer;
}

// Two readings of one file give the same document: the same objects in the same order,
// with the same ids, names and attributes, the same placements within 1e-9 relative, the
// same unit and the same notes.
void ExpectSameDocument(const ProductStructure& scanned, ProductStructure entities) {
  ASSERT_EQ(scanned.instances.size(), entities.instances.size());
  for (std::size_t i = 0; i < scanned.instances.size(); ++i)
    if (Near(FromPlacement(entities.instances[i].placement),
             FromPlacement(scanned.instances[i].placement)))
      entities.instances[i].placement = scanned.instances[i].placement;
  EXPECT_TRUE(scanned == entities)
      << "our scanner's:\n"
      << PSJsonWriter::Write(scanned) << "\nfrom Open CASCADE's entities:\n"
      << PSJsonWriter::Write(entities);
}

// Our own scanner and Open CASCADE's entity model read the same document, or refuse the
// file with the same message, on every fixture, every shared file and a set of generated
// assemblies (the benchmark's generator at a few sizes, and the bottom-up FlatAssembly);
// on the shared and generated files, Open CASCADE's XCAF transfer finds the same structure
// too. (The fixtures show cases where XCAF's transfer differs, as docs/step-import.md
// says, or where it finds no shape at all.)
TEST_F(StepFilesTest, OurScannerReadsWhatOpenCascadeReads) {
  struct File {
    fs::path path;
    bool xcaf;
  };
  std::vector<File> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(kFiles))
    if (entry.path().extension() == ".stp") files.push_back({entry.path(), false});
  std::sort(files.begin(), files.end(),
            [](const File& a, const File& b) { return a.path < b.path; });
  ASSERT_FALSE(files.empty()) << kFiles;
  for (const char* name : {"as1-oc-214.stp", "dm1-oc-214.stp", "dm1-id-214.stp"})
    if (fs::is_regular_file(kData / name)) files.push_back({kData / name, true});
  // parts, assemblies, instances in each
  const int sizes[][3] = {{1, 1, 1}, {2, 3, 4}, {5, 2, 20}, {17, 4, 9}};
  for (const auto& size : sizes) {
    const fs::path path = _dir / ("generated-" + std::to_string(size[0]) + "-" +
                                  std::to_string(size[1]) + "-" + std::to_string(size[2]) + ".stp");
    const std::string command = std::string(VELTRANE_STEP_GENERATOR) + " '" + path.string() + "' " +
                                std::to_string(size[0]) + " " + std::to_string(size[1]) + " " +
                                std::to_string(size[2]) + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    files.push_back({path, true});
  }
  files.push_back({Write("flat.stp", FlatAssembly(50)), false});
  for (const File& file : files) {
    SCOPED_TRACE(file.path.filename().string());
    const Answer scanned = AnswerOf([&] { return ImportStep(file.path.string()); });
    const Answer entities = AnswerOf([&] { return ImportStepInProcess(file.path.string()); });
    EXPECT_EQ(scanned.error, entities.error);
    if (!scanned.error.empty() || !entities.error.empty()) continue;
    ExpectSameDocument(scanned.document, entities.document);
    if (file.xcaf) ExpectSameAsXcaf(scanned.document, ImportStepThroughXcaf(file.path.string()));
  }
}

// What the structure reaches and cannot take is refused by our scanner in the words of
// Open CASCADE's check list, for the same entity: one parameter at a time made a
// reference of the wrong type, a reference left out, a parameter of another kind, a
// parameter too many.
TEST_F(StepFilesTest, OurScannerRefusesWhatOpenCascadeRefuses) {
  const std::string inch = ReadAll(kFiles / "inch.stp");
  const std::string usage = "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('leg-1','front leg','',#7,#25,$);";
  const std::string relationship =
      "#64=(REPRESENTATION_RELATIONSHIP('','',#36,#21)REPRESENTATION_RELATIONSHIP_WITH_"
      "TRANSFORMATION(#63)SHAPE_REPRESENTATION_RELATIONSHIP());";
  const struct {
    const char* name;
    std::string from, to;
  } cases[] = {
      {"a usage of a product", usage,
       "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('leg-1','front leg','',#7,#23,$);"},
      {"a usage by a product", usage,
       "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('leg-1','front leg','',#5,#25,$);"},
      {"a usage of nothing", usage,
       "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('leg-1','front leg','',#7,$,$);"},
      {"a usage of a string", usage,
       "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('leg-1','front leg','',#7,'x',$);"},
      {"a usage whose id is a number", usage,
       "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE(1,'front leg','',#7,#25,$);"},
      {"a usage of five parameters", usage,
       "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('leg-1','front leg','',#7,#25);"},
      {"a formation of a definition", "#6=PRODUCT_DEFINITION_FORMATION('','',#5);",
       "#6=PRODUCT_DEFINITION_FORMATION('','',#7);"},
      {"a definition of no formation", "#7=PRODUCT_DEFINITION('design','',#6,#4);",
       "#7=PRODUCT_DEFINITION('design','',$,#4);"},
      {"a product whose name is a number", "#5=PRODUCT('bench','Bench','',(#3));",
       "#5=PRODUCT('bench',5,'',(#3));"},
      {"a product of no list of contexts", "#5=PRODUCT('bench','Bench','',(#3));",
       "#5=PRODUCT('bench','Bench','',#3);"},
      {"a product definition shape of a point", "#8=PRODUCT_DEFINITION_SHAPE('','',#7);",
       "#8=PRODUCT_DEFINITION_SHAPE('','',#9);"},
      {"a shape of a point", "#22=SHAPE_DEFINITION_REPRESENTATION(#8,#21);",
       "#22=SHAPE_DEFINITION_REPRESENTATION(#8,#9);"},
      {"a shape of nothing", "#22=SHAPE_DEFINITION_REPRESENTATION(#8,#21);",
       "#22=SHAPE_DEFINITION_REPRESENTATION(#8,$);"},
      {"a representation with a product among its items", "#21=SHAPE_REPRESENTATION('',(#12),#20);",
       "#21=SHAPE_REPRESENTATION('',(#12,#5),#20);"},
      {"a representation of no list", "#21=SHAPE_REPRESENTATION('',(#12),#20);",
       "#21=SHAPE_REPRESENTATION('',#12,#20);"},
      {"a representation in a product's context", "#21=SHAPE_REPRESENTATION('',(#12),#20);",
       "#21=SHAPE_REPRESENTATION('',(#12),#3);"},
      {"an axis placement at a direction", "#61=AXIS2_PLACEMENT_3D('',#58,#59,#60);",
       "#61=AXIS2_PLACEMENT_3D('',#59,#59,#60);"},
      {"an axis placement along a point", "#61=AXIS2_PLACEMENT_3D('',#58,#59,#60);",
       "#61=AXIS2_PLACEMENT_3D('',#58,#58,#60);"},
      {"an axis placement of three parameters", "#61=AXIS2_PLACEMENT_3D('',#58,#59,#60);",
       "#61=AXIS2_PLACEMENT_3D('',#58,#59);"},
      {"a point of a reference", "#58=CARTESIAN_POINT('',(1.0,2.0,0.0));",
       "#58=CARTESIAN_POINT('',(1.0,2.0,#3));"},
      {"a transformation of a product", "#63=ITEM_DEFINED_TRANSFORMATION('','',#30,#61);",
       "#63=ITEM_DEFINED_TRANSFORMATION('','',#30,#5);"},
      {"a relationship to a product", relationship,
       "#64=(REPRESENTATION_RELATIONSHIP('','',#36,#5)REPRESENTATION_RELATIONSHIP_WITH_"
       "TRANSFORMATION(#63)SHAPE_REPRESENTATION_RELATIONSHIP());"},
      {"a relationship by a product", relationship,
       "#64=(REPRESENTATION_RELATIONSHIP('','',#36,#21)REPRESENTATION_RELATIONSHIP_WITH_"
       "TRANSFORMATION(#5)SHAPE_REPRESENTATION_RELATIONSHIP());"},
      {"a placement of a product", "#66=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#64,#65);",
       "#66=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#5,#65);"},
      {"a placement of nothing", "#66=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#64,#65);",
       "#66=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#64,$);"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = inch;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    const Answer scanned = AnswerOf([&] { return ImportStepText(text, "t.stp"); });
    const Answer entities = AnswerOf([&] { return ImportStepEntitiesText(text, "t.stp"); });
    EXPECT_NE(entities.error, "") << "Open CASCADE's reading refuses each of these";
    EXPECT_EQ(scanned.error, entities.error);
  }
}

// The files of tests/step/files, each made to show one case.
class StepFixturesTest : public ::testing::Test {
 protected:
  static std::string File(const char* name) { return (kFiles / name).string(); }
  static const PSInstance* Instance(const ProductStructure& doc, const std::string& id) {
    for (const PSInstance& i : doc.instances)
      if (i.id == id) return &i;
    return nullptr;
  }
};

TEST_F(StepFixturesTest, APartOfSeveralItemsIsOneReferenceWithOneRepresentation) {
  // Written by Open CASCADE: an assembly using twice a part whose one shape
  // representation holds a solid and a set of curves.
  const ProductStructure doc = ImportStep(File("two-item-part.stp"));
  EXPECT_EQ(doc.root, "frame");
  std::set<std::string> references;
  for (const PSReference& r : doc.references) references.insert(r.id);
  EXPECT_EQ(references, (std::set<std::string>{"frame", "bracket"}));
  ASSERT_EQ(doc.repInstances.size(), 1u);
  EXPECT_EQ(doc.repInstances[0].father, "bracket");
  EXPECT_EQ(doc.repReferences.size(), 1u);
  // The usages keep their own ids and names.
  const struct {
    const char* id;
    const char* name;
    double x;
  } usages[] = {{"1", "bracket left", 0}, {"2", "bracket right", 100}};
  ASSERT_EQ(doc.instances.size(), 2u);
  for (const auto& u : usages) {
    SCOPED_TRACE(u.id);
    const PSInstance* instance = Instance(doc, u.id);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->name, u.name);
    EXPECT_EQ(instance->reference, "bracket");
    EXPECT_NEAR(instance->placement.translation[0], u.x, 1e-9);
  }
}

TEST_F(StepFixturesTest, UsageIdsFollowOneRule) {
  // Ids '1' and '2' in two assemblies, '3' twice in one, one usage without an id, and
  // usages without names.
  const ProductStructure doc = ImportStep(File("repeated-usage-ids.stp"));
  const std::vector<std::array<std::string, 3>> expected = {
      {"box/1", "upper drawer", "box"},    {"box/2", "lower drawer", "box"},
      {"drawer/1", "left knob", "drawer"}, {"drawer/2", "right knob", "drawer"},
      {"drawer/3", "Knob", "drawer"},      {"drawer/3-2", "spare knob", "drawer"},
      {"drawer/#103", "Knob", "drawer"}};
  std::vector<std::array<std::string, 3>> found;
  for (const PSInstance& i : doc.instances) found.push_back({i.id, i.name, i.father});
  EXPECT_EQ(found, expected);
}

TEST_F(StepFixturesTest, PlacementsAreComposedAsTheFileStatesThem) {
  const struct {
    const char* file;
    const char* instance;
    std::array<double, 9> rotation;
    std::array<double, 3> translation;
  } cases[] = {
      // Item-defined transformations in inch.
      {"inch.stp", "leg-1", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 2, 0}},
      {"inch.stp", "leg-2", {0, -1, 0, 1, 0, 0, 0, 0, 1}, {1, 20, 0}},
      // From an origin frame at (25.4, 0, 0) mm turned a quarter about z, in the
      // component's millimetres, onto a target frame at (0, 0, 30) inch turned a quarter
      // about x: the origin frame lands on the target frame (its x axis (0, 1, 0) on the
      // target's (1, 0, 0), its z on (0, -1, 0)). Open CASCADE's transfer composes the
      // two the other way round.
      {"inch.stp", "plate", {0, 1, 0, 0, 0, -1, -1, 0, 0}, {0, 0, 31}},
      // A Cartesian transformation operator: axes (0, 1, 0), (-1, 0, 0), (0, 0, 1).
      {"operator.stp", "p1", {0, -1, 0, 1, 0, 0, 0, 0, 1}, {5, 6, 7}},
      // Mapped items of the component's shape in the assembly's.
      {"mapped-items.stp", "c1", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {10, 0, 0}},
      {"mapped-items.stp", "c2", {0, -1, 0, 1, 0, 0, 0, 0, 1}, {20, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.instance);
    const ProductStructure doc = ImportStep(File(c.file));
    const PSInstance* instance = Instance(doc, c.instance);
    ASSERT_NE(instance, nullptr);
    for (std::size_t i = 0; i < 9; ++i)
      EXPECT_NEAR(instance->placement.rotation[i], c.rotation[i], 1e-12) << i;
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(instance->placement.translation[i], c.translation[i], 1e-12) << i;
  }
  const ProductStructure inch = ImportStep(File("inch.stp"));
  EXPECT_EQ(inch.lengthUnit.name, "inch");
  EXPECT_DOUBLE_EQ(inch.lengthUnit.metres, 0.0254);
}

// A fixture with some of its text replaced, or text added before the end of its data.
std::string Edited(const fs::path& file,
                   const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string text = ReadAll(file);
  for (const auto& [from, to] : edits) {
    if (from.empty()) {
      text.insert(text.rfind("ENDSEC;"), to);
      continue;
    }
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// No usage is put at the origin unsaid, and a usage that the file places twice is placed
// by the first of its placements, the other told when it differs.
TEST_F(StepFixturesTest, PlacementsThatCannotBeUsedAreTold) {
  const std::string leg1 = "the assembly usage #62 (id \"leg-1\"): ";
  const std::string atOrigin = "; the component is placed at the origin of its assembly";
  // A second placement of leg-1, by the transformation #104.
  const auto second = [](const char* transformation) {
    return std::string(
               "#100=CARTESIAN_POINT('',(50.0,50.0,50.0));\n"
               "#101=AXIS2_PLACEMENT_3D('',#100,#28,#29);\n"
               "#104=") +
           transformation +
           ";\n"
           "#105=(REPRESENTATION_RELATIONSHIP('','',#36,#21)"
           "REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#104)"
           "SHAPE_REPRESENTATION_RELATIONSHIP());\n"
           "#106=PRODUCT_DEFINITION_SHAPE('Placement','Placement of an item',#62);\n"
           "#107=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#105,#106);\n";
  };
  const struct {
    const char* name;
    const char* file;
    std::vector<std::pair<std::string, std::string>> edits;
    const char* instance;
    std::array<double, 3> translation;
    std::vector<std::string> leftOut;
  } cases[] = {
      {"a placement whose shape is of a product definition, not of its usage",
       "inch.stp",
       {{"#65=PRODUCT_DEFINITION_SHAPE('Placement','Placement of an item',#62)",
         "#65=PRODUCT_DEFINITION_SHAPE('Placement','Placement of an item',#25)"}},
       "leg-1",
       {0, 0, 0},
       {"the placement #66 (CONTEXT_DEPENDENT_SHAPE_REPRESENTATION): its product definition "
        "shape #65 is of #25 (PRODUCT_DEFINITION), no assembly usage; it places nothing",
        leg1 + "the file states no placement of it" + atOrigin}},
      {"a second placement that differs",
       "inch.stp",
       {{"", second("ITEM_DEFINED_TRANSFORMATION('','',#30,#101)")}},
       "leg-1",
       {1, 2, 0},
       {leg1 + "its placement #107 differs from #66, the first in the file, which places it"}},
      {"a second placement that is the same",
       "inch.stp",
       {{"",
         "#106=PRODUCT_DEFINITION_SHAPE('Placement','Placement of an item',#62);\n"
         "#107=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#64,#106);\n"}},
       "leg-1",
       {1, 2, 0},
       {}},
      {"a second placement that cannot be read",
       "inch.stp",
       {{"", second("ITEM_DEFINED_TRANSFORMATION('','',#30,#35)")}},
       "leg-1",
       {1, 2, 0},
       {leg1 + "its placement #107 could not be read; #66 places it"}},
      {"the only placement cannot be read",
       "inch.stp",
       {{"#63=ITEM_DEFINED_TRANSFORMATION('','',#30,#61)",
         "#63=ITEM_DEFINED_TRANSFORMATION('','',#30,#35)"}},
       "leg-1",
       {0, 0, 0},
       {leg1 + "its placement could not be read" + atOrigin}},
      {"mapped items of a shape that is no longer the component's",
       "mapped-items.stp",
       {{"#23=PRODUCT_DEFINITION_SHAPE('','',#22)", "#23=PRODUCT_DEFINITION_SHAPE('','',#53)"}},
       "c1",
       {0, 0, 0},
       {"the assembly usage #52 (id \"c1\"): the file states no placement of it" + atOrigin,
        "the assembly usage #53 (id \"c2\"): the file states no placement of it" + atOrigin}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProductStructure doc = ImportStepText(Edited(kFiles / c.file, c.edits), "edited.stp");
    EXPECT_EQ(doc.leftOut, c.leftOut);
    const PSInstance* instance = Instance(doc, c.instance);
    ASSERT_NE(instance, nullptr);
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(instance->placement.translation[i], c.translation[i], 1e-12) << i;
  }
}

// Directions and locations at the edges of the numbers are read as the file states them:
// a direction of huge or tiny ratios is still that direction; one of no direction (all
// zero), or a placement whose numbers pass the largest one once composed, cannot be
// read and is told, never taken for another.
TEST_F(StepFixturesTest, ExtremePlacementsAreReadAsStatedOrTold) {
  using Edits = std::vector<std::pair<std::string, std::string>>;
  const std::array<double, 9> quarter{0, -1, 0, 1, 0, 0, 0, 0, 1}, none{1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::string leg1 = "the assembly usage #62 (id \"leg-1\"): ";
  const std::string leg2 = "the assembly usage #71 (id \"leg-2\"): ";
  const std::string unread =
      "its placement could not be read; the component is placed at the origin of its assembly";
  const struct {
    const char* name;
    Edits edits;
    const char* instance;
    std::array<double, 9> rotation;
    std::array<double, 3> translation;
    std::vector<std::string> leftOut;
  } cases[] = {
      {"huge ratios",
       {{"#68=DIRECTION('',(0.0,0.0,1.0))", "#68=DIRECTION('',(0.0,0.0,1.0E200))"},
        {"#69=DIRECTION('',(0.0,1.0,0.0))", "#69=DIRECTION('',(0.0,1.0E300,1.0E300))"}},
       "leg-2",
       quarter,
       {1, 20, 0},
       {}},
      {"tiny ratios",
       {{"#68=DIRECTION('',(0.0,0.0,1.0))", "#68=DIRECTION('',(0.0,0.0,1.0E-300))"},
        {"#69=DIRECTION('',(0.0,1.0,0.0))", "#69=DIRECTION('',(0.0,4.9E-324,0.0))"}},
       "leg-2",
       quarter,
       {1, 20, 0},
       {}},
      {"a reference direction of no direction",
       {{"#69=DIRECTION('',(0.0,1.0,0.0))", "#69=DIRECTION('',(0.0,0.0,0.0))"}},
       "leg-2",
       none,
       {0, 0, 0},
       {leg2 + unread}},
      {"an axis of no direction",
       {{"#68=DIRECTION('',(0.0,0.0,1.0))", "#68=DIRECTION('',(0.0,0.0,0.0))"}},
       "leg-2",
       none,
       {0, 0, 0},
       {leg2 + unread}},
      {"locations that pass the largest number once composed",
       {{"#58=CARTESIAN_POINT('',(1.0,2.0,0.0))", "#58=CARTESIAN_POINT('',(1.0E308,2.0,0.0))"},
        {"#27=CARTESIAN_POINT('',(0.0,0.0,0.0))", "#27=CARTESIAN_POINT('',(-1.0E308,0.0,0.0))"}},
       "leg-1",
       none,
       {0, 0, 0},
       {leg1 + unread}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProductStructure doc = ImportStepText(Edited(kFiles / "inch.stp", c.edits), "edited.stp");
    EXPECT_EQ(doc.leftOut, c.leftOut);
    const PSInstance* instance = Instance(doc, c.instance);
    ASSERT_NE(instance, nullptr);
    for (std::size_t i = 0; i < 9; ++i)
      EXPECT_NEAR(instance->placement.rotation[i], c.rotation[i], 1e-12) << i;
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(instance->placement.translation[i], c.translation[i], 1e-12) << i;
  }
}

// A part whose shape is in another file (a DOCUMENT_FILE that an applied document
// reference assigns to its definition, or that the definition names itself) is told:
// which file, by which entity, that only view reads it, and whether it is there beside
// the file that names it. Its representation names that file as its geometry, so that
// view meshes it from there; a part with a shape of its own keeps its own, and a second
// file of a part is not read.
TEST_F(StepFixturesTest, ShapesInOtherFilesAreTold) {
  const std::string wheel = "product \"wheel\" (\"Wheel\"), #22: ";
  const std::string axle =
      "product \"axle\" (\"Axle\"), #43: its shape is in another file, \"parts/axle.stp\" "
      "(DOCUMENT_FILE #42), which only view reads; no such file is there";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<std::string> leftOut;
    std::map<std::string, std::string> geometry;  // of each representation
  } cases[] = {
      {"as written",
       {},
       {wheel + "its shape is in another file, \"wheel.stp\" (DOCUMENT_FILE #31), which "
                "only view reads; the file is there",
        axle},
       {{"axle/shape", "parts/axle.stp"}, {"wheel/shape", "wheel.stp"}}},
      {"a name instead of an id",
       {{"DOCUMENT_FILE('wheel.stp','',", "DOCUMENT_FILE('','wheel.stp',"}},
       {wheel + "its shape is in another file, \"wheel.stp\" (DOCUMENT_FILE #31), which "
                "only view reads; the file is there",
        axle},
       {{"axle/shape", "parts/axle.stp"}, {"wheel/shape", "wheel.stp"}}},
      {"a part with a shape of its own",
       {{"#28=SHAPE_REPRESENTATION('',(#27),#17)", "#28=SHAPE_REPRESENTATION('',(#27,#39),#17)"},
        {"",
         "#37=VECTOR('',#11,10.);\n#38=LINE('',#9,#37);\n"
         "#39=GEOMETRIC_CURVE_SET('edge',(#38));\n"}},
       {wheel + "it names another file, \"wheel.stp\" (DOCUMENT_FILE #31), which is not "
                "read; the file is there",
        axle},
       {{"axle/shape", "parts/axle.stp"}, {"wheel/shape", ""}}},
      {"a second file",
       {{"",
         "#33=DOCUMENT_FILE('spare.stp','',$,#30,'',$);\n"
         "#34=APPLIED_DOCUMENT_REFERENCE(#33,'',(#22));\n"}},
       {wheel + "its shape is in another file, \"wheel.stp\" (DOCUMENT_FILE #31), which "
                "only view reads; the file is there",
        wheel + "its shape is in another file, \"spare.stp\" (DOCUMENT_FILE #33), which "
                "is not read; no such file is there",
        axle},
       {{"axle/shape", "parts/axle.stp"}, {"wheel/shape", "wheel.stp"}}},
      {"a document that is no file",
       {{"#31=DOCUMENT_FILE('wheel.stp','',$,#30,'',$)", "#31=DOCUMENT('wheel.stp','',$,#30)"}},
       {axle},
       {{"axle/shape", "parts/axle.stp"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Named as a file of the fixtures' folder, where the other files are looked for.
    const ProductStructure doc = ImportStepText(Edited(kFiles / "external-geometry.stp", c.edits),
                                                (kFiles / "edited.stp").string());
    EXPECT_EQ(doc.leftOut, c.leftOut);
    EXPECT_EQ(doc.instances.size(), 2u);
    std::map<std::string, std::string> geometry;
    for (const PSRepReference& rep : doc.repReferences) geometry[rep.id] = rep.geometry;
    EXPECT_EQ(geometry, c.geometry);
  }
}

// Lengths in a unit of no known size cannot be converted, and taken as another unit would
// be wrong by its factor: the file is refused, naming the unit.
TEST_F(StepFixturesTest, ALengthUnitWithoutASizeIsRefused) {
  const std::string inch =
      "the length unit #16 (\"INCH\"), of the representation context #20, has no size that can "
      "be read (a conversion factor above 0, in a length unit); placements in it cannot be "
      "converted";
  const struct {
    const char* name;
    std::pair<std::string, std::string> edit;
    std::string message;
  } cases[] = {
      {"a factor below 0", {"LENGTH_MEASURE(25.4),#13)", "LENGTH_MEASURE(-25.4),#13)"}, inch},
      {"a factor of 0", {"LENGTH_MEASURE(25.4),#13)", "LENGTH_MEASURE(0.),#13)"}, inch},
      {"a factor in radians", {"LENGTH_MEASURE(25.4),#13)", "LENGTH_MEASURE(25.4),#17)"}, inch},
      {"an SI length unit of grams",
       {"#51=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))",
        "#51=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.GRAM.))"},
       "the length unit #51, of the representation context #55, has no size that can be read (a "
       "conversion factor above 0, in a length unit); placements in it cannot be converted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string what = "no error";
    try {
      ImportStepText(Edited(kFiles / "inch.stp", {c.edit}), "edited.stp");
    } catch (const ProductStructureError& e) {
      what = e.what();
    }
    EXPECT_EQ(what, "edited.stp: " + c.message);
  }
}

TEST_F(StepFixturesTest, UsagesOfAnotherFilesProductsAreLeftOutAndListed) {
  // AP242 usages of product definitions of another file, one of each kind of reference; the
  // placement of one and the shape of the other refer to them too.
  const ProductStructure doc = ImportStep(File("other-file.stp"));
  std::vector<std::string> instances;
  for (const PSInstance& i : doc.instances) instances.push_back(i.id);
  EXPECT_EQ(instances, (std::vector<std::string>{"leg-1", "leg-2", "plate"}));
  EXPECT_EQ(doc.references.size(), 3u);
  EXPECT_EQ(doc.leftOut,
            (std::vector<std::string>{
                "the assembly usage #102 (id \"9\"): it uses the product \"caster\" of another "
                "file (\"other.stp\", PRODUCT_DEFINITION_REFERENCE #101), which is not read; the "
                "usage is left out",
                "the assembly usage #106 (id \"10\"): it uses the product \"wheel\" of another "
                "file (\"other.stp\", PRODUCT_DEFINITION_REFERENCE_WITH_LOCAL_REPRESENTATION "
                "#105), which is not read; the usage is left out"}));
}

TEST_F(StepFixturesTest, AFreeProductIsLeftOutAndListed) {
  const ProductStructure doc = ImportStep(File("free-product.stp"));
  std::set<std::string> references;
  for (const PSReference& r : doc.references) references.insert(r.id);
  EXPECT_EQ(references, (std::set<std::string>{"cart", "wheel"}));
  EXPECT_EQ(doc.leftOut, std::vector<std::string>{
                             "product \"AMS 5613\" (\"Greek Ascoloy\"), #37: no assembly uses it"});
}

}  // namespace
