// step_assembly_generator: writes a large STEP assembly with Open CASCADE's writer, for
// the STEP import benchmark: a root assembly holding a number of sub-assemblies, each
// holding instances of box parts of several sizes, every instance at a place and turn of
// its own. The file is made, not kept in the repository.
//
// Usage: step_assembly_generator OUT.stp [PARTS ASSEMBLIES INSTANCES_PER_ASSEMBLY]
// (defaults 300 200 500: 100,200 instances).
#include <BRepPrimAPI_MakeBox.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cstdio>
#include <cstdlib>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: %s OUT.stp [PARTS ASSEMBLIES INSTANCES_PER_ASSEMBLY]\n", argv[0]);
    return 2;
  }
  const int parts = argc == 5 ? std::atoi(argv[2]) : 300;
  const int assemblies = argc == 5 ? std::atoi(argv[3]) : 200;
  const int perAssembly = argc == 5 ? std::atoi(argv[4]) : 500;
  if (parts < 1 || assemblies < 1 || perAssembly < 1) {
    std::fprintf(stderr, "%s: the counts must be above 0\n", argv[0]);
    return 2;
  }

  // The writer's statistics would fill the terminal.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  std::vector<TDF_Label> boxes;
  for (int p = 0; p < parts; ++p) {
    const double size = 5.0 + p % 17;
    const TDF_Label box = shapes->AddShape(
        BRepPrimAPI_MakeBox(size, size + 1 + p % 5, size + 2 + p % 7).Shape(), Standard_False);
    TDataStd_Name::Set(box, ("box-" + std::to_string(p)).c_str());
    boxes.push_back(box);
  }
  const TDF_Label root = shapes->NewShape();
  TDataStd_Name::Set(root, "plant");
  unsigned seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  for (int a = 0; a < assemblies; ++a) {
    const TDF_Label assembly = shapes->NewShape();
    TDataStd_Name::Set(assembly, ("rack-" + std::to_string(a)).c_str());
    for (int i = 0; i < perAssembly; ++i) {
      gp_Trsf place;
      place.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), (next() % 360) * M_PI / 180.0);
      gp_Trsf move;
      move.SetTranslation(gp_Vec(30.0 * (i % 25), 30.0 * (i / 25), 0.5 * (next() % 100)));
      const TDF_Label component =
          shapes->AddComponent(assembly, boxes[static_cast<std::size_t>(next()) % boxes.size()],
                               TopLoc_Location(move * place));
      TDataStd_Name::Set(component, ("box_" + std::to_string(i)).c_str());
    }
    gp_Trsf move;
    move.SetTranslation(gp_Vec(1000.0 * (a % 20), 1000.0 * (a / 20), 0));
    const TDF_Label component = shapes->AddComponent(root, assembly, TopLoc_Location(move));
    TDataStd_Name::Set(component, ("rack_" + std::to_string(a)).c_str());
  }
  shapes->UpdateAssemblies();

  STEPCAFControl_Writer writer;
  Interface_Static::SetCVal("write.step.schema", "AP214IS");
  if (!writer.Transfer(document, STEPControl_AsIs) || writer.Write(argv[1]) != IFSelect_RetDone) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  XCAFApp_Application::GetApplication()->Close(document);
  std::printf("%s: %d parts, %d assemblies, %d instances\n", argv[1], parts, assemblies,
              assemblies * perAssembly + assemblies);
  return 0;
}

// The writer's process-wide tables and what Open CASCADE's allocator keeps are never
// freed; the tests run this program in their sanitizer builds, whose leak check would
// take them for leaks of the generator. The sanitizer runtime looks the hook up by name;
// elsewhere nothing calls it.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libTK\n";
}
