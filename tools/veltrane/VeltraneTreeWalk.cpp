#include "VeltraneTreeWalk.h"

#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneNavigator.h"

namespace {

struct Level {
  VeltraneNavigator::Objects children;
  std::size_t next = 0;
  std::size_t depth = 0;           // of the occurrence whose children these are
  KORMathTransformation absolute;  // of that occurrence
};

class Walker {
 public:
  Walker(VeltraneTreeWalk::Visitor& visitor, std::size_t depth)
      : _visitor(visitor), _depth(depth) {}

  void Run(KORBaseUnknown* top, const VeltraneOccurrence::Instances& instances) {
    for (const KORBaseUnknown_var& instance : instances)
      _path.push_back(VeltraneFormat::Id(instance));
    _prefix = _path.size();
    KORBaseUnknown_var reference = top;
    Level start;
    if (!instances.empty()) {
      KORBaseUnknown* last = instances.back();
      reference = VeltraneNavigator::ReferenceOf(last);
      const KORMathTransformation position = VeltraneNavigator::PositionOf(last);
      start.absolute = VeltraneOccurrence::Absolute(instances);
      _visitor.Instance(_path, 0, last, reference, position, start.absolute);
    }
    Walk(reference, std::move(start));
  }

 private:
  std::size_t Below() const { return _path.size() - _prefix; }

  void Walk(KORBaseUnknown* top, Level start) {
    Representations(top, start);
    if (_depth > 0) ChildrenOf(top, start);
    std::vector<Level> stack;
    stack.push_back(std::move(start));
    while (!stack.empty()) {
      Level& level = stack.back();
      if (level.next == level.children.size()) {
        stack.pop_back();
        if (_path.size() > _prefix) _path.pop_back();
        continue;
      }
      const KORBaseUnknown_var instance = level.children[level.next++];
      const KORBaseUnknown_var reference = VeltraneNavigator::ReferenceOf(instance);
      const KORMathTransformation position = VeltraneNavigator::PositionOf(instance);

      Level below;
      below.depth = level.depth + 1;
      below.absolute = level.absolute * position;
      _path.push_back(VeltraneFormat::Id(instance));
      _visitor.Instance(_path, Below(), instance, reference, position, below.absolute);
      Representations(reference, below);
      if (below.depth < _depth) ChildrenOf(reference, below);
      stack.push_back(std::move(below));  // level is not used past this point
    }
  }

  void ChildrenOf(KORBaseUnknown* reference, Level& level) {
    const HRESULT code = VeltraneNavigator::Children(reference, level.children);
    if (FAILED(code))
      throw VeltraneError::Refused(VeltraneFormat::Id(reference), "KORIPLMProducts::Iterator",
                                   code);
  }

  // The representations under a reference, as leaves of the occurrence that stands for
  // it: their placement is the occurrence's.
  void Representations(KORBaseUnknown* reference, const Level& level) {
    for (const auto& [rep, representation] : VeltraneTreeWalk::RepresentationsOf(reference)) {
      _path.push_back(VeltraneFormat::Id(rep));
      _visitor.Representation(_path, Below(), rep, representation, level.absolute);
      _path.pop_back();
    }
  }

  VeltraneTreeWalk::Visitor& _visitor;
  std::size_t _depth;
  // One path for the whole walk, one id per level below the root, so that a deep
  // structure costs memory in proportion to its depth; the first _prefix ids lead from
  // the root to the top of the tree.
  std::vector<std::string> _path;
  std::size_t _prefix = 0;
};

}  // namespace

void VeltraneTreeWalk::Run(KORBaseUnknown* top, const VeltraneOccurrence::Instances& instances,
                           std::size_t depth, Visitor& visitor) {
  Walker(visitor, depth).Run(top, instances);
}

VeltraneTreeWalk::Representations VeltraneTreeWalk::RepresentationsOf(KORBaseUnknown* reference) {
  VeltraneNavigator::Objects reps;
  const HRESULT code = VeltraneNavigator::RepInstances(reference, reps);
  if (FAILED(code))
    throw VeltraneError::Refused(VeltraneFormat::Id(reference), "GetRepInstancesIterator", code);
  Representations found;
  for (const KORBaseUnknown_var& rep : reps)
    found.emplace_back(rep, VeltraneNavigator::ReferenceOf(rep));
  return found;
}
