// StepNaming: what the two STEP builders (the reading from the parsed entities and the
// one from the XCAF document) name alike in the document they write: the ids given, each
// once; the name of the root added above several top products, after the file; a
// product's or usage's own STEP id, kept as an attribute. One object per document, used
// on one thread.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "ProductStructure.h"

class StepNaming {
 public:
  // Makes room for count ids, so that taking them does not grow the set again and again.
  void Reserve(std::size_t count) { _taken.reserve(count); }
  // Takes id for the document when nothing has it yet; whether it did.
  bool Claim(const std::string& id) { return _taken.insert(id).second; }
  bool Taken(const std::string& id) const { return _taken.count(id) != 0; }
  // wanted when it is free, otherwise the first free one of wanted-2, wanted-3, ...;
  // taken. The numbers already given for wanted are not tried again, so that n objects
  // wanting one id cost n steps, not n^2 / 2.
  std::string Unused(const std::string& wanted);

  // The name of the root added above several top products: the file's name without its
  // folder and its last extension ("as1" for "data/as1.stp"; ".stp" stays ".stp").
  static std::string FileStem(const std::string& path);
  // Keeps stepId, the id that the file gives a product or a usage, as the object's
  // PLM_ExternalID string attribute; an empty one is not kept.
  static void KeepStepId(PSObject& object, const std::string& stepId);

 private:
  std::unordered_set<std::string> _taken;
  std::unordered_map<std::string, unsigned long long> _next;  // of Unused, per wanted id
};
