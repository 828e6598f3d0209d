// Loads the module through the host's loader, builds a product structure of its types
// in the host's in-memory session, and checks the module's adapters with the test kit:
// their answers, a host error at every host call of each operation (it comes out
// unchanged and nothing leaks), and the query rules of every component.
#include <cstdio>
#include <functional>
#include <string>

#include "ConsumerParts.h"
#include "KORIPrdObject.h"
#include "KOROMModule.h"
#include "KORTestKit.h"
#include "KORTestSession.h"

namespace {

int g_failures = 0;

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++g_failures;
  std::printf("FAIL: %s\n", what.c_str());
}

// The object that operation hands back from object, as KORIPrdObject, in a handle. What
// it obtains is held from the start: the host error that the fault sweep raises inside
// the operation is a C++ exception that passes through here, and the holder releases
// what it holds on the way out.
KORBaseUnknown_var Answer(KORIPrdObject* object,
                          HRESULT (KORIPrdObject::*operation)(KORBaseUnknown*&, const IID&)) {
  KORHeldRef<KORBaseUnknown> answer;
  if (FAILED((object->*operation)(answer.Out(), IID_KORIPrdObject))) return KORBaseUnknown_var();
  return KORBaseUnknown_var(KORAttach, answer.Detach());
}

}  // namespace

int main() {
  // The adapter library is a module too; the loader finds it beside the host.
  for (const char* module : {"VeltraneAdapt", "ConsumerParts"}) {
    KORString error;
    if (FAILED(KOROMModuleLoader::Load(module, &error))) {
      std::printf("FAIL: %s\n", error.CastToCharPtr());
      return 1;
    }
    std::printf("loaded %s from %s\n", module,
                KOROMModuleLoader::LoadedFrom(module).CastToCharPtr());
  }

  KORTestKit::TestSession s;
  s.Reference("cart", ConsumerParts::kPart)
      .Reference("wheel", ConsumerParts::kPart)
      .Instance("wheel.1", ConsumerParts::kPartInstance, "cart", "wheel")
      .Instance("wheel.2", ConsumerParts::kPartInstance, "cart", "wheel")
      .RepReference("wheel.shape", ConsumerParts::kShape)
      .RepInstance("wheel.shape.1", ConsumerParts::kShapeInstance, "wheel", "wheel.shape");
  {
    const KORIPrdObject_var wheel1 = s.Get("wheel.1");
    const KORIPrdObject_var shape1 = s.Get("wheel.shape.1");
    Check(!!wheel1 && !!shape1, "the instances answer KORIPrdObject through the module's adapters");
    if (!wheel1 || !shape1) return 1;
    Check(Answer(wheel1, &KORIPrdObject::GetReferenceObject) == KORBaseUnknown_var(s.Get("wheel")),
          "the instance's reference is the part it instantiates");
    Check(Answer(wheel1, &KORIPrdObject::GetFatherProduct) == KORBaseUnknown_var(s.Get("cart")),
          "the instance's father is the part it lies in");
    Check(wheel1->IsAnInstanceOf(KORIPrdObject_var(s.Get("wheel"))) != 0,
          "the instance is an instance of the part it instantiates");
    Check(Answer(shape1, &KORIPrdObject::GetReferenceObject) ==
              KORBaseUnknown_var(s.Get("wheel.shape")),
          "the shape's instance instantiates the shape");
    Check(Answer(shape1, &KORIPrdObject::GetFatherProduct) == KORBaseUnknown_var(s.Get("wheel")),
          "the shape's instance lies in the part that it represents");

    // Each operation holds every object it obtains in a handle, also across the host
    // calls that follow: the reference in the last one.
    const struct {
      const char* name;
      std::function<void()> operation;
    } operations[] = {
        {"GetReferenceObject", [&] { Answer(wheel1, &KORIPrdObject::GetReferenceObject); }},
        {"GetFatherProduct", [&] { Answer(wheel1, &KORIPrdObject::GetFatherProduct); }},
        {"IsAnInstanceOf its reference", [&] {
           const KORIPrdObject_var reference = Answer(wheel1, &KORIPrdObject::GetReferenceObject);
           if (!!reference) wheel1->IsAnInstanceOf(reference);
         }}};
    for (const auto& o : operations) {
      const KORTestKit::SweepReport sweep = KORTestKit::FaultSweep(o.operation);
      Check(sweep.Ok(), std::string("fault sweep of ") + o.name + ": " + sweep.Describe());
      std::printf("fault sweep of %s: %s\n", o.name, sweep.Describe().c_str());
    }
  }
  for (const char* id : {"cart", "wheel", "wheel.1", "wheel.2", "wheel.shape", "wheel.shape.1"})
    for (const std::string& problem : KORTestKit::CheckQueryRules(s.Get(id)))
      Check(false, std::string(id) + ": " + problem);

  if (g_failures) {
    std::printf("%d checks failed\n", g_failures);
    return 1;
  }
  std::puts("ConsumerParts: ok");
  return 0;
}
