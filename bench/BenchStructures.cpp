#include "BenchStructures.h"

ProductStructure BenchStructures::Wide(int n) {
  ProductStructure structure;
  structure.root = "root";
  structure.references.push_back({{"root", "", "Root", {}}});
  const int leaves = n / 10 > 0 ? n / 10 : 1;
  for (int i = 0; i < leaves; ++i) {
    PSReference leaf;
    leaf.id = "leaf" + std::to_string(i);
    leaf.attributes["PLM_ExternalID"].text = "P-" + std::to_string(i);
    leaf.attributes["V_usage"].text = "3DPart";
    structure.references.push_back(leaf);
  }
  for (int i = 0; i < n; ++i) {
    PSInstance instance;
    instance.id = "i" + std::to_string(i);
    instance.father = "root";
    instance.reference = "leaf" + std::to_string(i % leaves);
    instance.placement.translation = {{double(i), 0.5 * i, 1.0}};
    structure.instances.push_back(instance);
  }
  return structure;
}

ProductStructure BenchStructures::Attributes(int n) {
  ProductStructure structure;
  structure.root = "r";
  PSReference& reference = structure.references.emplace_back();
  reference.id = "r";
  reference.name = "R";
  for (int i = 0; i < n; ++i) {
    PSValue& value = reference.attributes["A" + std::to_string(i)];
    value.kind = PSValue::Kind::Integer;
    value.integer = i;
  }
  return structure;
}

void BenchStructures::PerItem(benchmark::State& state, const std::string& item) {
  state.counters[item + "s"] = static_cast<double>(state.range(0));
  state.counters["time_per_" + item] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
