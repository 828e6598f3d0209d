// KORObjectArena: memory in which a group of objects is made side by side, so that what
// is used together lies together. A product-structure session makes its objects in one,
// and a component made in an arena makes its extensions there too, when they are first
// asked for: a walk that made them finds them again in the order it made them, packed,
// with no heap block's header between them.
//
// An arena hands out memory in order from chunks of its own and reuses none of it: it
// is for objects that are made together and die together. It lives as long as its
// owner's hold or any object made in it, whichever is last. So an object that outlives
// its owner (a handle kept after the session is gone, an instance that holds its father)
// stays valid, and keeps the whole arena's memory with it until it is released.
//
// Objects in an arena are freed as any other, through KORBaseUnknown's operator delete,
// which tells arena memory from the heap's by its address. For the host's own sources
// and the stand-in behind them; modules never see it. Thread-safe.
//
//   KORObjectArena* arena = KORObjectArena::Create();
//   KORObjectArena::PlaceNext(arena);
//   KORPSObject* object = new KORPSObject(...);   // made in the arena
//   KORObjectArena::Release(arena);                // the object keeps it alive
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "KORHostExport.h"

class KORObjectArena {
 public:
  KORObjectArena(const KORObjectArena&) = delete;
  KORObjectArena& operator=(const KORObjectArena&) = delete;

  // A new arena, held once by the caller.
  static KOR_HOST_API KORObjectArena* Create();
  // Lets go of the caller's hold; the arena goes when no object in it is left either.
  static KOR_HOST_API void Release(KORObjectArena* arena) noexcept;
  // Makes the next object that this thread allocates through KORBaseUnknown's operator
  // new in arena, or on the heap for null. The placement is used once.
  static KOR_HOST_API void PlaceNext(KORObjectArena* arena) noexcept;

  // The host's side (not exported).
  //
  // The placement that PlaceNext set on this thread, taken (null: none).
  static KORObjectArena* TakePlacement() noexcept;
  // Memory for one object of size bytes in arena, or null when the arena cannot hold it
  // (the caller then takes it from the heap).
  static void* Allocate(KORObjectArena* arena, std::size_t size) noexcept;
  // The arena that memory lies in, or null when it is not in any.
  static KORObjectArena* Of(const void* memory) noexcept;
  // Frees memory when it lies in an arena (the arena goes with the last of its objects)
  // and answers true; answers false, doing nothing, for any other memory.
  static bool Free(void* memory) noexcept;

 private:
  struct Chunk;

  KORObjectArena() = default;
  ~KORObjectArena();
  void Drop() noexcept;
  void* Take(std::size_t size, std::size_t alignment) noexcept;
  bool NewChunk() noexcept;

  std::mutex _mutex;                     // taken while memory is handed out
  std::atomic<unsigned long> _holds{1};  // the owner's hold and one per live object
  Chunk* _chunk = nullptr;               // the newest chunk, which links to the older ones
  char* _next = nullptr;                 // where the next object goes in the newest chunk
  char* _end = nullptr;
};
