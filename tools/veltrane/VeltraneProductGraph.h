// VeltraneProductGraph: the reference graph below a root, as the adapters give it: the
// distinct references below the root (GetAllChildrenReferences), and for each reference
// the references its direct instances instantiate, with how often; from which it
// counts the instances of each reference and its occurrences in the expanded tree.
//
// Holds one reference on each node's object. Not thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "KORBaseUnknown_var.h"

class VeltraneProductGraph {
 public:
  struct Node {
    KORBaseUnknown_var reference;
    std::string id;
    std::string name;
    // The references instantiated directly under this one, in the order of their
    // first instance, with the number of instances.
    std::vector<std::pair<std::string, int>> uses;
    // The instances of this reference (GetAllInstances), anywhere in the session.
    int instances = 0;
    // The occurrences of this reference in the expanded tree below the root (the root
    // has one), saturating at the largest value.
    std::uint64_t occurrences = 0;
  };

  // Throws VeltraneError (failure) when an adapter fails to answer.
  explicit VeltraneProductGraph(KORBaseUnknown* root);

  // The root first, then the references below it ordered by id (PSIdOrder).
  const std::vector<Node>& Nodes() const noexcept { return _nodes; }

 private:
  std::vector<Node> _nodes;
  std::map<std::string, std::size_t> _index;
};
