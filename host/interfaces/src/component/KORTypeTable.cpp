#include "KORTypeTable.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace {

struct Dictionary {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<KORTypeRecord>, std::less<>> records;
  // Every table made, so that none is freed while a reader may hold it.
  std::vector<std::unique_ptr<const KORTypeTable>> tables;
  // The number of each factory that a table has named.
  std::map<KORExtensionFactory, std::uint32_t> numbers;
};

// Never destroyed, so that components that die during exit still find it.
Dictionary& Dict() {
  static Dictionary* const dictionary = new Dictionary;
  return *dictionary;
}

bool SameIid(const IID& a, const IID& b) noexcept { return std::memcmp(&a, &b, sizeof(IID)) == 0; }

}  // namespace

static_assert(sizeof(IID) == 2 * sizeof(std::uint64_t), "an interface identifier is two words");

// Outside the dictionary, so that reading it needs no guard of a local static.
std::atomic<std::uint64_t> g_typeGeneration{1};

std::unique_lock<std::mutex> KORTypeTable::Lock() {
  return std::unique_lock<std::mutex>(Dict().mutex);
}

KORTypeRecord* KORTypeTable::InternLocked(const char* type) {
  Dictionary& d = Dict();
  const std::string_view name = type ? type : "";
  auto it = d.records.find(name);
  if (it != d.records.end()) return it->second.get();
  auto record = std::make_unique<KORTypeRecord>();
  record->name = KORString(name.data(), static_cast<int>(name.size()));
  KORTypeRecord* made = record.get();
  d.records.emplace(std::string(name), std::move(record));
  return made;
}

KORTypeRecord* KORTypeTable::Intern(const char* type) {
  // Components come in runs of one type: the record this thread found last is checked
  // first, without the lock (records never change their name nor go away).
  thread_local KORTypeRecord* last = nullptr;
  if (last && last->name == (type ? type : "")) return last;
  std::unique_lock<std::mutex> lock = Lock();
  last = InternLocked(type);
  return last;
}

KORTypeRecord* KORTypeTable::Find(const char* type) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  auto it = d.records.find(std::string_view(type ? type : ""));
  return it == d.records.end() ? nullptr : it->second.get();
}

void KORTypeTable::ChangedLocked() noexcept {
  g_typeGeneration.fetch_add(1, std::memory_order_acq_rel);
}

const KORTypeTable* KORTypeTable::Resolve(KORTypeRecord* record) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  const std::uint64_t generation = g_typeGeneration.load(std::memory_order_acquire);
  const KORTypeTable* table = record->table.load(std::memory_order_acquire);
  if (table && table->_generation == generation) return table;
  d.tables.emplace_back(new KORTypeTable(*record, generation));
  table = d.tables.back().get();
  record->table.store(table, std::memory_order_release);
  return table;
}

// With the dictionary's lock held.
KORTypeTable::KORTypeTable(const KORTypeRecord& record, std::uint64_t generation)
    : _generation(generation) {
  // The chain stops at a type the dictionary does not know, and at a loop.
  for (const KORTypeRecord* type = &record; type && type->name.GetLengthInChar() > 0;
       type = type->parent) {
    bool seen = false;
    for (const KORTypeRecord* earlier : _chain) seen = seen || earlier == type;
    if (seen) break;
    _chain.push_back(type);
    _names.push_back(
        Name{type->name.CastToCharPtr(), static_cast<std::size_t>(type->name.GetLengthInChar())});
    if (!type->known) break;
  }
  std::vector<Answer> answers;
  auto& numbers = Dict().numbers;
  for (const KORTypeRecord* type : _chain) {
    for (const auto& installed : type->installed) {
      bool answered = false;
      for (const IID& iid : _interfaces) answered = answered || SameIid(iid, installed.first);
      if (answered) continue;
      // One extension object per factory, so that two interfaces installed with the
      // same factory yield the same object.
      auto number = numbers.emplace(installed.second, static_cast<std::uint32_t>(numbers.size()));
      Answer answer{{0, 0}, installed.second, number.first->second, true};
      std::memcpy(answer.words, &installed.first, sizeof answer.words);
      _interfaces.push_back(installed.first);
      answers.push_back(answer);
    }
  }
  std::size_t size = 8;
  while (size < 2 * answers.size()) size *= 2;
  _mask = size - 1;
  _index.assign(size, Answer{{0, 0}, nullptr, 0, false});
  for (const Answer& answer : answers) {
    std::size_t at = Hash(answer.words, _mask);
    while (_index[at].used) at = (at + 1) & _mask;
    _index[at] = answer;
  }
}

bool KORTypeTable::IsKindOf(const char* base, std::size_t length) const noexcept {
  if (!base) return false;
  for (const Name& name : _names)
    if (name.length == length && std::memcmp(name.chars, base, length) == 0) return true;
  return false;
}
