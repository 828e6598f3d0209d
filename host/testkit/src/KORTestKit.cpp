#include "KORTestKit.h"

#include <cstdio>
#include <exception>
#include <sstream>

#include "KORBaseUnknown_var.h"
#include "KORHostError.h"
#include "KORHostFaults.h"
#include "KORMetaClass.h"

namespace KORTestKit {

RefSnapshot::RefSnapshot() {
  for (const KORLiveObject& object : KORObjectRegistry::Snapshot())
    _objects[object.object] = object;
}

std::string RefSnapshot::ChangesSince() const {
  std::ostringstream out;
  std::map<const KORBaseUnknown*, KORLiveObject> now;
  for (const KORLiveObject& object : KORObjectRegistry::Snapshot()) now[object.object] = object;
  for (const auto& entry : _objects) {
    auto it = now.find(entry.first);
    if (it == now.end()) {
      out << entry.second.type.CastToCharPtr() << " died (had " << entry.second.references
          << " references); ";
    } else if (it->second.references != entry.second.references) {
      out << entry.second.type.CastToCharPtr() << " went from " << entry.second.references << " to "
          << it->second.references << " references; ";
    }
  }
  for (const auto& entry : now)
    if (!_objects.count(entry.first))
      out << entry.second.type.CastToCharPtr() << " appeared with " << entry.second.references
          << " references; ";
  return out.str();
}

unsigned long RefSnapshot::CountOf(const KORBaseUnknown* object) const {
  auto it = _objects.find(object);
  return it == _objects.end() ? 0 : it->second.references;
}

unsigned long RefCountOf(const KORBaseUnknown* object) {
  // An interface pointer is first turned into its base object, which is what the registry entry is
  // compared with. A null or unlisted object gives 0.
  const KORBaseUnknown* base = object ? object->BaseObjectNoCall() : nullptr;
  for (const KORLiveObject& live : KORObjectRegistry::Snapshot())
    if (live.object == base) return live.references;
  return 0;
}

std::string SweepReport::Describe() const {
  std::ostringstream out;
  out << runs << " runs, " << hostCalls << " host calls in the clean run";
  for (const std::string& problem : problems) out << "\n  " << problem;
  if (!untested.empty()) out << "\n  " << untested;
  return out.str();
}

namespace {

// Runs op once; what came out of it other than the host error, as a problem (empty when
// nothing did). thrown says whether the host error came out.
std::string RunOnce(const std::function<void()>& op, bool& thrown) {
  thrown = false;
  try {
    op();
  } catch (const KORHostError&) {
    thrown = true;
  } catch (const std::exception& e) {
    return std::string("the operation threw an exception that is no host error: ") + e.what();
  } catch (...) {
    return "the operation threw an exception that is no std::exception";
  }
  return std::string();
}

}  // namespace

SweepReport FaultSweep(const std::function<void()>& op, long maxCalls) {
  SweepReport report;
  HostTrace trace;
  for (long k = 1; k <= maxCalls; ++k) {
    RefSnapshot before;
    KORHostFaults::RaiseAtCall(k);
    bool thrown = false;
    const std::string escaped = RunOnce(op, thrown);
    bool raised = KORHostFaults::Raised();
    long calls = KORHostFaults::CallCount();
    KORHostFaults::RaiseAtCall(0);
    ++report.runs;
    const std::string at = "k=" + std::to_string(k) + ": ";
    if (!escaped.empty()) {
      // Whatever threw it runs the same way again: the sweep ends here.
      report.problems.push_back(at + escaped);
      return report;
    }
    std::string changes = before.ChangesSince();
    if (!changes.empty()) report.problems.push_back(at + changes);
    if (raised && !thrown) report.problems.push_back(at + "the host error did not come out");
    if (!raised && thrown) report.problems.push_back(at + "a host error came out unplanned");
    if (!raised) {
      report.hostCalls = calls;
      if (calls == 0)
        report.untested =
            "the operation made no host call, so no host error could be raised in it (an "
            "operation that answers without the host needs no sweep)";
      return report;
    }
  }
  report.problems.push_back("the operation did not complete within " + std::to_string(maxCalls) +
                            " host calls");
  return report;
}

HostTrace::HostTrace() {
  KORHostFaults::Clear();
  KORHostFaults::SetTracing(true);
}

HostTrace::~HostTrace() {
  KORHostFaults::Clear();
  KORHostFaults::SetTracing(false);
}

LogCapture::LogCapture() : _start(static_cast<std::size_t>(KOROmx::Records().Size())) {
  KOROmx::SetEcho(false);
}

LogCapture::~LogCapture() { KOROmx::SetEcho(true); }

std::vector<KOROmxLogRecord> LogCapture::Records() const {
  const KORListVal<KOROmxLogRecord> all = KOROmx::Records();
  std::vector<KOROmxLogRecord> taken;
  // The list counts from 1: with 4 records at the start, the first one taken is number 5.
  for (int i = static_cast<int>(_start) + 1; i <= all.Size(); ++i) taken.push_back(all[i]);
  return taken;
}

std::string ToString(const IID& iid) {
  char text[40];
  std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                static_cast<unsigned long>(iid.Data1), iid.Data2, iid.Data3, iid.Data4[0],
                iid.Data4[1], iid.Data4[2], iid.Data4[3], iid.Data4[4], iid.Data4[5], iid.Data4[6],
                iid.Data4[7]);
  const char* name = InterfaceName(iid);
  return name ? std::string(name) + " " + text : std::string(text);
}

namespace {

// The reference that QueryInterface gave passes to the caller, who must take it over with
// KORAttach or it leaks.
KORBaseUnknown* Query(KORBaseUnknown* object, const IID& iid) {
  void* out = nullptr;
  if (FAILED(object->QueryInterface(iid, &out))) return nullptr;
  return static_cast<KORBaseUnknown*>(out);
}

}  // namespace

std::vector<std::string> CheckQueryRules(KORBaseUnknown* object) {
  std::vector<std::string> problems;
  if (!object) return {"no object"};
  RefSnapshot before;
  {
    KORBaseUnknown_var base(KORAttach, Query(object, CLSID_KORBaseUnknown));
    if (!base) return {"the object does not yield its base object"};
    KORBaseUnknown* basePtr = base;
    if (object->GetImpl(0) != basePtr) problems.push_back("GetImpl(0) is not the base object");

    std::vector<IID> interfaces;
    if (const KORComponent* component =
            dynamic_cast<const KORComponent*>(static_cast<KORBaseUnknown*>(base)))
      for (const IID& iid : component->Interfaces()) interfaces.push_back(iid);

    std::vector<KORBaseUnknown_var> held;
    for (const IID& iid : interfaces) {
      KORBaseUnknown_var viaObject(KORAttach, Query(object, iid));
      KORBaseUnknown_var viaBase(KORAttach, Query(base, iid));
      std::string name = ToString(iid);
      if (!viaObject || !viaBase) {
        problems.push_back(name + ": not reachable from every part of the component");
        held.emplace_back();
        continue;
      }
      if (viaObject != viaBase ||
          static_cast<KORBaseUnknown*>(viaObject) != static_cast<KORBaseUnknown*>(viaBase))
        problems.push_back(name + ": two queries gave two objects");
      KORBaseUnknown_var again(KORAttach, Query(viaObject, iid));
      if (static_cast<KORBaseUnknown*>(again) != static_cast<KORBaseUnknown*>(viaObject))
        problems.push_back(name + ": the query is not reflexive");
      KORBaseUnknown_var baseAgain(KORAttach, Query(viaObject, CLSID_KORBaseUnknown));
      if (static_cast<KORBaseUnknown*>(baseAgain) != static_cast<KORBaseUnknown*>(base))
        problems.push_back(name + ": yields another base object");
      if (viaObject->GetImpl(0) != static_cast<KORBaseUnknown*>(base))
        problems.push_back(name + ": GetImpl(0) is not the base object");
      held.push_back(viaObject);
    }
    // Symmetric and transitive: from every interface, every other one, and the same
    // object each time.
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
      if (!held[i]) continue;
      for (std::size_t j = 0; j < interfaces.size(); ++j) {
        KORBaseUnknown_var other(KORAttach, Query(held[i], interfaces[j]));
        if (!other || (held[j] && static_cast<KORBaseUnknown*>(other) !=
                                      static_cast<KORBaseUnknown*>(held[j])))
          problems.push_back(ToString(interfaces[i]) + " -> " + ToString(interfaces[j]) +
                             ": not the object reached from the component");
      }
    }
    if (const KORComponent* component =
            dynamic_cast<const KORComponent*>(static_cast<KORBaseUnknown*>(base))) {
      if (static_cast<std::size_t>(component->Interfaces().Size()) != interfaces.size())
        problems.push_back("the set of interfaces changed while the component lived");
    }
  }
  std::string changes = before.ChangesSince();
  if (!changes.empty()) problems.push_back("reference counts moved: " + changes);
  return problems;
}

std::string SlotOrder(const std::vector<NamedSlot>& operations, long first) {
  std::string misplaced;
  long wanted = first;
  for (const NamedSlot& operation : operations) {
    if (operation.slot < 0)
      misplaced += std::string(operation.name) + ": not virtual\n";
    else if (operation.slot != wanted)
      misplaced += std::string(operation.name) + ": slot " + std::to_string(operation.slot) +
                   ", not " + std::to_string(wanted) + "\n";
    ++wanted;
  }
  return misplaced;
}

// The call thunk of a virtual member in the Microsoft ABI on x86-64, as compilers emit
// it: the object comes in rcx, "mov rax, [rcx]" loads its virtual table, then either
// "jmp [rax + offset]" or "mov rax, [rax + offset]; jmp rax". An unoptimised thunk sets
// up a frame first, and may restore a register before the jump.
long VirtualSlotOfCallThunk(const void* code) {
  const auto* bytes = static_cast<const unsigned char*>(code);
  constexpr int kPrologue = 16;  // bytes of frame set-up searched for the table load
  constexpr int kEpilogue = 8;   // bytes searched for "jmp rax" after the slot load
  for (int at = 0; at < kPrologue; ++at) {
    const unsigned char* p = bytes + at;
    if (p[0] != 0x48 || p[1] != 0x8b || p[2] != 0x01) continue;  // mov rax, [rcx]
    p += 3;
    bool jumpsThroughSlot;
    if (p[0] == 0x48 && p[1] == 0x8b) {  // mov rax, [rax + ...]
      jumpsThroughSlot = false;
      p += 2;
    } else if (p[0] == 0x48 && p[1] == 0xff) {  // jmp [rax + ...] with a REX prefix
      jumpsThroughSlot = true;
      p += 2;
    } else if (p[0] == 0xff) {  // jmp [rax + ...]
      jumpsThroughSlot = true;
      p += 1;
    } else {
      return -1;
    }
    // The ModR/M byte: mod selects no, an 8-bit or a 32-bit displacement; the register
    // field is rax (0) for the load and 4 for the jump; the base is rax.
    const unsigned char modrm = p[0];
    const unsigned char wantedRegister = jumpsThroughSlot ? 4 : 0;
    if ((modrm & 0x07) != 0 || ((modrm >> 3) & 0x07) != wantedRegister) return -1;
    long offset;
    switch (modrm >> 6) {
      case 0:
        offset = 0;
        p += 1;
        break;
      case 1:
        offset = static_cast<signed char>(p[1]);
        p += 2;
        break;
      case 2: {
        std::int32_t displacement;
        std::memcpy(&displacement, p + 1, sizeof displacement);
        offset = displacement;
        p += 5;
        break;
      }
      default:
        return -1;
    }
    if (offset < 0 || offset % static_cast<long>(sizeof(void*)) != 0) return -1;
    if (!jumpsThroughSlot) {
      bool jumps = false;
      for (int i = 0; i < kEpilogue && !jumps; ++i)
        jumps = (p[i] == 0xff && p[i + 1] == 0xe0) ||                    // jmp rax
                (p[i] == 0x48 && p[i + 1] == 0xff && p[i + 2] == 0xe0);  // rex64 jmp rax
      if (!jumps) return -1;
    }
    return offset / static_cast<long>(sizeof(void*));
  }
  return -1;
}

}  // namespace KORTestKit
