// The extension dictionary as the component model reads it: one record per type name,
// and per record a table resolved from the dictionary (the type's chain and the
// extension that answers each interface), made once per change of the dictionary.
//
// Records are interned on their first mention and never freed, so that components
// point at their type's record for life. Tables are immutable and never freed either:
// a reader that holds one needs no lock, and reading a type's current table costs two
// atomic loads and no allocation as long as the dictionary does not change. The
// records' fields change under the dictionary's lock only. Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "KORComponent.h"
#include "KORUnicodeString.h"

class KORTypeTable;

// Counts the changes of the dictionary's records; a table is current while it carries
// the count. The host's own (not exported).
extern std::atomic<std::uint64_t> g_typeGeneration;

struct KORTypeRecord {
  KORString name;
  // Whether the dictionary knows the type: it was declared or given an extension. The
  // chain of a type the dictionary does not know ends with it.
  bool known = false;
  KORTypeRecord* parent = nullptr;
  // The extensions installed on this type itself, in the order of installation.
  std::vector<std::pair<IID, KORExtensionFactory>> installed;
  // The table last resolved for this type, or null.
  std::atomic<const KORTypeTable*> table{nullptr};
};

class KORTypeTable {
 public:
  // What answers one interface: the factory of its extension, and the number that the
  // process gives that factory (the same in every table, never reused), by which a
  // component finds the extension it made with it.
  struct Answer {
    std::uint64_t words[2];  // the interface identifier
    KORExtensionFactory factory;
    std::uint32_t number;
    bool used;  // false: an empty entry
  };

  KORTypeTable(const KORTypeTable&) = delete;
  KORTypeTable& operator=(const KORTypeTable&) = delete;

  // The dictionary's lock, held while records change.
  static std::unique_lock<std::mutex> Lock();
  // The record of type ("" for null), made on its first mention. Takes the lock.
  static KORTypeRecord* Intern(const char* type);
  // The same with the lock held.
  static KORTypeRecord* InternLocked(const char* type);
  // The record of type when there is one, or null. Takes the lock.
  static KORTypeRecord* Find(const char* type);
  // Marks every table stale after a change of the records; with the lock held.
  static void ChangedLocked() noexcept;
  // record's table as the dictionary stands now: two loads while nothing changed.
  static const KORTypeTable* Of(KORTypeRecord* record) {
    const KORTypeTable* table = record->table.load(std::memory_order_acquire);
    if (table && table->_generation == g_typeGeneration.load(std::memory_order_acquire))
      return table;
    return Resolve(record);
  }

  // What answers iid, or null when nothing does.
  const Answer* Find(const IID& iid) const noexcept {
    std::uint64_t words[2];
    std::memcpy(words, &iid, sizeof words);
    for (std::size_t at = Hash(words, _mask);; at = (at + 1) & _mask) {
      const Answer& answer = _index[at];
      if (!answer.used) return nullptr;
      if (answer.words[0] == words[0] && answer.words[1] == words[1]) return &answer;
    }
  }
  // Whether base (length characters) names a type of the chain.
  bool IsKindOf(const char* base, std::size_t length) const noexcept;
  // The type first, then its ancestors.
  const std::vector<const KORTypeRecord*>& Chain() const noexcept { return _chain; }
  // Every interface that some type of the chain has an extension for, nearest first.
  const std::vector<IID>& Interfaces() const noexcept { return _interfaces; }

 private:
  explicit KORTypeTable(const KORTypeRecord& record, std::uint64_t generation);
  // Of when the table is stale or not made yet: makes it under the dictionary's lock.
  static const KORTypeTable* Resolve(KORTypeRecord* record);
  static std::size_t Hash(const std::uint64_t words[2], std::size_t mask) noexcept {
    // The host's identifiers differ in their first 32 bits; others mix the rest in.
    const std::uint64_t mixed =
        (words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    return static_cast<std::size_t>(mixed >> 32) & mask;
  }

  // A name of the chain, read without a call (records and their names never change).
  struct Name {
    const char* chars;
    std::size_t length;
  };

  std::uint64_t _generation;
  std::vector<const KORTypeRecord*> _chain;
  std::vector<Name> _names;  // of the chain, in its order
  std::vector<IID> _interfaces;
  std::vector<Answer> _index;  // open addressing over the interfaces; a power of two
  std::size_t _mask;           // its size less one
};
