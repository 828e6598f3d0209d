#include "StepImport.h"

#include <sys/stat.h>

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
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
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include "StepMessageCapture.h"
#include "StepProgressIndicator.h"
#include "StepStructureBuilder.h"

namespace {

constexpr char kStepMagic[] = "ISO-10303-21;";
constexpr char kStepEnd[] = "END-ISO-10303-21;";

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw ProductStructureError(path + ": " + what);
}

void Report(const StepProgress& progress, double fraction, const char* stage) {
  if (progress) progress(fraction, stage);
}

// The reader would parse anything and crash on a file cut short, so the frame of the
// exchange structure is checked first: its magic at the start and its end marker last.
void CheckFrame(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    Fail(path, std::string("cannot open the file: ") + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) Fail(path, "is a directory, not a STEP file");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot open the file");

  std::string head(64, '\0');
  in.read(&head[0], static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  std::size_t start = 0;
  if (head.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a byte-order mark
  while (start < head.size() && std::isspace(static_cast<unsigned char>(head[start]))) ++start;
  if (head.compare(start, sizeof kStepMagic - 1, kStepMagic) != 0)
    Fail(path, std::string("not a STEP file (it does not start with \"") + kStepMagic + "\")");

  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff tail_size = std::min<std::streamoff>(size, 256);
  std::string tail(static_cast<std::size_t>(tail_size), '\0');
  in.seekg(size - tail_size);
  in.read(&tail[0], tail_size);
  if (!in) Fail(path, "cannot read the file");
  std::size_t end = tail.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(tail[end - 1]))) --end;
  const std::size_t marker = sizeof kStepEnd - 1;
  if (end < marker || tail.compare(end - marker, marker, kStepEnd) != 0)
    Fail(path, std::string("truncated STEP file (it does not end with \"") + kStepEnd + "\")");
}

std::string Text(const Handle(TCollection_HAsciiString) & text) {
  return text.IsNull() ? std::string() : std::string(text->ToCString());
}

// The product of each shape label (by its entry), found through the shape that the reader made of
// each product definition. Only the first definition of a label counts.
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
    StepProduct found{Text(product->Id()), Text(product->Name())};
    if (found.name.empty()) found.name = found.id;
    products.emplace(StepStructureBuilder::EntryOf(label), found);
  }
  return products;
}

bool HasProductDefinition(const Handle(Interface_InterfaceModel) & model) {
  for (Standard_Integer i = 1; i <= model->NbEntities(); ++i)
    if (model->Value(i)->IsKind(STANDARD_TYPE(StepBasic_ProductDefinition))) return true;
  return false;
}

ProductStructure Import(const std::string& path, const StepProgress& caller) {
  CheckFrame(path);
  // The reader's own fractions are rounded: keep what the caller sees from going back.
  double last = 0.0;
  StepProgress progress;
  if (caller) {
    progress = [&caller, &last](double fraction, const std::string& stage) {
      last = std::max(last, fraction);
      caller(last, stage);
    };
  }
  StepMessageCapture& messages = StepMessageCapture::Instance();
  messages.Begin();

  Report(progress, 0.0, "reading");
  STEPCAFControl_Reader reader;
  reader.SetNameMode(Standard_True);
  reader.SetColorMode(Standard_False);
  reader.SetLayerMode(Standard_False);
  reader.SetPropsMode(Standard_False);
  reader.SetGDTMode(Standard_False);
  reader.SetMatMode(Standard_False);
  reader.SetViewMode(Standard_False);
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
    const std::string why = messages.FirstFailure();
    Fail(path, "the STEP reader could not read the file" + (why.empty() ? "" : ": " + why));
  }
  const Handle(Interface_InterfaceModel) model = reader.ChangeReader().WS()->Model();
  if (model.IsNull()) Fail(path, "the STEP reader could not read the file");
  // The transfer dereferences whatever the parser left unresolved: stop at syntax errors.
  const Handle(Interface_Check) global = model->GlobalCheck();
  if (!global.IsNull() && global->HasFailed())
    Fail(path, std::string("syntax error: ") + global->CFail(1));
  if (!HasProductDefinition(model)) Fail(path, "no product in the file");
  Report(progress, 0.3, "reading");

  // The application keeps every document it opened until it is closed.
  struct OpenDocument {
    Handle(TDocStd_Document) handle;
    OpenDocument() { XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", handle); }
    ~OpenDocument() { XCAFApp_Application::GetApplication()->Close(handle); }
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;
  } open;
  Handle(TDocStd_Document)& document = open.handle;
  Handle(StepProgressIndicator) indicator =
      new StepProgressIndicator(progress, "transferring", 0.3, 0.9);
  const bool transferred = reader.Transfer(document, indicator->Start());
  if (!transferred) {
    const std::string why = messages.FirstFailure();
    Fail(path, "no product with a shape could be read" + (why.empty() ? "" : ": " + why));
  }

  Report(progress, 0.9, "building");
  TDF_LabelSequence roots;
  XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(roots);
  if (roots.IsEmpty()) Fail(path, "no product with a shape could be read");
  ProductStructure structure = StepStructureBuilder(ProductsByLabel(reader)).Build(roots, path);
  Report(progress, 1.0, "building");
  return structure;
}

}  // namespace

ProductStructure ImportStep(const std::string& path, const StepProgress& progress) {
  static std::mutex serial;
  std::lock_guard<std::mutex> lock(serial);
  try {
    return Import(path, progress);
  } catch (const Standard_Failure& failure) {
    Fail(path, std::string("the STEP reader failed: ") + failure.GetMessageString());
  }
}

// Open CASCADE's presentation-driver table, made when the XCAF application starts, is a
// process-wide singleton that is never freed. Every program that reads STEP carries this
// hook, so that a leak-checking build reports the program's leaks and not that one. The
// sanitizer runtime looks the hook up by name; elsewhere nothing calls it.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:TPrsStd_DriverTable::Get\n";
}
