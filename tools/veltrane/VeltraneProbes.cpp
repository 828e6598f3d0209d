#include "VeltraneProbes.h"

#include <cstring>

#include "KORBaseUnknown_var.h"
#include "KORECCPObjectAdapter.h"
#include "KORILiteralsRoot.h"
#include "KORIPLMIdentifierSet.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORIPLMProducts.h"
#include "KORIParmPublisher.h"
#include "KORIPrdInstance.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORIPrdProductChildren.h"
#include "KORIProduct.h"
#include "KORIPsiPLMProperties.h"
#include "KORIType.h"
#include "KORIValue.h"
#include "KORIVisitor.h"
#include "KORMathTransformation.h"
#include "PLMPSIAttrInfos.h"
#include "PLMPSIAttrValuation.h"

namespace {

using Subject = VeltraneProbeSubject;

// The most items that a call reads from an iterator it was handed.
constexpr int kMostItems = 100000;

// Reads the iterator to its end and releases it.
void Drain(KORIPrdIterator* iterator) {
  const KORIPrdIterator_var held(KORAttach, iterator);
  if (!iterator) return;
  KORBaseUnknown_var item;
  for (int i = 0; i < kMostItems && SUCCEEDED(iterator->Next(item)) && !!item; ++i) {
  }
}

// object's Interface, held for the call; nothing is called without it.
template <class Interface, class Call>
void Ask(KORBaseUnknown* object, Call call) {
  const KORVar<Interface> held(object);
  if (!!held) call(*held.Get());
}

// --- KORIPrdObject --------------------------------------------------------------------

template <HRESULT (KORIPrdObject::*Yield)(KORBaseUnknown*&, const IID&)>
void YieldObject(const Subject& s) {
  Ask<KORIPrdObject>(s.object, [](KORIPrdObject& prd) {
    KORHeldRef<KORBaseUnknown> out;
    (prd.*Yield)(out.Out(), IID_KORIPrdObject);
  });
}

template <HRESULT (KORIPrdObject::*Iterate)(KORIPrdIterator*&, const IID&)>
void YieldIterator(const Subject& s) {
  Ask<KORIPrdObject>(s.object, [](KORIPrdObject& prd) {
    KORIPrdIterator* out = nullptr;
    (prd.*Iterate)(out, IID_KORIPrdObject);
    Drain(out);
  });
}

const VeltraneProbe kPrdObject = {
    &IID_KORIPrdObject,
    "KORIPrdObject",
    kVeltraneAllKinds,
    "KORPhyPrdObjectAdaptForRef, KORPhyPrdObjectAdaptForInst, KORPhyPrdObjectAdaptForRepRef, "
    "KORPhyPrdObjectAdaptForRepInst",
    {
        {"GetFatherProduct", YieldObject<&KORIPrdObject::GetFatherProduct>},
        {"GetRootFather", YieldObject<&KORIPrdObject::GetRootFather>},
        {"GetReferenceObject", YieldObject<&KORIPrdObject::GetReferenceObject>},
        {"IsReference",
         [](const Subject& s) {
           Ask<KORIPrdObject>(s.object, [](KORIPrdObject& p) { p.IsReference(); });
         }},
        {"FindInstance",
         [](const Subject& s) {
           const KORIPrdObject_var context(s.root);
           Ask<KORIPrdObject>(s.object, [&](KORIPrdObject& p) {
             KORHeldRef<KORBaseUnknown> out;
             p.FindInstance(context.Get(), out.Out(), IID_KORIPrdObject);
           });
         }},
        {"GetInstances", YieldIterator<&KORIPrdObject::GetInstances>},
        {"GetAllInstances", YieldIterator<&KORIPrdObject::GetAllInstances>},
        {"GetAllInstancesInContexts",
         [](const Subject& s) {
           KORListValKORBaseUnknown_var contexts;
           contexts.Append(KORBaseUnknown_var(s.root));
           Ask<KORIPrdObject>(s.object, [&](KORIPrdObject& p) {
             KORIPrdIterator* out = nullptr;
             p.GetAllInstancesInContexts(&contexts, out, IID_KORIPrdObject);
             Drain(out);
           });
         }},
        {"IsAnInstanceOf",
         [](const Subject& s) {
           const KORIPrdObject_var reference(s.reference);
           Ask<KORIPrdObject>(s.object,
                              [&](KORIPrdObject& p) { p.IsAnInstanceOf(reference.Get()); });
         }},
        {"IsRoot",
         [](const Subject& s) {
           Ask<KORIPrdObject>(s.object, [](KORIPrdObject& p) { p.IsRoot(); });
         }},
    }};

// --- KORIPrdInstance ------------------------------------------------------------------

template <HRESULT (KORIPrdInstance::*Yield)(KORBaseUnknown*&, const IID&)>
void YieldFromInstance(const Subject& s) {
  Ask<KORIPrdInstance>(s.object, [](KORIPrdInstance& instance) {
    KORHeldRef<KORBaseUnknown> out;
    (instance.*Yield)(out.Out(), IID_KORIPrdObject);
  });
}

const VeltraneProbe kPrdInstance = {
    &IID_KORIPrdInstance,
    "KORIPrdInstance",
    kVeltraneInstance,
    "KORPhyPrdInstanceAdapt",
    {
        {"GetFirstInstance", YieldFromInstance<&KORIPrdInstance::GetFirstInstance>},
        {"IsFirstInstance",
         [](const Subject& s) {
           Ask<KORIPrdInstance>(s.object, [](KORIPrdInstance& i) { i.IsFirstInstance(); });
         }},
        {"GetAllMovableInstances",
         [](const Subject& s) {
           const KORIPrdObject_var context(s.root);
           Ask<KORIPrdInstance>(s.object, [&](KORIPrdInstance& i) {
             KORIPrdIterator* out = nullptr;
             i.GetAllMovableInstances(out, context.Get(), IID_KORIPrdObject);
             Drain(out);
           });
         }},
        {"IsVisualized",
         [](const Subject& s) {
           Ask<KORIPrdInstance>(s.object, [](KORIPrdInstance& i) { i.IsVisualized(); });
         }},
        {"GetAllVisualizedInstances",
         [](const Subject& s) {
           Ask<KORIPrdInstance>(s.object, [](KORIPrdInstance& i) {
             KORIPrdIterator* out = nullptr;
             i.GetAllVisualizedInstances(out, IID_KORIPrdObject);
             Drain(out);
           });
         }},
        {"GetBlockProduct", YieldFromInstance<&KORIPrdInstance::GetBlockProduct>},
        {"GetMovableProduct", YieldFromInstance<&KORIPrdInstance::GetMovableProduct>},
    }};

// --- KORIPrdProductChildren -----------------------------------------------------------

template <HRESULT (KORIPrdProductChildren::*List)(KORListValKORBaseUnknown_var&)>
void ListChildren(const Subject& s) {
  Ask<KORIPrdProductChildren>(s.object, [](KORIPrdProductChildren& children) {
    KORListValKORBaseUnknown_var list;
    (children.*List)(list);
  });
}

const VeltraneProbe kProductChildren = {
    &IID_KORIPrdProductChildren,
    "KORIPrdProductChildren",
    kVeltraneReference | kVeltraneInstance,
    "KORPhyPrdProductChildrenAdapt",
    {
        {"GetAllVisualizedChildren",
         [](const Subject& s) {
           Ask<KORIPrdProductChildren>(s.object, [](KORIPrdProductChildren& c) {
             KORIPrdIterator* out = nullptr;
             c.GetAllVisualizedChildren(out, IID_KORIPrdObject);
             Drain(out);
           });
         }},
        {"GetAllChildrenReferences",
         ListChildren<&KORIPrdProductChildren::GetAllChildrenReferences>},
        {"GetAllChildrenFirstInstances",
         ListChildren<&KORIPrdProductChildren::GetAllChildrenFirstInstances>},
    }};

// --- KORIProduct ----------------------------------------------------------------------

const VeltraneProbe kProduct = {
    &IID_KORIProduct,
    "KORIProduct",
    kVeltraneReference | kVeltraneInstance,
    "KORPhyProductAdapt",
    {
        {"GetChildrenCount",
         [](const Subject& s) {
           Ask<KORIProduct>(s.object, [](KORIProduct& p) { p.GetChildrenCount(); });
         }},
        {"RemoveProduct",
         [](const Subject& s) {
           // The host removes a child product; without one there is nothing to ask.
           if (!s.child) return;
           KORIProduct_var child(s.child);
           Ask<KORIProduct>(s.object, [&](KORIProduct& p) { p.RemoveProduct(child); });
         }},
        {"GetPrdInstanceName",
         [](const Subject& s) {
           Ask<KORIProduct>(s.object, [](KORIProduct& p) {
             KORUnicodeString name;
             p.GetPrdInstanceName(name);
           });
         }},
        {"IsReference",
         [](const Subject& s) {
           Ask<KORIProduct>(s.object, [](KORIProduct& p) { p.IsReference(); });
         }},
        {"SetPrdInstanceName",
         [](const Subject& s) {
           Ask<KORIProduct>(s.object, [](KORIProduct& p) {
             // Renamed to the name it gives, so that the structure stays as it is.
             KORUnicodeString name;
             if (SUCCEEDED(p.GetPrdInstanceName(name))) p.SetPrdInstanceName(name);
           });
         }},
        {"GetPartNumber",
         [](const Subject& s) {
           Ask<KORIProduct>(s.object, [](KORIProduct& p) { p.GetPartNumber(); });
         }},
        {"SetPartNumber",
         [](const Subject& s) {
           Ask<KORIProduct>(s.object, [](KORIProduct& p) { p.SetPartNumber(p.GetPartNumber()); });
         }},
    }};

// --- KORIPLMProducts ------------------------------------------------------------------

const VeltraneProbe kPlmProducts = {
    &IID_KORIPLMProducts,
    "KORIPLMProducts",
    kVeltraneInstance,
    "KORPhyPLMProductsAdaptForInst",
    {
        {"AddProduct",
         [](const Subject& s) {
           const KORIPLMProducts_var reference(s.reference);
           Ask<KORIPLMProducts>(s.object, [&](KORIPLMProducts& p) {
             KORHeldRef<KORBaseUnknown> out;
             p.AddProduct(reference.Get(), out.Out(), IID_KORIPrdObject, nullptr);
           });
         }},
        {"AddProducts",
         [](const Subject& s) {
           Ask<KORIPLMProducts>(s.object, [&](KORIPLMProducts& p) {
             KORListValKORBaseUnknown_var references, instances;
             references.Append(KORBaseUnknown_var(s.reference));
             p.AddProducts(references, instances, nullptr);
           });
         }},
        {"RemoveProduct",
         [](const Subject& s) {
           if (!s.child) return;
           const KORIPLMProducts_var child(s.child);
           Ask<KORIPLMProducts>(s.object,
                                [&](KORIPLMProducts& p) { p.RemoveProduct(child.Get(), nullptr); });
         }},
        {"RemoveProductByName",
         [](const Subject& s) {
           if (s.childName.GetLengthInChar() == 0) return;
           Ask<KORIPLMProducts>(s.object, [&](KORIPLMProducts& p) {
             KORUnicodeString name(s.childName.CastToCharPtr());
             p.RemoveProductByName(name, nullptr);
           });
         }},
        {"Count",
         [](const Subject& s) {
           Ask<KORIPLMProducts>(s.object, [](KORIPLMProducts& p) {
             int count = 0;
             p.Count(count);
           });
         }},
        {"GetProductByName",
         [](const Subject& s) {
           if (s.childName.GetLengthInChar() == 0) return;
           Ask<KORIPLMProducts>(s.object, [&](KORIPLMProducts& p) {
             KORUnicodeString name(s.childName.CastToCharPtr());
             KORIPLMProducts* found = nullptr;
             p.GetProductByName(name, found);
             const KORIPLMProducts_var held(KORAttach, found);
           });
         }},
        {"Iterator",
         [](const Subject& s) {
           Ask<KORIPLMProducts>(s.object, [](KORIPLMProducts& p) {
             for (const unsigned char flag :
                  {static_cast<unsigned char>(0), static_cast<unsigned char>(1)}) {
               KORIPrdIterator* out = nullptr;
               p.Iterator(out, IID_KORIPrdObject, flag);
               Drain(out);
             }
           });
         }},
        {"ReplaceProduct",
         [](const Subject& s) {
           if (!s.child) return;
           const KORIPLMProducts_var child(s.child), reference(s.reference);
           Ask<KORIPLMProducts>(s.object, [&](KORIPLMProducts& p) {
             KORIPLMProducts* out = nullptr;
             p.ReplaceProduct(child.Get(), reference.Get(), 1, out, nullptr);
             const KORIPLMProducts_var held(KORAttach, out);
           });
         }},
        {"VisitChildren",
         [](const Subject& s) {
           Ask<KORIPLMProducts>(s.object, [&](KORIPLMProducts& p) { p.VisitChildren(s.visitor); });
         }},
    }};

// --- KORIPLMNavEntityPosition ---------------------------------------------------------

const VeltraneProbe kPosition = {
    &IID_KORIPLMNavEntityPosition,
    "KORIPLMNavEntityPosition",
    kVeltraneInstance,
    "KORPhyNavEntityPositionAdapt",
    {
        {"GetPosition",
         [](const Subject& s) {
           Ask<KORIPLMNavEntityPosition>(s.object, [](KORIPLMNavEntityPosition& p) {
             KORMathTransformation position;
             p.GetPosition(position);
           });
         }},
        {"GetAbsPosition",
         [](const Subject& s) {
           Ask<KORIPLMNavEntityPosition>(s.object, [](KORIPLMNavEntityPosition& p) {
             KORMathTransformation position;
             p.GetAbsPosition(position);
           });
         }},
    }};

// --- KORIParmPublisher ----------------------------------------------------------------

template <void (KORIParmPublisher::*Visit)(KORIVisitor*, int), int Recursive>
void Walk(const Subject& s) {
  Ask<KORIParmPublisher>(s.object, [&](KORIParmPublisher& p) { (p.*Visit)(s.visitor, Recursive); });
}

const VeltraneProbe kPublisher = {
    &IID_KORIParmPublisher,
    "KORIParmPublisher",
    kVeltraneAllKinds,
    "KOREPrdKweInstanceAdaptorForRef, KOREPrdKweInstanceAdaptorForInst, "
    "KOREPrdKweInstanceAdaptorForRepRef, KOREPrdKweInstanceAdaptorForRepInst",
    {
        {"AppendElement",
         [](const Subject& s) {
           const KORBaseUnknown_var element(s.object);
           Ask<KORIParmPublisher>(s.object,
                                  [&](KORIParmPublisher& p) { p.AppendElement(element); });
         }},
        {"RemoveElement",
         [](const Subject& s) {
           const KORBaseUnknown_var element(s.object);
           Ask<KORIParmPublisher>(s.object,
                                  [&](KORIParmPublisher& p) { p.RemoveElement(element); });
         }},
        {"AllowUserAppend",
         [](const Subject& s) {
           Ask<KORIParmPublisher>(s.object, [](KORIParmPublisher& p) { p.AllowUserAppend(); });
         }},
        {"GetFactory",
         [](const Subject& s) {
           Ask<KORIParmPublisher>(s.object, [](KORIParmPublisher& p) { p.GetFactory(); });
         }},
        {"VisitChildren", Walk<&KORIParmPublisher::VisitChildren, 0>},
        {"VisitChildren recursive", Walk<&KORIParmPublisher::VisitChildren, 1>},
        {"AllowAppend",
         [](const Subject& s) {
           const KORIType_var type(s.type);
           Ask<KORIParmPublisher>(s.object, [&](KORIParmPublisher& p) { p.AllowAppend(type); });
         }},
        {"VisitComponents", Walk<&KORIParmPublisher::VisitComponents, 0>},
        {"VisitComponents recursive", Walk<&KORIParmPublisher::VisitComponents, 1>},
        {"AddComponent",
         [](const Subject& s) {
           const KORBaseUnknown_var component(s.object);
           Ask<KORIParmPublisher>(s.object,
                                  [&](KORIParmPublisher& p) { p.AddComponent(component); });
         }},
        {"RemoveComponent",
         [](const Subject& s) {
           const KORBaseUnknown_var component(s.object);
           Ask<KORIParmPublisher>(s.object,
                                  [&](KORIParmPublisher& p) { p.RemoveComponent(component); });
         }},
        {"RetrieveDirectChildren",
         [](const Subject& s) {
           Ask<KORIParmPublisher>(s.object, [](KORIParmPublisher& p) {
             KORListValKORBaseUnknown_var children;
             p.RetrieveDirectChildren(children);
           });
         }},
    }};

// --- KORILiteralsRoot -----------------------------------------------------------------

const VeltraneProbe kLiteralsRoot = {
    &IID_KORILiteralsRoot,
    "KORILiteralsRoot",
    kVeltraneAllKinds,
    "KORPhyLiteralsRootAdapt",
    {
        {"GetRoot",
         [](const Subject& s) {
           Ask<KORILiteralsRoot>(s.object, [](KORILiteralsRoot& l) { l.GetRoot(); });
         }},
        {"InterfaceToSelect",
         [](const Subject& s) {
           Ask<KORILiteralsRoot>(s.object, [](KORILiteralsRoot& l) { l.InterfaceToSelect(); });
         }},
    }};

// --- KORIPsiPLMProperties -------------------------------------------------------------

template <KORIPsiPLMProperties::KORPLMPsiAttrCategoryFilter Filter>
void AttrInfos(const Subject& s) {
  Ask<KORIPsiPLMProperties>(s.object, [](KORIPsiPLMProperties& p) {
    KORListValPLMPSIAttrInfos list;
    p.GetListAttrInfos(list, Filter);
  });
}

const VeltraneProbe kProperties = {
    &IID_KORIPsiPLMProperties,
    "KORIPsiPLMProperties",
    kVeltraneAllKinds,
    "KOREPsiPLMPropertiesPsiAdaptor2",
    {
        {"GetValue",
         [](const Subject& s) {
           if (s.attribute.GetLengthInChar() == 0) return;
           Ask<KORIPsiPLMProperties>(s.object, [&](KORIPsiPLMProperties& p) {
             KORIValue* value = nullptr;
             p.GetValue(s.attribute, nullptr, value);
             const KORIValue_var held(KORAttach, value);
           });
         }},
        {"SetValue",
         [](const Subject& s) {
           // The value that it holds, written back: the structure stays as it is.
           if (s.attribute.GetLengthInChar() == 0 || !s.value) return;
           Ask<KORIPsiPLMProperties>(s.object, [&](KORIPsiPLMProperties& p) {
             p.SetValue(s.attribute, s.value, nullptr);
           });
         }},
        {"GetListAttrInfos all", AttrInfos<KORIPsiPLMProperties::AllAttributes>},
        {"GetListAttrInfos extension", AttrInfos<KORIPsiPLMProperties::ExtensionAttributes>},
        {"GetListAttrInfos basic", AttrInfos<KORIPsiPLMProperties::BasicAttributes>},
        {"GetListValues",
         [](const Subject& s) {
           Ask<KORIPsiPLMProperties>(s.object, [](KORIPsiPLMProperties& p) {
             KORListValPLMPSIAttrValuation list;
             p.GetListValues(list, KORIPsiPLMProperties::AllAttributes);
           });
         }},
    }};

// --- KORIPLMIdentifierSet, KORECCPObjectAdapter ---------------------------------------

const VeltraneProbe kIdentifierSet = {&IID_KORIPLMIdentifierSet,
                                      "KORIPLMIdentifierSet",
                                      kVeltraneInstance,
                                      "KOREPLMIdentifierSetPsiForInstAdaptor",
                                      {
                                          {"GetIdentifierSet",
                                           [](const Subject& s) {
                                             Ask<KORIPLMIdentifierSet>(s.object,
                                                                       [](KORIPLMIdentifierSet& i) {
                                                                         KORUnicodeString text;
                                                                         i.GetIdentifierSet(text);
                                                                       });
                                           }},
                                      }};

const VeltraneProbe kClipboard = {&IID_KORECCPObjectAdapter,
                                  "KORECCPObjectAdapter",
                                  kVeltraneAllKinds,
                                  "KORPhyCCPObjectAdapt",
                                  {
                                      {"GetCCPContainer",
                                       [](const Subject& s) {
                                         Ask<KORECCPObjectAdapter>(
                                             s.object, [](KORECCPObjectAdapter& c) {
                                               KORHeldRef<KORBaseUnknown> container;
                                               c.GetCCPContainer(container.Out());
                                             });
                                       }},
                                  }};

const VeltraneProbe* const kProbes[] = {
    &kPrdObject, &kPrdInstance,  &kProductChildren, &kProduct,       &kPlmProducts, &kPosition,
    &kPublisher, &kLiteralsRoot, &kProperties,      &kIdentifierSet, &kClipboard};

}  // namespace

const VeltraneProbe* VeltraneProbes::Of(const IID& iid) {
  for (const VeltraneProbe* probe : kProbes)
    if (std::memcmp(probe->iid, &iid, sizeof iid) == 0) return probe;
  return nullptr;
}
