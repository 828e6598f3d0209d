#include "StepAssembly.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "PSText.h"

namespace {

// Ids are shown on one line and written to the JSON format, which refuses control
// characters in them.
std::string CleanId(std::string id) {
  for (char& c : id)
    if (PSIsControl(c)) c = '?';
  return id;
}

// The file that holds the shape of a product that has none of its own: the first that its
// definition names; empty when it names none (or only files without a name) or has a shape.
const std::string& ShapeFile(const StepAssembly::Product& product) {
  static const std::string kNone;
  if (product.hasGeometry) return kNone;
  for (const StepAssembly::ExternalFile& file : product.externalFiles)
    if (!file.name.empty()) return file.name;
  return kNone;
}

}  // namespace

std::size_t StepAssembly::AddProduct(std::int64_t number, std::string stepId, std::string name) {
  Product product;
  product.number = number;
  product.stepId = std::move(stepId);
  product.name = std::move(name);
  _products.push_back(std::move(product));
  return _products.size() - 1;
}

void StepAssembly::AddExternalFile(std::size_t product, std::int64_t number, std::string name) {
  _products[product].externalFiles.push_back({number, std::move(name)});
}

std::size_t StepAssembly::AddUsage(std::int64_t number, std::string stepId, std::string name,
                                   std::size_t father, std::size_t child) {
  Usage usage;
  usage.number = number;
  usage.stepId = std::move(stepId);
  usage.name = std::move(name);
  usage.father = father;
  usage.child = child;
  _products[father].usages.push_back(_usages.size());
  _products[child].used = true;
  _usages.push_back(std::move(usage));
  return _usages.size() - 1;
}

void StepAssembly::Fail(const std::string& what) const {
  throw ProductStructureError::At(_origin, what);
}

std::string StepAssembly::UsageLabel(const Usage& usage) const {
  std::string label = "the assembly usage " + Number(usage.number);
  if (!usage.stepId.empty()) label += " (id \"" + usage.stepId + "\")";
  return label;
}

void StepAssembly::AssignReferenceIds() {
  // Each product and usage takes an id; each product may take two more for its shape.
  _naming.Reserve(3 * _products.size() + _usages.size() + 1);
  std::map<std::string, int> uses;
  for (const Product& product : _products) ++uses[CleanId(product.stepId)];
  for (Product& product : _products) {
    const std::string id = CleanId(product.stepId);
    if (!id.empty() && uses[id] == 1 && _naming.Claim(id)) product.id = id;
  }
  for (Product& product : _products)
    if (product.id.empty())
      product.id = _naming.Unused(CleanId(product.stepId) + Number(product.number));
}

// A depth-first walk over the usages, kept on an explicit stack: the first usage that
// leads back to a product on the current path closes a cycle.
void StepAssembly::RefuseCycles() {
  enum class Mark { New, OnPath, Done };
  std::vector<Mark> marks(_products.size(), Mark::New);
  struct Step {
    std::size_t product;
    std::size_t next;
  };
  for (std::size_t start = 0; start < _products.size(); ++start) {
    if (marks[start] != Mark::New) continue;
    std::vector<Step> path{{start, 0}};
    marks[start] = Mark::OnPath;
    while (!path.empty()) {
      Step& step = path.back();
      const Product& product = _products[step.product];
      if (step.next == product.usages.size()) {
        marks[step.product] = Mark::Done;
        path.pop_back();
        continue;
      }
      const Usage& usage = _usages[product.usages[step.next++]];
      if (marks[usage.child] == Mark::OnPath) {
        std::string cycle;
        bool inCycle = false;
        for (const Step& on : path) {
          inCycle = inCycle || on.product == usage.child;
          if (inCycle) cycle += "\"" + _products[on.product].id + "\" -> ";
        }
        Fail(UsageLabel(usage) + " makes a cycle of products: " + cycle + "\"" +
             _products[usage.child].id + "\"");
      }
      if (marks[usage.child] == Mark::New) {
        marks[usage.child] = Mark::OnPath;
        path.push_back({usage.child, 0});
      }
    }
  }
}

void StepAssembly::ChooseRoots() {
  bool assemblies = false;
  for (const Product& product : _products)
    assemblies = assemblies || (!product.used && !product.usages.empty());
  for (std::size_t i = 0; i < _products.size(); ++i) {
    Product& product = _products[i];
    if (product.used) {
      product.included = true;
    } else if (!assemblies || !product.usages.empty()) {
      product.included = true;
      _roots.push_back(i);
    } else {
      Note(Label(product) + ": no assembly uses it");
    }
  }
}

std::string StepAssembly::Label(const Product& product) {
  return "product \"" + product.stepId + "\"" +
         (product.name.empty() || product.name == product.stepId ? std::string()
                                                                 : " (\"" + product.name + "\")") +
         ", " + Number(product.number);
}

void StepAssembly::NoteExternalFiles() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::u8path(_origin).parent_path();
  for (const Product& product : _products) {
    if (!product.included) continue;
    // A file that the product's definition names and a reference assigns too is told once.
    std::unordered_set<std::int64_t> told;
    for (const ExternalFile& file : product.externalFiles) {
      if (!told.insert(file.number).second) continue;
      std::error_code ec;
      const bool there =
          !file.name.empty() && fs::is_regular_file(folder / fs::u8path(file.name), ec);
      // The file that the product's representation names as its geometry is read by view.
      const bool drawn =
          !product.hasGeometry && !file.name.empty() && file.name == ShapeFile(product);
      Note(
          Label(product) +
          (product.hasGeometry ? ": it names another file, " : ": its shape is in another file, ") +
          PSText::Quoted(file.name) + " (DOCUMENT_FILE " + Number(file.number) + "), which " +
          (drawn ? "only view reads" : "is not read") +
          (there ? "; the file is there" : "; no such file is there"));
    }
  }
}

// A usage is named by its own id when no other usage of the file has the same and no
// product is named so; otherwise by its assembly's id and its own ("asm/1"), or its
// number when it has no id ("asm/#751"), made unique with "-2", "-3"...
void StepAssembly::AssignUsageIds() {
  // Each usage's count of uses of its id, found once: a file of a million usages has as
  // many ids, and every look-up of a table that large misses the caches.
  std::unordered_map<std::string, int> uses;
  std::vector<const int*> usesOf;
  usesOf.reserve(_usages.size());
  for (const Usage& usage : _usages) {
    int& count = uses[CleanId(usage.stepId)];
    ++count;
    usesOf.push_back(&count);
  }
  for (std::size_t u = 0; u < _usages.size(); ++u) {
    Usage& usage = _usages[u];
    if (usage.stepId.empty() || *usesOf[u] != 1 || !_products[usage.father].included) continue;
    std::string id = CleanId(usage.stepId);
    if (_naming.Claim(id)) usage.id = std::move(id);
  }
  for (std::size_t i = 0; i < _products.size(); ++i) {
    const Product& product = _products[i];
    if (!product.included || (!product.hasGeometry && ShapeFile(product).empty())) continue;
    std::string shape = _naming.Unused(product.id + "/shape");
    std::string instance = _naming.Unused(product.id + "/shape-instance");
    _shapeIds.emplace(i, std::make_pair(std::move(shape), std::move(instance)));
  }
  for (Usage& usage : _usages)
    if (usage.id.empty())
      usage.id =
          _naming.Unused(_products[usage.father].id + "/" +
                         (usage.stepId.empty() ? Number(usage.number) : CleanId(usage.stepId)));
}

std::vector<StepAssembly::Shape> StepAssembly::Shapes() const {
  std::vector<Shape> shapes;
  for (const auto& [product, ids] : _shapeIds)
    if (_products[product].hasGeometry)
      shapes.push_back({ids.first, _products[product].number, !_products[product].usages.empty()});
  return shapes;
}

std::string StepAssembly::NameOf(const Product& product) const {
  if (!product.name.empty()) return product.name;
  return product.stepId.empty() ? product.id : product.stepId;
}

ProductStructure StepAssembly::Document(const PSLengthUnit& unit) {
  ProductStructure document;
  document.lengthUnit = unit;
  document.references.reserve(_products.size() + 1);
  document.instances.reserve(_usages.size() + _roots.size());
  document.repReferences.reserve(_shapeIds.size());
  document.repInstances.reserve(_shapeIds.size());
  AddReferences(document);
  AddInstances(document);
  if (_roots.size() == 1)
    document.root = _products[_roots.front()].id;
  else
    AddRoot(document);
  document.leftOut = std::move(_leftOut);
  return document;
}

// A reference per included product, and the representation of those with geometry.
void StepAssembly::AddReferences(ProductStructure& document) const {
  for (std::size_t i = 0; i < _products.size(); ++i) {
    const Product& product = _products[i];
    if (!product.included) continue;
    PSReference reference;
    reference.id = product.id;
    reference.name = NameOf(product);
    StepNaming::KeepStepId(reference, product.stepId);
    document.references.push_back(std::move(reference));
    const auto shape = _shapeIds.find(i);
    if (shape == _shapeIds.end()) continue;
    PSRepReference rep;
    rep.id = shape->second.first;
    rep.name = NameOf(product);
    rep.geometry = ShapeFile(product);
    document.repReferences.push_back(rep);
    PSRepInstance repInstance;
    repInstance.id = shape->second.second;
    repInstance.name = rep.name;
    repInstance.father = product.id;
    repInstance.reference = rep.id;
    document.repInstances.push_back(std::move(repInstance));
  }
}

// Instances in the order of their assemblies, each assembly's in file order.
void StepAssembly::AddInstances(ProductStructure& document) const {
  for (const Product& product : _products) {
    if (!product.included) continue;
    for (std::size_t u : product.usages) {
      const Usage& usage = _usages[u];
      PSInstance instance;
      instance.id = usage.id;
      instance.name = usage.name.empty() ? NameOf(_products[usage.child]) : usage.name;
      instance.father = product.id;
      instance.reference = _products[usage.child].id;
      instance.placement = StepMotion::ToPlacement(usage.motion);
      StepNaming::KeepStepId(instance, usage.stepId);
      document.instances.push_back(std::move(instance));
    }
  }
}

// Several roots: one added root holds them all, each at the origin.
void StepAssembly::AddRoot(ProductStructure& document) {
  PSReference root;
  root.id = _naming.Unused("root");
  root.name = StepNaming::FileStem(_origin);
  for (std::size_t r : _roots) {
    PSInstance instance;
    instance.id = _naming.Unused(root.id + "/" + _products[r].id);
    instance.name = NameOf(_products[r]);
    instance.father = root.id;
    instance.reference = _products[r].id;
    document.instances.push_back(std::move(instance));
  }
  document.root = root.id;
  document.references.insert(document.references.begin(), std::move(root));
}
