// Hash sets of items handled by a collection manager.
//
// The manager says how items hash and compare and what holding one means: the
// components' manager, com_manager(), compares pointers and holds one reference on
// each component in the set. Insertion costs constant time on average and tells
// whether the item was there already; iteration yields the items in insertion order.
// Sets are not thread-safe.
//
//   KOROmxSet<KORBaseUnknown, com_manager> visited;
//   if (!visited.InsertItem(com_manager(), key, 0, 0)) { /* key is new */ }
//   visited.RemoveAll(com_manager());
#pragma once

#include <cstddef>

#include "KORHostExport.h"

// How a set hashes and compares its items; com_manager() is the one for components.
class KOR_HOST_API KOROmxCollecManager {
 public:
  virtual ~KOROmxCollecManager();
  virtual std::size_t Hash(const void* item) const = 0;
  virtual bool Equal(const void* a, const void* b) const = 0;
  virtual void Hold(const void* item) = 0;   // the set takes the item
  virtual void LetGo(const void* item) = 0;  // the set lets go of it
};

// The manager of components: identity of pointers, one reference held per element.
KOR_HOST_API KOROmxCollecManager& com_manager();

class KOROmxSetState;

// Iterator handle over a set; frees the iterator when destroyed. The set must stay
// unchanged while it is iterated.
class KOR_HOST_API KOROmxBaseIterVar {
 public:
  KOROmxBaseIterVar(const KOROmxSetState* state) noexcept : _state(state), _next(0) {}
  // The next item, or null after the last.
  const void* nextItem() noexcept;

 private:
  const KOROmxSetState* _state;
  std::size_t _next;
};

// The untyped hash set behind KOROmxSet.
class KOR_HOST_API KOROmxBaseSet {
 public:
  KOROmxBaseSet();
  KOROmxBaseSet(const KOROmxBaseSet&) = delete;
  KOROmxBaseSet& operator=(const KOROmxBaseSet&) = delete;
  ~KOROmxBaseSet();

  // Inserts item unless an equal one is present. Returns null when item was new (it
  // is in the set now), the item already present otherwise. The two integers are
  // insertion options of the host; 0, 0 is a plain insertion.
  const void* InsertItem(KOROmxCollecManager& manager, const void* item, int option1, int option2);
  int Contains(KOROmxCollecManager& manager, const void* item) const;
  int Size() const noexcept;
  KOROmxBaseIterVar Iterator(KOROmxCollecManager& manager) const;
  // Lets go of every element.
  void RemoveAll(KOROmxCollecManager& manager) noexcept;

 protected:
  KOROmxSetState* _state;
};

// A set of T over the manager that Manager() gives; letting go of what it still holds
// when destroyed.
template <class T, KOROmxCollecManager& (*Manager)()>
class KOROmxSet : public KOROmxBaseSet {
 public:
  KOROmxSet() = default;
  ~KOROmxSet() { RemoveAll(Manager()); }
};
