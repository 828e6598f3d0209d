// PSSessionStream: builds a host session from a document's objects as a reader hands
// them over (PSObjectSink), so that a structure is held once, in the session, rather
// than as a document beside it. Each object goes into the session as it comes when
// nothing is in doubt: its type is declared, the host's base type is not its own, its
// placement is rigid, a representation instance comes after instances, and the session
// takes it (its id new, its father and what it instantiates there already and of the
// right kind, no cycle made). From the first object that cannot, in a document at fault
// or one whose lists or modules come in another order than the writer's, the objects are
// kept as they come instead, and the caller builds from the whole document (Whole) as
// from any other, checks and messages included: a document at fault is told as PSChecker
// and PSSessionBuilder tell it, whatever the order of its faults.
//
//   PSSessionStream stream(nullptr, PSComponentTypes::HostBaseTypes());
//   ProductStructure beside = PSJsonReader::Read(input, origin, stream);
//   if (stream.Complete(beside.root)) session = stream.TakeSession();
//   else PSSessionBuilder::Build(stream.Whole(std::move(beside)), *session, ...);
//
// The stream owns its session until it is taken. Not thread-safe (the session is not).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PSObjectSink.h"
#include "PSSessionBuilder.h"
#include "ProductStructure.h"

class KORPSSession;

class PSSessionStream final : public PSObjectSink {
 public:
  // What the stream asks of whoever loads the modules that the types come from.
  class Types {
   public:
    virtual ~Types() = default;
    // The type that an object of kind takes when it names type (empty: none, for the
    // default of its kind), once what that needs is loaded; null when it is not declared
    // now, or loading failed: the object then waits for the whole document.
    virtual const char* Settled(KORPSKind kind, const std::string& type) = 0;
    // The document names these modules (PSObjectSink::Modules).
    virtual void Named(const std::vector<std::string>& modules) = 0;
  };

  // types: null for the types declared now, with nothing to load. defaults: the type of
  // each kind for the objects that name none, as types settles them.
  PSSessionStream(Types* types, PSComponentTypes defaults);
  ~PSSessionStream() override;
  PSSessionStream(const PSSessionStream&) = delete;
  PSSessionStream& operator=(const PSSessionStream&) = delete;

  void Take(PSReference&& reference) override;
  void Take(PSInstance&& instance) override;
  void Take(PSRepReference&& reference) override;
  void Take(PSRepInstance&& instance) override;
  void Modules(const std::vector<std::string>& modules) override;

  // Once the reader has returned the document's other members: whether every object went
  // into the session and root names a reference of it, so that the session holds the
  // document as building the whole would have made it, and the document passes every
  // check.
  bool Complete(const std::string& root) const;
  // The session, for a stream that is Complete.
  std::unique_ptr<KORPSSession> TakeSession();
  // The geometry files of the representation references in the session, by id (the
  // session does not hold them).
  const std::map<std::string, std::string>& Geometry() const noexcept { return _geometry; }
  // The whole document otherwise: beside's members, and in each list the objects that
  // went into the session, then those kept, in the file's order. The session is dropped.
  ProductStructure Whole(ProductStructure beside);

 private:
  // Adds object to the session, or says why it cannot.
  template <class T>
  bool Added(const T& object);
  // The document of the objects in the session, as the file gave them, with beside's
  // other members.
  ProductStructure Made(const ProductStructure& beside) const;
  // Keeps object, and every one after it.
  template <class T>
  void Keep(std::vector<T> ProductStructure::*list, T&& object);

  Types* _types;
  PSComponentTypes _defaults;
  std::unique_ptr<KORPSSession> _session;
  // The type that each kind's objects take by the type they name, once settled (a
  // declared type stays declared).
  std::array<std::map<std::string, std::string, std::less<>>, 4> _settled;
  std::map<std::string, std::string> _geometry;
  // Of the objects in the session, by kind, the positions (from 0) of those that name
  // the default type of their kind, which the session cannot tell from those that name
  // none.
  std::array<std::vector<std::size_t>, 4> _namedDefault;
  std::array<std::size_t, 4> _added{};
  // Of the instances in the session, the largest component of a translation and the
  // most that a rotation stretches (PSChecker::Stretch).
  double _longest = 0;
  double _mostStretch = 1;
  bool _keeping = false;
  ProductStructure _kept;  // the objects from the first that could not go in
};
