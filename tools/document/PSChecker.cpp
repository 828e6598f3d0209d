#include "PSChecker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "KORPSSession.h"
#include "PSText.h"

namespace {

// The farthest from its father's origin that a placement with those below it may put
// a part: far beyond any product (the observable universe is some 1e27 metres), and far
// below the largest finite number (1.8e308).
constexpr double kFarthest = 1e300;

enum class Kind { Reference, Instance, RepReference, RepInstance };

// Where an object stands: its list and its position there. It serves both as the value of the id
// table and as the place named in an error.
struct Entry {
  Kind kind;
  std::size_t index;
};

const char* ListOf(Kind kind) {
  switch (kind) {
    case Kind::Reference:
      return "references";
    case Kind::Instance:
      return "instances";
    case Kind::RepReference:
      return "representationReferences";
    case Kind::RepInstance:
      // Leaves the switch for the return below it. A kind added to the enum without a case of its
      // own would end there too and be reported under this list's name.
      break;
  }
  return "representationInstances";
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Reference:
      return "a reference";
    case Kind::Instance:
      return "an instance";
    case Kind::RepReference:
      return "a representation reference";
    case Kind::RepInstance:
      break;
  }
  return "a representation instance";
}

// The length of a vector of finite numbers, scaled by its largest component so that the
// squares of large ones do not overflow (as a naive three-argument hypot's do).
double Length(const std::array<double, 3>& v) {
  const double largest = std::fmax(std::fabs(v[0]), std::fmax(std::fabs(v[1]), std::fabs(v[2])));
  if (!(largest > 0)) return 0;
  double sum = 0;
  for (double c : v) sum += (c / largest) * (c / largest);
  return largest * std::sqrt(sum);
}

class Consistency {
 public:
  Consistency(const ProductStructure& structure, const std::string& origin)
      : _structure(structure), _origin(origin) {}

  void Run() {
    CheckTypes(Kind::Reference, _structure.references);
    CheckTypes(Kind::Instance, _structure.instances);
    CheckTypes(Kind::RepReference, _structure.repReferences);
    CheckTypes(Kind::RepInstance, _structure.repInstances);
    Index(Kind::Reference, _structure.references);
    Index(Kind::Instance, _structure.instances);
    Index(Kind::RepReference, _structure.repReferences);
    Index(Kind::RepInstance, _structure.repInstances);
    CheckRoot();
    for (std::size_t i = 0; i < _structure.instances.size(); ++i) {
      const PSInstance& instance = _structure.instances[i];
      const Entry at{Kind::Instance, i};
      Expect(at, instance.id, "father", instance.father, Kind::Reference);
      Expect(at, instance.id, "reference", instance.reference, Kind::Reference);
      _stretch.push_back(CheckPlacement(at, instance));
    }
    for (std::size_t i = 0; i < _structure.repInstances.size(); ++i) {
      const PSRepInstance& instance = _structure.repInstances[i];
      const Entry at{Kind::RepInstance, i};
      Expect(at, instance.id, "father", instance.father, Kind::Reference);
      Expect(at, instance.id, "reference", instance.reference, Kind::RepReference);
    }
    CheckCycles();
  }

 private:
  [[noreturn]] void Fail(const Entry& at, const std::string& id, const std::string& what) const {
    throw ProductStructureError(_origin + ": " + ListOf(at.kind) + "[" + std::to_string(at.index) +
                                "] (id " + PSText::Quoted(id) + "): " + what);
  }

  // The host's base types carry none of the adapters that answer for an object: an
  // object of one would answer nothing, whatever its kind.
  template <class T>
  void CheckTypes(Kind kind, const std::vector<T>& objects) const {
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (PSChecker::IsHostBaseType(objects[i].type))
        Fail({kind, i}, objects[i].id,
             "type: " + PSText::Quoted(objects[i].type) +
                 " is a base type of the host, which no module's adapters extend; leave "
                 "\"type\" out for the default type of its kind");
  }

  template <class T>
  void Index(Kind kind, const std::vector<T>& objects) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const std::string& id = objects[i].id;
      if (id.empty()) Fail({kind, i}, id, "the id is empty");
      // One table serves all four lists, so an id may not be used twice even for objects of
      // different kinds. On a duplicate, emplace leaves the table alone and returns the earlier
      // entry, which the message then names.
      auto [it, added] = _byId.emplace(id, Entry{kind, i});
      if (!added)
        Fail({kind, i}, id,
             "duplicate id, used first by " + std::string(ListOf(it->second.kind)) + "[" +
                 std::to_string(it->second.index) + "]");
    }
  }

  void CheckRoot() const {
    auto it = _byId.find(_structure.root);
    if (it == _byId.end())
      throw ProductStructureError(_origin + ": root: unknown id " +
                                  PSText::Quoted(_structure.root));
    // The id may exist and still belong to an instance or a representation, which cannot be the
    // top of the structure.
    if (it->second.kind != Kind::Reference)
      throw ProductStructureError(_origin + ": root: " + PSText::Quoted(_structure.root) + " is " +
                                  KindName(it->second.kind) + ", not a reference");
  }

  void Expect(const Entry& at, const std::string& id, const char* role, const std::string& target,
              Kind wanted) const {
    auto it = _byId.find(target);
    if (it == _byId.end())
      Fail(at, id, std::string("unknown ") + role + " " + PSText::Quoted(target));
    if (it->second.kind != wanted)
      Fail(at, id,
           std::string("the ") + role + " " + PSText::Quoted(target) + " is " +
               KindName(it->second.kind) + ", not " + KindName(wanted));
  }

  // A placement must be rigid: an orthonormal rotation without reflection. Returns how
  // much its rotation may lengthen a vector at most (PSChecker::Stretch).
  double CheckPlacement(const Entry& at, const PSInstance& instance) const {
    const double stretch = PSChecker::Stretch(instance.placement);
    if (std::isnan(stretch))
      Fail(at, instance.id,
           "the placement's rotation is not a rotation (orthonormal, determinant 1)");
    return stretch;
  }

  // How far from its origin the placements below a reference, composed, can put a part:
  // the most, over its instances, of the length of an instance's translation plus what its
  // rotation makes of the reach of the reference it instantiates. Called for a reference
  // once all the references below it have theirs. An absolute placement, composed from the
  // root down, lies within its root's reach; one that passes kFarthest is refused at the
  // instance where it does, so that every absolute placement is finite, with room to
  // spare for rounding and for a change of unit.
  void Reach(std::size_t reference, const std::vector<std::size_t>& instances) {
    double most = 0;
    for (std::size_t i : instances) {
      const PSInstance& instance = _structure.instances[i];
      const auto& t = instance.placement.translation;
      const double below = _reach[_byId.at(instance.reference).index];
      const double reach = Length(t) + _stretch[i] * below;
      if (!(reach <= kFarthest)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3g", reach);
        Fail({Kind::Instance, i}, instance.id,
             std::string("with the placements below it, its placement puts parts ") + text +
                 " from the origin of its father, farther than 1e+300, beyond which absolute "
                 "placements could not be computed");
      }
      most = std::fmax(most, reach);
    }
    _reach[reference] = most;
  }

  // Depth-first over the references, each reference's children being the references
  // that its instances instantiate; iterative, so that deep structures do not exhaust
  // the stack. A reference met again while it is on the path closes a cycle.
  void CheckCycles() {
    const std::size_t count = _structure.references.size();
    _reach.assign(count, 0.0);
    std::vector<std::vector<std::size_t>> children(count);  // instance indices per father
    for (std::size_t i = 0; i < _structure.instances.size(); ++i)
      children[_byId.at(_structure.instances[i].father).index].push_back(i);
    enum State : unsigned char { kNew, kOnPath, kDone };
    std::vector<State> state(count, kNew);
    struct Frame {
      std::size_t reference;
      std::size_t next;  // position in children[reference]
    };
    std::vector<Frame> path;
    for (std::size_t start = 0; start < count; ++start) {
      if (state[start] != kNew) continue;
      state[start] = kOnPath;
      path.push_back({start, 0});
      while (!path.empty()) {
        Frame& top = path.back();
        if (top.next == children[top.reference].size()) {
          state[top.reference] = kDone;
          Reach(top.reference, children[top.reference]);
          path.pop_back();
          continue;
        }
        const std::size_t instance = children[top.reference][top.next++];
        const std::size_t reference = _byId.at(_structure.instances[instance].reference).index;
        if (state[reference] == kOnPath) FailCycle(path, reference, instance);
        if (state[reference] == kNew) {
          state[reference] = kOnPath;
          path.push_back({reference, 0});
        }
      }
    }
  }

  // Drops the part of the path above the cycle. With the path P, A, B and an instance in B of A,
  // closing is A and the text reads A -> B -> A, without P.
  template <class Path>
  [[noreturn]] void FailCycle(const Path& path, std::size_t closing, std::size_t instance) const {
    std::string cycle;
    bool on = false;
    for (const auto& frame : path) {
      on = on || frame.reference == closing;
      if (on) cycle += PSText::Quoted(_structure.references[frame.reference].id) + " -> ";
    }
    cycle += PSText::Quoted(_structure.references[closing].id);
    Fail({Kind::Instance, instance}, _structure.instances[instance].id,
         "instantiating " + PSText::Quoted(_structure.instances[instance].reference) +
             " makes a cycle of references: " + cycle);
  }

  const ProductStructure& _structure;
  const std::string& _origin;
  std::unordered_map<std::string, Entry> _byId;
  std::vector<double> _stretch;  // per instance: see CheckPlacement
  std::vector<double> _reach;    // per reference: see Reach
};

}  // namespace

bool PSChecker::IsHostBaseType(const std::string& type) {
  for (KORPSKind base :
       {KORPSKind::Reference, KORPSKind::Instance, KORPSKind::RepReference, KORPSKind::RepInstance})
    if (type == KORPSSession::BaseTypeOf(base)) return true;
  return false;
}

double PSChecker::Stretch(const PSPlacement& placement) {
  const auto& r = placement.rotation;
  double worst = 0;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      double dot = 0;
      for (std::size_t k = 0; k < 3; ++k) dot += r[3 * i + k] * r[3 * j + k];
      worst = std::fmax(worst, std::fabs(dot - (i == j ? 1.0 : 0.0)));
    }
  const double det = r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
                     r[2] * (r[3] * r[7] - r[4] * r[6]);
  if (!(worst < 1e-6) || !(det > 0)) return std::numeric_limits<double>::quiet_NaN();
  // The square root of the largest eigenvalue of R R^T, within 1 + 3 worst of 1
  // (Gershgorin).
  return std::sqrt(1.0 + 3.0 * worst);
}

bool PSChecker::IsRigid(const PSPlacement& placement) { return !std::isnan(Stretch(placement)); }

bool PSChecker::WithinReach(double translation, double stretch, std::size_t references) {
  // Along a chain from the root down each reference comes once (there is no cycle), so a
  // composed placement passes at most references instances, and lies within
  // translation * (1 + stretch + ... + stretch^(references - 1)) of the root's origin.
  const double n = static_cast<double>(references);
  if (translation == 0) return true;
  return std::log(translation) + std::log(n) + n * std::log(stretch) <= std::log(kFarthest);
}

void PSChecker::Check(const ProductStructure& structure, const std::string& origin) {
  Consistency(structure, origin).Run();
}

std::size_t PSChecker::Depth(const ProductStructure& structure) {
  std::unordered_map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < structure.references.size(); ++i)
    index.emplace(structure.references[i].id, i);
  std::vector<std::vector<std::size_t>> below(structure.references.size());
  for (const PSInstance& instance : structure.instances) {
    // Links with an unknown end are skipped here, and an unknown root gives depth 0.
    auto father = index.find(instance.father), reference = index.find(instance.reference);
    if (father != index.end() && reference != index.end())
      below[father->second].push_back(reference->second);
  }
  auto root = index.find(structure.root);
  if (root == index.end()) return 0;
  // Post-order over the references below the root, on an explicit stack: a reference's
  // depth is one more than its deepest child's. The structure has no cycle.
  std::vector<std::size_t> depth(structure.references.size(), 0);
  struct Frame {
    std::size_t reference;
    std::size_t next;
  };
  std::vector<Frame> stack{{root->second, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < below[top.reference].size()) {
      const std::size_t child = below[top.reference][top.next++];
      // Depth 0 means not yet computed, since a finished reference has at least 1. A shared child
      // is therefore walked once; on a cycle the value would stay 0 and the stack would grow
      // without end.
      if (depth[child] == 0) stack.push_back({child, 0});
      continue;
    }
    // The children are all finished by now. If P holds A and B, and A holds B, then B gets 1, A
    // gets 2 and P gets 3.
    std::size_t deepest = 0;
    for (std::size_t child : below[top.reference]) deepest = std::max(deepest, depth[child]);
    depth[top.reference] = deepest + 1;
    stack.pop_back();
  }
  return depth[root->second];
}
