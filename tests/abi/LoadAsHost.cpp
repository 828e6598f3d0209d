// A host's view of the adapter DLL in the Microsoft C++ ABI, without the adapter
// headers: it loads the DLL with LoadLibrary, finds the registration table in the
// section "vrkom" of the loaded image, checks that the module object was built from
// the table's bounds, calls the registration function, then creates adapters through
// the constructors that the DLL exports under their Microsoft decorations and calls
// them through the slots of their virtual tables, as a host built by the platform's
// compiler does. The exported classes come as arguments: each is created and
// destroyed through its exports, and each virtual member it exports must be in its
// virtual table. Prints one line per check and exits non-zero when one fails.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KORComponent.h"
#include "KORIPrdIterator.h"
#include "KORMetaClass.h"
#include "KOROMModule.h"
#include "PLMIIterator.h"
#include "PeImage.h"

namespace {

int g_passes = 0;
int g_failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  ++(ok ? g_passes : g_failures);
}

template <class F>
F AsFunction(const void* address) {
  F function = nullptr;
  static_assert(sizeof function == sizeof address, "code and data pointers have one size");
  std::memcpy(&function, &address, sizeof function);
  return function;
}

// An object as the platform's ABI lays it out: the address of its virtual table first.
// Member functions take the object in the first argument register.
void* const* VirtualTable(void* object) { return *static_cast<void* const* const*>(object); }

template <class F>
F Slot(void* object, int slot) {
  F function = nullptr;
  std::memcpy(&function, &VirtualTable(object)[slot], sizeof function);
  return function;
}

using Constructor = void* (*)(void* self);
using ScalarDeletingDestructor = void* (*)(void* self, unsigned int flags);
using ByteAnswer = unsigned char (*)(void* self);
using NameAnswer = const char* (*)(const void* self);
using IteratorAnswer = HRESULT (*)(void* self, KORIPrdIterator*& iterator, const IID& iid);
using ItemAnswer = HRESULT (*)(void* self, KORBaseUnknown*& item);

// The slots of the Microsoft layout: the sixteen of KORBaseUnknown, with its one
// (scalar deleting) destructor at 8, then an interface's own operations from 16.
constexpr int kDeletingDestructor = 8;
constexpr int kIsA = 10;
constexpr int kFirstInterfaceSlot = 16;

std::size_t LiveObjects() { return static_cast<std::size_t>(KORObjectRegistry::Snapshot().Size()); }

// Room for an object of any exported class: the classes add no fields to their host
// bases, and a host that derives from one knows the size from its headers.
constexpr std::size_t kObjectRoom = 512;

// Whether a decorated name is a virtual member function of class cls: "?Name@cls@@"
// followed by the access code of a private (E), protected (M) or public (U) virtual
// member of a 64-bit class (E).
bool IsVirtualMemberOf(const std::string& name, const std::string& cls) {
  if (name.size() < 2 || name[0] != '?' || name[1] == '?') return false;
  const std::string scope = "@" + cls + "@@";
  const std::size_t at = name.find(scope);
  if (at == std::string::npos || name.find('@') != at || at + scope.size() + 1 >= name.size())
    return false;
  const char access = name[at + scope.size()];
  return (access == 'E' || access == 'M' || access == 'U') && name[at + scope.size() + 1] == 'E';
}

// Creates an object of cls through its exported default constructor, finds every
// virtual member that cls exports in the object's virtual table, and destroys the
// object through the exported destructor.
void CheckExportedClass(void* adapt, const std::string& cls,
                        const std::vector<std::string>& exports) {
  auto construct =
      AsFunction<Constructor>(PeImage::Export(adapt, ("??0" + cls + "@@QEAA@XZ").c_str()));
  auto destroy =
      AsFunction<void (*)(void*)>(PeImage::Export(adapt, ("??1" + cls + "@@UEAA@XZ").c_str()));
  Check(construct != nullptr && destroy != nullptr, cls + ": constructor and destructor exported");
  if (!construct || !destroy) return;
  const std::size_t before = LiveObjects();
  void* memory = KORBaseUnknown::operator new(kObjectRoom);
  void* object = construct(memory);
  const void* const* table = VirtualTable(object);
  Check(table == PeImage::Export(adapt, ("??_7" + cls + "@@6B@").c_str()),
        cls + ": the object points at the exported virtual table");
  int members = 0;
  for (const std::string& name : exports) {
    if (!IsVirtualMemberOf(name, cls)) continue;
    ++members;
    const void* address = PeImage::Export(adapt, name.c_str());
    // The operations come after the sixteen of KORBaseUnknown, or override one of them.
    bool found = false;
    for (int slot = 0; slot < kFirstInterfaceSlot + 48 && !found; ++slot)
      found = table[slot] == address;
    Check(found, cls + ": " + name + " in the virtual table");
  }
  Check(members > 0, cls + ": exports virtual members");
  destroy(object);
  KORBaseUnknown::operator delete(memory);
  Check(LiveObjects() == before, cls + ": the exported destructor unregisters the object");
}

// The operations of the product object interface in their slot order from slot 16.
const char* const kPrdObjectOperations[] = {
    "GetFatherProduct", "GetRootFather", "GetReferenceObject", "IsReference",
    "FindInstance",     "GetInstances",  "GetAllInstances",    "GetAllInstancesInContexts",
    "IsAnInstanceOf",   "IsRoot"};

// One adapter of the product object interface, created and destroyed as a host does.
struct ObjectAdapterCase {
  const char* name;
  bool isAbstract;            // has a pure virtual operation for the deriving module
  unsigned char isReference;  // slot 16 + 3
  unsigned char isRoot;       // slot 16 + 9
  HRESULT getInstances;       // slot 16 + 5
};

void CheckObjectAdapter(void* adapt, const ObjectAdapterCase& c) {
  const std::string cls = c.name;
  auto construct =
      AsFunction<Constructor>(PeImage::Export(adapt, ("??0" + cls + "@@QEAA@XZ").c_str()));
  Check(construct != nullptr, cls + ": the constructor is exported");
  if (!construct) return;
  const std::size_t before = LiveObjects();
  // Adapters have no fields of their own.
  void* memory = KORBaseUnknown::operator new(sizeof(KORBaseUnknown));
  void* object = construct(memory);
  Check(object == memory, cls + ": the constructor returns the object");
  Check(VirtualTable(object) == PeImage::Export(adapt, ("??_7" + cls + "@@6B@").c_str()),
        cls + ": the object points at the exported virtual table");
  Check(LiveObjects() == before + 1, cls + ": the host counts the new object");

  // Each operation that the class defines sits in its slot of the interface's order.
  for (int i = 0; i < 10; ++i) {
    const void* defined = PeImage::ExportStartingWith(
        adapt, std::string("?") + kPrdObjectOperations[i] + "@" + cls + "@@");
    if (defined)
      Check(VirtualTable(object)[kFirstInterfaceSlot + i] == defined,
            cls + "::" + kPrdObjectOperations[i] + " in slot " +
                std::to_string(kFirstInterfaceSlot + i));
  }
  Check(Slot<ByteAnswer>(object, kFirstInterfaceSlot + 3)(object) == c.isReference,
        cls + ": IsReference through slot 19");
  Check(Slot<ByteAnswer>(object, kFirstInterfaceSlot + 9)(object) == c.isRoot,
        cls + ": IsRoot through slot 25");
  KORIPrdIterator* iterator = nullptr;
  Check(Slot<IteratorAnswer>(object, kFirstInterfaceSlot + 5)(
            object, iterator, IID_KORIPrdIterator) == c.getInstances &&
            iterator == nullptr,
        cls + ": GetInstances through slot 21");

  if (c.isAbstract) {
    // No object has an abstract class as its most derived type, so the compiler makes
    // the class's own deleting destructor a trap; a deriving class's destructor runs the
    // exported one, and the memory goes back through KORBaseUnknown's operator delete.
    auto destroy =
        AsFunction<void (*)(void*)>(PeImage::Export(adapt, ("??1" + cls + "@@UEAA@XZ").c_str()));
    Check(destroy != nullptr, cls + ": the destructor is exported");
    if (!destroy) return;
    destroy(object);
    KORBaseUnknown::operator delete(memory);
    Check(LiveObjects() == before, cls + ": the exported destructor unregisters the object");
  } else {
    // What delete does in this ABI: the scalar deleting destructor with flag 1 destroys
    // the object and frees it through KORBaseUnknown's operator delete.
    Slot<ScalarDeletingDestructor>(object, kDeletingDestructor)(object, 1);
    Check(LiveObjects() == before, cls + ": slot 8 destroys the object");
  }
}

void CheckIterator(void* adapt) {
  auto construct = AsFunction<void* (*)(void*, PLMIIterator*)>(
      PeImage::Export(adapt, "??0KORPrdRepIteratorImpl@@QEAA@PEAVPLMIIterator@@@Z"));
  Check(construct != nullptr, "exported: the representation iterator's constructor");
  if (!construct) return;
  const std::size_t before = LiveObjects();
  // One field: the wrapped PLM iterator.
  void* memory = KORBaseUnknown::operator new(sizeof(KORBaseUnknown) + sizeof(void*));
  void* object = construct(memory, nullptr);
  Check(std::strcmp(Slot<NameAnswer>(object, kIsA)(object), "KORPrdRepIteratorImpl") == 0,
        "KORPrdRepIteratorImpl: IsA through slot 10");
  // The handle form of Next first, then the pointer form; both answer the platform's
  // HRESULT, a long (J).
  Check(VirtualTable(object)[kFirstInterfaceSlot] ==
            PeImage::ExportStartingWith(
                adapt, "?Next@KORPrdRepIteratorImpl@@UEAAJAEAVKORBaseUnknown_var@@"),
        "KORPrdRepIteratorImpl::Next(KORBaseUnknown_var&) in slot 16");
  Check(VirtualTable(object)[kFirstInterfaceSlot + 1] ==
            PeImage::ExportStartingWith(
                adapt, "?Next@KORPrdRepIteratorImpl@@UEAAJAEAPEAVKORBaseUnknown@@"),
        "KORPrdRepIteratorImpl::Next(KORBaseUnknown*&) in slot 17");
  // Without a PLM iterator Next fails and leaves the out argument alone.
  KORBaseUnknown* const untouched = static_cast<KORBaseUnknown*>(memory);
  KORBaseUnknown* item = untouched;
  Check(Slot<ItemAnswer>(object, kFirstInterfaceSlot + 1)(object, item) == E_FAIL &&
            item == untouched,
        "KORPrdRepIteratorImpl: Next(KORBaseUnknown*&) through slot 17");
  Slot<ScalarDeletingDestructor>(object, kDeletingDestructor)(object, 1);
  Check(LiveObjects() == before, "KORPrdRepIteratorImpl: slot 8 destroys the object");

  Check(PeImage::Export(adapt, "CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl") != nullptr,
        "exported under its plain name: CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl");
  auto marker =
      AsFunction<int (*)()>(PeImage::Export(adapt, "QUENTARO_ZPI2_INTERNAL_VeltraneAdapt"));
  Check(marker != nullptr && marker() == 1, "the module marker answers 1");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  void* adapt = PeImage::Load("VeltraneAdapt.dll");
  Check(adapt != nullptr, "LoadLibrary(VeltraneAdapt.dll)");
  if (!adapt) return 1;

  const PeImage::Section table = PeImage::FindSection(adapt, "vrkom");
  Check(table.start != nullptr && table.size == 24, "the section vrkom holds 24 bytes");
  if (table.start == nullptr || table.size != 24) return 1;
  const auto* entries = reinterpret_cast<const KOROMRegistrationFunction*>(table.start);
  Check(entries[0] == nullptr && entries[2] == nullptr, "vrkom: null start and end markers");
  Check(
      entries[1] != nullptr && PeImage::Contains(adapt, reinterpret_cast<const void*>(entries[1])),
      "vrkom: the middle entry is a function of the DLL, relocated to where it loaded");

  // The host walks the table between its markers and calls each registration function.
  KOROMModule* module = nullptr;
  int registrations = 0;
  for (const KOROMRegistrationFunction* entry = entries + 1; *entry; ++entry, ++registrations)
    module = (*entry)();
  Check(registrations == 1, "one registration function");
  Check(
      module != nullptr && module->Info().start == &entries[0] && module->Info().end == &entries[2],
      "the module object holds the bounds of its table");
  Check(KORFillDictionary::Find("KORPrdRepIteratorImpl", IID_KORIPrdIterator) != nullptr,
        "the registration put KORPrdRepIteratorImpl into the interface dictionary");

  const ObjectAdapterCase adapters[] = {
      {"KORPhyPrdObjectAdaptForInst", true, 0, 0, E_FAIL},
      {"KORPhyPrdObjectAdaptForRef", false, 1, 1, E_NOTIMPL},
      {"KORPhyPrdObjectAdaptForRepInst", true, 0, 0, E_NOTIMPL},
      {"KORPhyPrdObjectAdaptForRepRef", false, 0, 1, E_NOTIMPL},
  };
  for (const ObjectAdapterCase& c : adapters) CheckObjectAdapter(adapt, c);
  CheckIterator(adapt);

  const std::vector<std::string> exports = PeImage::ExportNames(adapt);
  Check(argc > 1, "the exported classes are given");
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "KORPrdRepIteratorImpl") != 0)
      CheckExportedClass(adapt, argv[i], exports);

  std::printf("%d passed, %d failed\n", g_passes, g_failures);
  return g_failures == 0 ? 0 : 1;
}
