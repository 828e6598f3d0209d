// Our own STEP scanner and the structure rules (ImportStep, as veltrane reads a file), on
// generated files of one shape each, at two sizes ten times apart: the time per byte of
// the two should be the same (the reading is linear in the file), and the heap should
// follow what the structure holds (the document), not the file. Each reports:
// - bytes_per_second, and ns_per_byte;
// - MB: the file; document_MB: the heap that the document holds; peak_MB: the most heap
//   held at once while reading it; peak_per_document: their ratio.
//
// The shapes:
// - Assembly: an assembly of n usages of one part, as Open CASCADE's writer orders the
//   instances (what refers to an instance comes before it).
// - BottomUp: the same with every point and placement before what refers to it, as many
//   exporters write (the scan reads them again from their part of the file).
// - Geometry: n/100 parts of 100 faces of geometry each, one usage of each: a file that
//   is mostly geometry, which the scan skips.
// - SparseNumbers: the geometry file with its entity numbers spread over 1 to 2^31 - 1.
// - LongList: one part whose shape lists n axis placements.
// - Unplaced: n usages that the file places nowhere (n notes).
// - Strings: n products whose names are long and encoded (\X2\...\X0\).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "HeapCount.h"
#include "StepImport.h"

namespace {

namespace fs = std::filesystem;

const char kHeader[] =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('bench'),'2;1');\n"
    "FILE_NAME('bench.stp','2026-01-01T00:00:00',(''),(''),'','','');\n"
    "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n";
const char kEnd[] = "ENDSEC;\nEND-ISO-10303-21;\n";

// Numbers the instances of a file: by default in order from 1.
class Numbers {
 public:
  explicit Numbers(std::vector<std::int64_t> spread = {}) : _spread(std::move(spread)) {}
  std::string operator()(std::int64_t n) const {
    return "#" + std::to_string(_spread.empty() ? n : _spread[static_cast<std::size_t>(n)]);
  }

 private:
  std::vector<std::int64_t> _spread;
};

// The contexts and the top assembly (#10..#16), and a part (#20..#26) with a shape whose
// origin is #19; instances of the caller's from #100.
void Common(std::ostringstream& out, const Numbers& id) {
  out << id(1) << "=APPLICATION_CONTEXT('automotive design');\n"
      << id(2) << "=PRODUCT_CONTEXT(''," << id(1) << ",'mechanical');\n"
      << id(3) << "=PRODUCT_DEFINITION_CONTEXT('part definition'," << id(1) << ",'design');\n"
      << id(4) << "=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
      << id(5) << "=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNIT_ASSIGNED_CONTEXT((" << id(4)
      << "))REPRESENTATION_CONTEXT('',''));\n"
      << id(6) << "=CARTESIAN_POINT('',(0.,0.,0.));\n"
      << id(7) << "=DIRECTION('',(0.,0.,1.));\n"
      << id(8) << "=DIRECTION('',(1.,0.,0.));\n"
      << id(9) << "=AXIS2_PLACEMENT_3D(''," << id(6) << "," << id(7) << "," << id(8) << ");\n";
}

// A product with its definition and shape, numbered from base; items are its shape's.
void Product(std::ostringstream& out, const Numbers& id, std::int64_t base, const std::string& name,
             const std::string& items) {
  out << id(base) << "=PRODUCT('" << name << "','" << name << "','',"
      << "(" << id(2) << "));\n"
      << id(base + 1) << "=PRODUCT_DEFINITION_FORMATION('',''," << id(base) << ");\n"
      << id(base + 2) << "=PRODUCT_DEFINITION('design',''," << id(base + 1) << "," << id(3)
      << ");\n"
      << id(base + 3) << "=PRODUCT_DEFINITION_SHAPE('',"
      << "''," << id(base + 2) << ");\n"
      << id(base + 4) << "=SHAPE_REPRESENTATION('',(" << items << ")," << id(5) << ");\n"
      << id(base + 5) << "=SHAPE_DEFINITION_REPRESENTATION(" << id(base + 3) << "," << id(base + 4)
      << ");\n";
}

// A usage of the part (#22) in the top (#12), numbered from n, placed at x; the placement's
// point and axis placement before the rest (bottomUp) or after it.
void Usage(std::ostringstream& out, const Numbers& id, std::int64_t n, int u, bool bottomUp) {
  std::ostringstream point;
  point << id(n) << "=CARTESIAN_POINT('',(" << u << ".5,-" << u % 97 << ".25,1.E-03));\n"
        << id(n + 1) << "=AXIS2_PLACEMENT_3D(''," << id(n) << "," << id(7) << "," << id(8)
        << ");\n";
  if (bottomUp) out << point.str();
  out << id(n + 2) << "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('" << u + 1 << "','part_" << u + 1 << "','',"
      << id(12) << "," << id(22) << ",$);\n"
      << id(n + 5) << "=PRODUCT_DEFINITION_SHAPE('',"
      << "''," << id(n + 2) << ");\n"
      << id(n + 6) << "=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(" << id(n + 4) << "," << id(n + 5)
      << ");\n"
      << id(n + 4) << "=(REPRESENTATION_RELATIONSHIP('',"
      << "''," << id(24) << "," << id(14) << ")REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION("
      << id(n + 3) << ")SHAPE_REPRESENTATION_RELATIONSHIP());\n"
      << id(n + 3) << "=ITEM_DEFINED_TRANSFORMATION('',"
      << "''," << id(9) << "," << id(n + 1) << ");\n";
  if (!bottomUp) out << point.str();
}

std::string Assembly(int n, bool bottomUp) {
  std::ostringstream out;
  out << kHeader;
  const Numbers id;
  Common(out, id);
  Product(out, id, 10, "top", id(9));
  Product(out, id, 20, "part", id(9));
  for (int u = 0; u < n; ++u) Usage(out, id, 100 + 10 * u, u, bottomUp);
  out << kEnd;
  return out.str();
}

// One face of geometry (40 instances), numbered from n: a plane bounded by four edges.
void Face(std::ostringstream& out, const Numbers& id, std::int64_t n, int f) {
  const double x = 0.1 * f, y = 0.03 * f;
  for (int k = 0; k < 4; ++k)
    out << id(n + k) << "=CARTESIAN_POINT('',(" << x + k << "," << y - k << ",12.3456789012345));\n"
        << id(n + 4 + k) << "=VERTEX_POINT(''," << id(n + k) << ");\n"
        << id(n + 8 + k) << "=DIRECTION('',(0.707106781186548,-0.707106781186548,0.));\n"
        << id(n + 12 + k) << "=VECTOR(''," << id(n + 8 + k) << ",1.);\n"
        << id(n + 16 + k) << "=LINE(''," << id(n + k) << "," << id(n + 12 + k) << ");\n"
        << id(n + 20 + k) << "=EDGE_CURVE(''," << id(n + 4 + k) << "," << id(n + 4 + (k + 1) % 4)
        << "," << id(n + 16 + k) << ",.T.);\n"
        << id(n + 24 + k) << "=ORIENTED_EDGE('',*,*," << id(n + 20 + k) << ",.T.);\n";
  out << id(n + 28) << "=EDGE_LOOP('',"
      << "(" << id(n + 24) << "," << id(n + 25) << "," << id(n + 26) << "," << id(n + 27) << "));\n"
      << id(n + 29) << "=FACE_OUTER_BOUND(''," << id(n + 28) << ",.T.);\n"
      << id(n + 30) << "=CARTESIAN_POINT('',(" << x << "," << y << ",0.));\n"
      << id(n + 31) << "=DIRECTION('',(0.,0.,1.));\n"
      << id(n + 32) << "=DIRECTION('',(1.,0.,0.));\n"
      << id(n + 33) << "=AXIS2_PLACEMENT_3D(''," << id(n + 30) << "," << id(n + 31) << ","
      << id(n + 32) << ");\n"
      << id(n + 34) << "=PLANE(''," << id(n + 33) << ");\n"
      << id(n + 35) << "=ADVANCED_FACE('',"
      << "(" << id(n + 29) << ")," << id(n + 34) << ",.T.);\n";
}

// n faces in parts of 100 faces, one usage of each part.
std::string Geometry(int n, const Numbers& id) {
  std::ostringstream out;
  out << kHeader;
  Common(out, id);
  const int parts = std::max(1, n / 100);
  std::string usages;
  for (int p = 0; p < parts; ++p) {
    const std::int64_t base = 100 + static_cast<std::int64_t>(p) * 4100;
    std::string faces;
    for (int f = 0; f < 100; ++f) {
      Face(out, id, base + 100 + 40 * f, f);
      faces += (f ? "," : "") + id(base + 100 + 40 * f + 35);
    }
    out << id(base + 10) << "=CLOSED_SHELL('',"
        << "(" << faces << "));\n"
        << id(base + 11) << "=MANIFOLD_SOLID_BREP(''," << id(base + 10) << ");\n";
    Product(out, id, base + 20, "part-" + std::to_string(p), id(9) + "," + id(base + 11));
    out << id(base + 30) << "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('" << p << "','',"
        << "''," << id(12) << "," << id(base + 22) << ",$);\n";
  }
  Product(out, id, 10, "top", id(9));
  out << kEnd;
  return out.str();
}

std::string SparseGeometry(int n) {
  // Every number the file could use, spread at random over 1 .. 2^31 - 1.
  const std::size_t count = 200 + static_cast<std::size_t>(std::max(1, n / 100)) * 4100;
  std::mt19937_64 random(12345);
  std::vector<std::int64_t> spread(2 * count);
  std::uniform_int_distribution<std::int64_t> any(1, 0x7FFFFFFF);
  for (std::int64_t& number : spread) number = any(random);
  std::sort(spread.begin(), spread.end());
  spread.erase(std::unique(spread.begin(), spread.end()), spread.end());
  std::shuffle(spread.begin(), spread.end(), random);
  spread.resize(count);
  return Geometry(n, Numbers(std::move(spread)));
}

std::string LongList(int n) {
  std::ostringstream out;
  out << kHeader;
  const Numbers id;
  Common(out, id);
  std::string items = id(9);
  for (int i = 0; i < n; ++i) {
    const std::int64_t base = 100 + 2 * static_cast<std::int64_t>(i);
    out << id(base) << "=CARTESIAN_POINT('',(" << i << ".,0.,0.));\n"
        << id(base + 1) << "=AXIS2_PLACEMENT_3D(''," << id(base) << "," << id(7) << "," << id(8)
        << ");\n";
    items += "," + id(base + 1);
  }
  Product(out, id, 10, "part", items);
  out << kEnd;
  return out.str();
}

std::string Unplaced(int n) {
  std::ostringstream out;
  out << kHeader;
  const Numbers id;
  Common(out, id);
  Product(out, id, 10, "top", id(9));
  Product(out, id, 20, "part", id(9));
  for (int u = 0; u < n; ++u)
    out << id(100 + u) << "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('" << u << "','',"
        << "''," << id(12) << "," << id(22) << ",$);\n";
  out << kEnd;
  return out.str();
}

std::string Strings(int n) {
  std::ostringstream out;
  out << kHeader;
  const Numbers id;
  Common(out, id);
  Product(out, id, 10, "top", id(9));
  std::string name;
  for (int i = 0; i < 20; ++i) name += "Gr\\X2\\00FC00DF\\X0\\e it''s ";
  for (int p = 0; p < n; ++p) {
    const std::int64_t base = 100 + 10 * static_cast<std::int64_t>(p);
    Product(out, id, base, name + std::to_string(p), id(9));
    out << id(base + 6) << "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('" << p << "','',"
        << "''," << id(12) << "," << id(base + 2) << ",$);\n";
  }
  out << kEnd;
  return out.str();
}

// Reads the file of text as veltrane does, and reports the counters above.
void Read(benchmark::State& state, const std::string& text) {
  const fs::path file = fs::temp_directory_path() / "veltrane-step-scan-bench.stp";
  std::ofstream(file, std::ios::binary) << text;
  std::int64_t document = 0, peak = 0;
  for (auto _ : state) {
    const HeapCount before = HeapCount::Now();
    HeapCount::StartPeak();
    const ProductStructure structure = ImportStep(file.string());
    document = (HeapCount::Now() - before).bytes;
    peak = HeapCount::Peak() - before.bytes;
    benchmark::DoNotOptimize(structure.instances.size());
  }
  fs::remove(file);
  const double bytes = static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.counters["ns_per_byte"] = benchmark::Counter(
      bytes * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["MB"] = bytes / 1e6;
  state.counters["document_MB"] = static_cast<double>(document) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_document"] =
      document > 0 ? static_cast<double>(peak) / static_cast<double>(document) : 0;
}

// The shapes, each with its generator and its two sizes.
struct Shape {
  const char* name;
  std::string (*text)(int n);
  int size;  // and ten times it
};
const Shape kShapes[] = {
    {"Assembly", [](int n) { return Assembly(n, false); }, 20000},
    {"BottomUp", [](int n) { return Assembly(n, true); }, 20000},
    {"Geometry", [](int n) { return Geometry(n, Numbers()); }, 10000},
    {"SparseNumbers", SparseGeometry, 10000},
    {"LongList", LongList, 100000},
    {"Unplaced", Unplaced, 100000},
    {"Strings", Strings, 2000},
};

}  // namespace

int main(int argc, char** argv) {
  for (const Shape& shape : kShapes)
    for (int n : {shape.size, 10 * shape.size})
      benchmark::RegisterBenchmark(
          (std::string(shape.name) + "/" + std::to_string(n)).c_str(),
          [&shape, n](benchmark::State& state) { Read(state, shape.text(n)); })
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
