// The STEP structure read as veltrane reads it (ImportStepText: our own scanner and the
// rules that make the document) on generated files of one shape each, at two sizes ten
// times apart: a step that grows faster than the file shows as a time per usage that
// grows with it.
//
// - Placed/N: one assembly of N usages of one part, each placed by its own
//   context-dependent shape representation (the common shape, for comparison).
// - SameUsageIds/N: the same, every usage with the same id, so that each needs an id made
//   unique ("cart/1-2", "cart/1-3", ...).
// - MappedItems/N: N usages placed by the N mapped items of the part's shape that one
//   shape of the assembly holds.
// - Unplaced/N: N usages that the file places nowhere, each told in a note.
// - Chain/N: N products each using the next: a structure N deep.
// - ExternalFiles/N: N parts, each with its shape in another file that a document
//   reference names.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <string>

#include "StepImport.h"
#include "StepMessageCapture.h"

namespace {

// The file's header and an assembly "cart" (#7, its shape #18) with a part "wheel" (#22,
// its shape #28 with the frame #27); entities of the shape start at #1000.
const char* const kHead =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('generated'),'2;1');\n"
    "FILE_NAME('bench.stp','2026-01-01T00:00:00',(''),(''),'','','');\n"
    "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
    "#1=APPLICATION_CONTEXT('automotive design');\n"
    "#2=APPLICATION_PROTOCOL_DEFINITION('international standard','automotive_design',2000,#1);\n"
    "#3=PRODUCT_CONTEXT('',#1,'mechanical');\n"
    "#4=PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');\n"
    "#5=PRODUCT('cart','Cart','',(#3));\n#6=PRODUCT_DEFINITION_FORMATION('','',#5);\n"
    "#7=PRODUCT_DEFINITION('design','',#6,#4);\n#8=PRODUCT_DEFINITION_SHAPE('','',#7);\n"
    "#9=CARTESIAN_POINT('',(0.0,0.0,0.0));\n#10=DIRECTION('',(0.0,0.0,1.0));\n"
    "#11=DIRECTION('',(1.0,0.0,0.0));\n#12=AXIS2_PLACEMENT_3D('',#9,#10,#11);\n"
    "#13=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
    "#14=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));\n"
    "#15=(NAMED_UNIT(*)SI_UNIT($,.STERADIAN.)SOLID_ANGLE_UNIT());\n"
    "#16=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#13,'distance_accuracy_value','');\n"
    "#17=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#16))"
    "GLOBAL_UNIT_ASSIGNED_CONTEXT((#13,#14,#15))REPRESENTATION_CONTEXT('',''));\n"
    "#18=SHAPE_REPRESENTATION('',(#12),#17);\n#19=SHAPE_DEFINITION_REPRESENTATION(#8,#18);\n"
    "#20=PRODUCT('wheel','Wheel','',(#3));\n#21=PRODUCT_DEFINITION_FORMATION('','',#20);\n"
    "#22=PRODUCT_DEFINITION('design','',#21,#4);\n#23=PRODUCT_DEFINITION_SHAPE('','',#22);\n"
    "#27=AXIS2_PLACEMENT_3D('',#9,#10,#11);\n#28=SHAPE_REPRESENTATION('',(#27),#17);\n"
    "#29=SHAPE_DEFINITION_REPRESENTATION(#23,#28);\n#30=DOCUMENT_TYPE('');\n";

// Writes "#<number>=<text>;" and moves number on.
class Entities {
 public:
  std::string& Text() { return _text; }
  int Add(const std::string& text) {
    _text += "#" + std::to_string(_next) + "=" + text + ";\n";
    return _next++;
  }
  static std::string Ref(int number) { return "#" + std::to_string(number); }

 private:
  std::string _text = kHead;
  int _next = 1000;
};

// A usage of the wheel in the cart at (k, 0, 0), placed by a context-dependent shape
// representation.
void PlacedUsage(Entities& e, int k, const std::string& id) {
  const int point = e.Add("CARTESIAN_POINT('',(" + std::to_string(k) + ".0,0.0,0.0))");
  const int frame = e.Add("AXIS2_PLACEMENT_3D(''," + Entities::Ref(point) + ",#10,#11)");
  const int usage = e.Add("NEXT_ASSEMBLY_USAGE_OCCURRENCE('" + id + "','','',#7,#22,$)");
  const int moved = e.Add("ITEM_DEFINED_TRANSFORMATION('','',#27," + Entities::Ref(frame) + ")");
  const int link = e.Add(
      "(REPRESENTATION_RELATIONSHIP('','',#28,#18)REPRESENTATION_RELATIONSHIP_WITH_"
      "TRANSFORMATION(" +
      Entities::Ref(moved) + ")SHAPE_REPRESENTATION_RELATIONSHIP())");
  const int shape = e.Add("PRODUCT_DEFINITION_SHAPE('','',#" + std::to_string(usage) + ")");
  e.Add("CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(" + Entities::Ref(link) + "," +
        Entities::Ref(shape) + ")");
}

std::string Placed(int n, bool sameIds) {
  Entities e;
  for (int k = 0; k < n; ++k) PlacedUsage(e, k, sameIds ? "1" : "u" + std::to_string(k));
  return e.Text();
}

std::string MappedItems(int n) {
  Entities e;
  const int map = e.Add("REPRESENTATION_MAP(#27,#28)");
  std::string items;
  for (int k = 0; k < n; ++k) {
    const int point = e.Add("CARTESIAN_POINT('',(" + std::to_string(k) + ".0,0.0,0.0))");
    const int frame = e.Add("AXIS2_PLACEMENT_3D(''," + Entities::Ref(point) + ",#10,#11)");
    const int item =
        e.Add("MAPPED_ITEM(''," + Entities::Ref(map) + "," + Entities::Ref(frame) + ")");
    items += (k ? "," : "") + Entities::Ref(item);
    e.Add("NEXT_ASSEMBLY_USAGE_OCCURRENCE('u" + std::to_string(k) + "','','',#7,#22,$)");
  }
  const int holder = e.Add("SHAPE_REPRESENTATION('',(" + items + "),#17)");
  e.Add("SHAPE_REPRESENTATION_RELATIONSHIP('','',#18," + Entities::Ref(holder) + ")");
  return e.Text();
}

std::string Unplaced(int n) {
  Entities e;
  for (int k = 0; k < n; ++k)
    e.Add("NEXT_ASSEMBLY_USAGE_OCCURRENCE('u" + std::to_string(k) + "','','',#7,#22,$)");
  return e.Text();
}

// A product of its own for each k, used by the product before it (the cart first).
int Product(Entities& e, const std::string& id) {
  const int product = e.Add("PRODUCT('" + id + "','','',(#3))");
  const int formation = e.Add("PRODUCT_DEFINITION_FORMATION('',''," + Entities::Ref(product) + ")");
  return e.Add("PRODUCT_DEFINITION('design',''," + Entities::Ref(formation) + ",#4)");
}

std::string Chain(int n) {
  Entities e;
  int father = 7;
  for (int k = 0; k < n; ++k) {
    const int definition = Product(e, "p" + std::to_string(k));
    e.Add("NEXT_ASSEMBLY_USAGE_OCCURRENCE('c" + std::to_string(k) + "','',''," +
          Entities::Ref(father) + "," + Entities::Ref(definition) + ",$)");
    father = definition;
  }
  return e.Text();
}

std::string ExternalFiles(int n) {
  Entities e;
  for (int k = 0; k < n; ++k) {
    const int definition = Product(e, "p" + std::to_string(k));
    const int file = e.Add("DOCUMENT_FILE('parts/p" + std::to_string(k) + ".stp','',$,#30,'',$)");
    e.Add("APPLIED_DOCUMENT_REFERENCE(" + Entities::Ref(file) + ",'',(" +
          Entities::Ref(definition) + "))");
    e.Add("NEXT_ASSEMBLY_USAGE_OCCURRENCE('u" + std::to_string(k) + "','','',#7," +
          Entities::Ref(definition) + ",$)");
  }
  return e.Text();
}

std::string Finished(std::string text) { return text + "ENDSEC;\nEND-ISO-10303-21;\n"; }

void Read(benchmark::State& state, const std::function<std::string(int)>& shape) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = Finished(shape(n));
  for (auto _ : state) {
    const ProductStructure read = ImportStepText(text, "bench.stp");
    benchmark::DoNotOptimize(read.instances.data());
    if (read.instances.size() != static_cast<std::size_t>(n)) {
      state.SkipWithError("not one instance per usage");
      break;
    }
  }
  state.counters["usages"] = n;
  state.counters["time_per_usage"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

}  // namespace

BENCHMARK_CAPTURE(Read, Placed, [](int n) { return Placed(n, false); })
    ->Name("Placed")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, SameUsageIds, [](int n) { return Placed(n, true); })
    ->Name("SameUsageIds")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, MappedItems, MappedItems)
    ->Name("MappedItems")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Unplaced, Unplaced)
    ->Name("Unplaced")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Chain, Chain)
    ->Name("Chain")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, ExternalFiles, ExternalFiles)
    ->Name("ExternalFiles")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Open CASCADE's console messages would fill the report.
  StepMessageCapture::Instance();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
