// VeltraneTreeWalk: the depth-first walk of the expanded tree below a reference or below
// one occurrence, through the adapters, that every answer made of the whole tree shares
// (tree writes it, view draws it). It keeps its levels on an explicit stack, so that a
// deep structure does not exhaust the call stack, and hands each occurrence to a visitor
// as it meets it, so that memory follows the depth and not the size of the tree. Each
// occurrence's absolute placement is the composition of the positions of the instances
// on its path, from the root down; the representations under an occurrence's reference
// come before its children, as leaves placed where the occurrence is.
//
// Objects handed to the visitor are lent for the call. Throws VeltraneError (failure)
// naming the object and the operation when an adapter refuses an answer
// (VeltraneError::Refused). Not thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "KORBaseUnknown_var.h"
#include "KORMathTransformation.h"
#include "VeltraneOccurrence.h"

class VeltraneTreeWalk {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  class Visitor {
   public:
    virtual ~Visitor() = default;
    // An occurrence of an instance. path: the ids of the instances from the root down,
    // this one's last; level: its levels below the top of the walk (the occurrence the
    // walk starts from is at 0, the children of a reference it starts from at 1).
    virtual void Instance(const std::vector<std::string>& path, std::size_t level,
                          KORBaseUnknown* instance, KORBaseUnknown* reference,
                          const KORMathTransformation& position,
                          const KORMathTransformation& absolute) = 0;
    // A representation instance under the reference of the occurrence whose path path
    // extends by its id; absolute is that occurrence's placement.
    virtual void Representation(const std::vector<std::string>& path, std::size_t level,
                                KORBaseUnknown* rep, KORBaseUnknown* representation,
                                const KORMathTransformation& absolute) = 0;
  };

  // Walks the tree below top, or, when instances is not empty, below the occurrence that
  // they name from the root (then top is not used), down to depth levels of instances
  // below it (npos: all).
  static void Run(KORBaseUnknown* top, const VeltraneOccurrence::Instances& instances,
                  std::size_t depth, Visitor& visitor);

  // The representation instances directly under a reference, each with its
  // representation.
  using Representations = std::vector<std::pair<KORBaseUnknown_var, KORBaseUnknown_var>>;
  static Representations RepresentationsOf(KORBaseUnknown* reference);
};
