#include "StepOcctImport.h"

#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepData_StepModel.hxx>
#include <StepRepr_CharacterizedDefinition.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentedDefinition.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <TransferBRep.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "StepCheckList.h"
#include "StepContainment.h"
#include "StepFileBytes.h"
#include "StepMessageCapture.h"
#include "StepProgressIndicator.h"
#include "StepScanner.h"
#include "StepShapeMesher.h"
#include "StepStructureBuilder.h"
#include "StepStructureReader.h"

namespace {

void Report(const StepProgress& progress, double fraction, const char* stage) {
  if (progress) progress(fraction, stage);
}

// Open CASCADE's reader settings, unit factors and application are process-wide.
std::mutex& Serial() {
  static std::mutex serial;
  return serial;
}

// A stream over text held in memory, without a copy.
class TextBuffer : public std::streambuf {
 public:
  TextBuffer(const char* begin, const char* end) {
    char* first = const_cast<char*>(begin);
    setg(first, first, const_cast<char*>(end));
  }

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode) override {
    char* const at = from == std::ios_base::beg   ? eback() + offset
                     : from == std::ios_base::cur ? gptr() + offset
                                                  : egptr() + offset;
    if (at < eback() || at > egptr()) return pos_type(off_type(-1));
    setg(eback(), at, egptr());
    return pos_type(at - eback());
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }
};

// What the parser reads: the file's text as the scan found it, its bytes mapped or held
// by the caller, without a byte-order mark (which the parser would take for a token) and
// without what follows the end marker.
struct Source {
  std::string origin;
  StepFileBytes bytes;
  StepScanner::Result scanned;

  Source(std::string name, StepFileBytes file)
      : origin(std::move(name)),
        bytes(std::move(file)),
        scanned(StepScanner::CheckText(bytes, origin)) {}

  IFSelect_ReturnStatus Parse(XSControl_Reader& reader) const {
    TextBuffer buffer(bytes.Data() + scanned.begin, bytes.Data() + scanned.end);
    std::istream in(&buffer);
    return reader.ReadStream(origin.c_str(), in);
  }
  // The scan's notes, first in what was left out.
  void AddNotes(ProductStructure& structure) const {
    structure.leftOut.insert(structure.leftOut.begin(), scanned.facts.notes.begin(),
                             scanned.facts.notes.end());
  }
};

// The parser's message of why it could not read a file, in one line: without its frame
// of stars, and, for an exception it caught, without the file, the exception's address
// and its type.
std::string ParserMessage(std::string why) {
  const std::size_t raised = why.find("Exception Raised while reading");
  if (raised != std::string::npos) {
    // "... Exception Raised while reading Step File : 'f.stp':\n0x55... : Standard_Failure: why
    // ..."
    const std::size_t type = why.find(" : Standard_", why.find('\n', raised));
    const std::size_t colon = type == std::string::npos ? type : why.find(": ", type + 3);
    why = colon == std::string::npos ? std::string() : why.substr(colon + 2);
  }
  for (const char* frame : {"****", "ERR StepFile :", "..."})
    for (std::size_t at = why.find(frame); at != std::string::npos; at = why.find(frame))
      why.erase(at, std::strlen(frame));
  std::string line;
  for (char c : why) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line += blank ? ' ' : c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The parsed model of reader, checked: the reader's own failure, syntax errors, failed
// checks on the entities of the structure, no product.
Handle(StepData_StepModel)
    CheckedModel(IFSelect_ReturnStatus status, XSControl_Reader& reader, const Source& source) {
  const std::string& origin = source.origin;
  if (status != IFSelect_RetDone) {
    const std::string why = StepMessageCapture::Instance().FirstFailure();
    // The parser turns every exception into a failed status and a message; a failed
    // allocation may also surface as another failure, or as none.
    if (why.find("Standard_OutOfMemory") != std::string::npos ||
        StepContainment::MemoryNearlyExhausted())
      throw std::bad_alloc();
    const std::string message = ParserMessage(why);
    if (message.compare(0, 17, "Undefined Parsing") == 0)
      throw ProductStructureError::At(origin, "syntax error: " + message);
    throw ProductStructureError::At(origin, "the STEP reader could not read the file" +
                                                (message.empty() ? "" : ": " + message));
  }
  const Handle(StepData_StepModel) model = Handle(StepData_StepModel)::DownCast(reader.Model());
  if (model.IsNull())
    throw ProductStructureError::At(origin, "the STEP reader could not read the file");
  StepCheckList::Check(model, origin);
  return model;
}

// Runs read with Open CASCADE serialised and its messages captured, and tells its
// failures as ours: memory exhausted as std::bad_alloc, any other as the reader's failure
// naming origin. read is given a reader of its own, kept when keepModel (a program that
// ends after the reading keeps the model rather than free a million entities one by one).
template <class Run>
auto Guarded(const std::string& origin, bool keepModel, const Run& read)
    -> decltype(read(std::declval<STEPControl_Reader&>())) {
  std::lock_guard<std::mutex> lock(Serial());
  try {
    StepMessageCapture::Instance().Begin();
    std::unique_ptr<STEPControl_Reader> owned(new STEPControl_Reader);
    STEPControl_Reader& reader = *owned;
    if (keepModel) static_cast<void>(owned.release());
    return read(reader);
  } catch (const Standard_OutOfMemory&) {
    throw std::bad_alloc();
  } catch (const Standard_Failure& failure) {
    if (StepContainment::MemoryNearlyExhausted()) throw std::bad_alloc();
    throw ProductStructureError::At(
        origin, std::string("the STEP reader failed: ") + failure.GetMessageString());
  }
}

// Reading, checking and building, the parse taking most of the time.
ProductStructure Read(const Source& source, const StepProgress& progress, bool keepModel) {
  const std::string& origin = source.origin;
  return Guarded(origin, keepModel, [&](STEPControl_Reader& reader) {
    Report(progress, 0.0, "reading");
    const Handle(StepData_StepModel) model = CheckedModel(source.Parse(reader), reader, source);
    Report(progress, 0.7, "reading");
    const StepStructureReader::Progress building = [&progress](double fraction) {
      Report(progress, 0.7 + 0.3 * fraction, "building");
    };
    ProductStructure structure = StepStructureReader::Read(model, origin, building);
    source.AddNotes(structure);
    return structure;
  });
}

// What Open CASCADE transfers to mesh each shape of shapes, in their order: a part's
// product definition (its transfer follows no usage: there is none), or the
// representations that the shape definition representations of an assembly's definition
// use: the transfer of the definition itself would bring its components' shapes in too.
// Empty for a definition that the model lacks.
std::vector<std::vector<Handle(Standard_Transient)>> Transferred(
    const Handle(StepData_StepModel) & model, const std::vector<StepAssembly::Shape>& shapes) {
  std::unordered_map<std::int64_t, std::size_t> wanted;
  for (std::size_t k = 0; k < shapes.size(); ++k) wanted.emplace(shapes[k].definition, k);
  std::vector<std::vector<Handle(Standard_Transient)>> transferred(shapes.size());
  std::unordered_map<const Standard_Transient*, std::size_t> assemblies;
  for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
    const Handle(Standard_Transient)& entity = model->Value(i);
    const auto it = wanted.find(model->IdentLabel(entity));
    if (it == wanted.end() || !entity->IsKind(STANDARD_TYPE(StepBasic_ProductDefinition))) continue;
    if (shapes[it->second].assembly)
      assemblies.emplace(entity.get(), it->second);
    else
      transferred[it->second].push_back(entity);
  }
  if (assemblies.empty()) return transferred;
  for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
    const Handle(StepShape_ShapeDefinitionRepresentation) sdr =
        Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(model->Value(i));
    if (sdr.IsNull()) continue;
    const Handle(StepRepr_PropertyDefinition) property = sdr->Definition().PropertyDefinition();
    if (property.IsNull()) continue;
    const auto it = assemblies.find(property->Definition().ProductDefinition().get());
    if (it != assemblies.end()) transferred[it->second].push_back(sdr->UsedRepresentation());
  }
  return transferred;
}

// The shape that Open CASCADE's transfer makes of the entities (Transferred), meshed.
StepMesh MeshOfDefinition(STEPControl_Reader& reader,
                          const std::vector<Handle(Standard_Transient)>& entities,
                          const StepAssembly::Shape& shape, double deflection, double scale) {
  if (entities.empty())
    return StepMesh::Failed(shape.representation,
                            "Open CASCADE's model lacks its product definition " +
                                StepAssembly::Number(shape.definition));
  try {
    StepMessageCapture::Instance().Begin();
    const Handle(Transfer_TransientProcess) process =
        reader.WS()->TransferReader()->TransientProcess();
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    TopoDS_Shape made;
    for (const Handle(Standard_Transient) & entity : entities) {
      reader.TransferEntity(entity);
      const TopoDS_Shape one = TransferBRep::ShapeResult(process, process->Find(entity));
      if (one.IsNull()) continue;
      builder.Add(all, one);
      made = made.IsNull() ? one : all;
    }
    if (made.IsNull()) {
      const std::string why = StepMessageCapture::Instance().FirstFailure();
      return StepMesh::Failed(shape.representation, "Open CASCADE transferred no shape of it" +
                                                        (why.empty() ? "" : ": " + why));
    }
    return StepShapeMesher::Mesh(made, shape.representation, deflection, scale);
  } catch (const Standard_OutOfMemory&) {
    throw std::bad_alloc();
  } catch (const Standard_Failure& failure) {
    if (StepContainment::MemoryNearlyExhausted()) throw std::bad_alloc();
    return StepMesh::Failed(shape.representation, std::string("Open CASCADE failed on it: ") +
                                                      failure.GetMessageString());
  }
}

// The product of each shape label (by its entry), found through the shape that the
// transfer made of each product definition. Only the first definition of a label counts.
std::map<std::string, StepProduct> ProductsByLabel(STEPCAFControl_Reader& reader) {
  std::map<std::string, StepProduct> products;
  const Handle(XSControl_WorkSession)& session = reader.ChangeReader().WS();
  const Handle(Interface_InterfaceModel) model = session->Model();
  const Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
  const XCAFDoc_DataMapOfShapeLabel& labels = reader.GetShapeLabelMap();
  for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
    Handle(StepBasic_ProductDefinition) definition =
        Handle(StepBasic_ProductDefinition)::DownCast(model->Value(i));
    if (definition.IsNull() || definition->Formation().IsNull()) continue;
    Handle(StepBasic_Product) product = definition->Formation()->OfProduct();
    if (product.IsNull()) continue;
    TopoDS_Shape shape = TransferBRep::ShapeResult(process, process->Find(definition));
    TDF_Label label;
    if (shape.IsNull() || !labels.Find(shape, label)) continue;
    const auto text = [](const Handle(TCollection_HAsciiString) & t) {
      return t.IsNull() ? std::string() : std::string(t->ToCString());
    };
    StepProduct found{text(product->Id()), text(product->Name())};
    if (found.name.empty()) found.name = found.id;
    products.emplace(StepStructureBuilder::EntryOf(label), found);
  }
  return products;
}

// An XCAF reader that transfers the names and the shapes, nothing else.
void NamesAndShapesOnly(STEPCAFControl_Reader& reader) {
  reader.SetNameMode(Standard_True);
  reader.SetColorMode(Standard_False);
  reader.SetLayerMode(Standard_False);
  reader.SetPropsMode(Standard_False);
  reader.SetGDTMode(Standard_False);
  reader.SetMatMode(Standard_False);
  reader.SetViewMode(Standard_False);
}

// An XCAF document, closed when it goes: the application keeps every document it opened
// until it is closed.
struct OpenDocument {
  Handle(TDocStd_Document) handle;
  OpenDocument() { XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", handle); }
  ~OpenDocument() { XCAFApp_Application::GetApplication()->Close(handle); }
  OpenDocument(const OpenDocument&) = delete;
  OpenDocument& operator=(const OpenDocument&) = delete;
};

ProductStructure ThroughXcaf(const std::string& path, const StepProgress& caller) {
  const Source source(path, StepFileBytes::Open(path));
  // The reader's own fractions are rounded: keep what the caller sees from going back.
  double last = 0.0;
  StepProgress progress;
  if (caller) {
    progress = [&caller, &last](double fraction, const std::string& stage) {
      last = std::max(last, fraction);
      caller(last, stage);
    };
  }
  StepMessageCapture::Instance().Begin();
  Report(progress, 0.0, "reading");
  STEPCAFControl_Reader reader;
  NamesAndShapesOnly(reader);
  const Handle(StepData_StepModel) model =
      CheckedModel(source.Parse(reader.ChangeReader()), reader.ChangeReader(), source);
  // Reading the structure first refuses a cycle of usages, on which the transfer would
  // recurse without end.
  const ProductStructure entities = StepStructureReader::Read(model, path);
  Report(progress, 0.3, "reading");

  OpenDocument open;
  Handle(TDocStd_Document)& document = open.handle;
  Handle(StepProgressIndicator) indicator =
      new StepProgressIndicator(progress, "transferring", 0.3, 0.9);
  if (!reader.Transfer(document, indicator->Start())) {
    const std::string why = StepMessageCapture::Instance().FirstFailure();
    throw ProductStructureError::At(
        path, "no product with a shape could be read" + (why.empty() ? "" : ": " + why));
  }

  Report(progress, 0.9, "building");
  TDF_LabelSequence roots;
  XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(roots);
  if (roots.IsEmpty())
    throw ProductStructureError::At(path, "no product with a shape could be read");
  ProductStructure structure = StepStructureBuilder(ProductsByLabel(reader)).Build(roots, path);
  structure.lengthUnit = PSLengthUnit{"mm", 0.001};
  structure.leftOut = entities.leftOut;
  source.AddNotes(structure);
  Report(progress, 1.0, "building");
  return structure;
}

}  // namespace

ProductStructure ImportStepInProcess(const std::string& path, const StepProgress& progress,
                                     bool keepModel) {
  const Source source(path, StepFileBytes::Open(path));
  return Read(source, progress, keepModel);
}

void MeshStepInProcess(const std::string& path, double deflection, const StepProgress& progress,
                       const std::function<void(const StepMesh&)>& send, bool keepModel) {
  const Source source(path, StepFileBytes::Open(path));
  Guarded(path, keepModel, [&](STEPControl_Reader& reader) {
    Report(progress, 0.0, "reading");
    const Handle(StepData_StepModel) model = CheckedModel(source.Parse(reader), reader, source);
    Report(progress, 0.5, "reading");
    std::vector<StepAssembly::Shape> shapes;
    const PSLengthUnit unit = StepStructureReader::Read(model, path, {}, &shapes).lengthUnit;
    // Open CASCADE transfers lengths in millimetres; a file that states no unit is read as
    // it stands.
    const double scale = unit.metres > 0 ? 0.001 / unit.metres : 1.0;
    const std::vector<std::vector<Handle(Standard_Transient)>> transferred =
        Transferred(model, shapes);
    for (std::size_t k = 0; k < shapes.size(); ++k) {
      Report(progress, 0.5 + 0.5 * static_cast<double>(k) / static_cast<double>(shapes.size()),
             "meshing");
      send(MeshOfDefinition(reader, transferred[k], shapes[k], deflection, scale));
    }
    Report(progress, 1.0, "meshing");
  });
}

ProductStructure ImportStepEntitiesText(const std::string& text, const std::string& origin) {
  const Source source(origin, StepFileBytes::Borrow(text));
  return Read(source, StepProgress(), false);
}

ProductStructure ImportStepThroughXcaf(const std::string& path, const StepProgress& progress) {
  std::lock_guard<std::mutex> lock(Serial());
  try {
    return ThroughXcaf(path, progress);
  } catch (const Standard_Failure& failure) {
    throw ProductStructureError::At(
        path, std::string("the STEP reader failed: ") + failure.GetMessageString());
  }
}

// Open CASCADE's presentation-driver table, made when the XCAF application starts, is a
// process-wide singleton that is never freed. Every program that reads STEP carries this
// hook, so that a leak-checking build reports the program's leaks and not that one. The
// sanitizer runtime looks the hook up by name; elsewhere nothing calls it.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:TPrsStd_DriverTable::Get\n";
}
