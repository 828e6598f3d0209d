// type_info's virtual table (??_7type_info@@6B@), which every type descriptor that the
// compiler emits points at and which no DLL of the runtime exports, and the module's
// list of cached undecorated names. Compiled without RTTI, so that the virtual table is
// a plain one without a reference to a type descriptor of its own.
#define VELTRANE_MSVC_TYPE_INFO_VFTABLE
#include <new.h>
#include <vcruntime_typeinfo.h>

extern "C" {
// The runtime keeps the names in an interlocked singly linked list, whose 16-byte head
// must be aligned to 16 bytes.
struct alignas(16) __type_info_node {
  void* _Next;
  void* _Depth;
};
__type_info_node __type_info_root_node = {nullptr, nullptr};
}

type_info::type_info() noexcept : _Data{} {}
type_info::~type_info() noexcept {}

// Makes the compiler emit the virtual table in this object.
extern "C" type_info* __veltrane_construct_type_info(void* where) {
  return new (where) type_info();
}
