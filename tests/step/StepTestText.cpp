/*
 * Loads files whole and builds STEP text in memory for tests. The assembly comes out in one pass:
 * shared instances #1 to #9, then two products, then one block per usage. Later blocks refer back
 * to earlier ones by literal number, so renumbering an instance means changing its references too.
 */
#include "StepTestText.h"

#include <fstream>
#include <sstream>

std::string ReadAll(const std::filesystem::path& file) {
  // Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an
  // empty string.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FlatAssembly(int usages) {
  std::ostringstream out;
  out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
         "FILE_NAME('','',(''),(''),'','','');\n"
         "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
         "#1=APPLICATION_CONTEXT('automotive design');\n"
         "#2=PRODUCT_CONTEXT('',#1,'mechanical');\n"
         "#3=PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');\n"
         "#4=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
         "#5=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNIT_ASSIGNED_CONTEXT((#4))"
         "REPRESENTATION_CONTEXT('',''));\n"
         "#6=CARTESIAN_POINT('',(0.,0.,0.));\n#7=DIRECTION('',(0.,0.,1.));\n"
         "#8=DIRECTION('',(1.,0.,0.));\n#9=AXIS2_PLACEMENT_3D('',#6,#7,#8);\n";
  // Two products, top (#10...) and part (#20...), each with a shape.
  for (int base : {10, 20}) {
    const char* id = base == 10 ? "top" : "part";
    // The offsets matter below: base + 2 gives the definitions #12 and #22, base + 4 the shapes
    // #14 and #24.
    out << "#" << base << "=PRODUCT('" << id << "','" << id << "','',(#2));\n"
        << "#" << base + 1 << "=PRODUCT_DEFINITION_FORMATION('','',#" << base << ");\n"
        << "#" << base + 2 << "=PRODUCT_DEFINITION('design','',#" << base + 1 << ",#3);\n"
        << "#" << base + 3 << "=PRODUCT_DEFINITION_SHAPE('','',#" << base + 2 << ");\n"
        << "#" << base + 4 << "=SHAPE_REPRESENTATION('',(#9),#5);\n"
        << "#" << base + 5 << "=SHAPE_DEFINITION_REPRESENTATION(#" << base + 3 << ",#" << base + 4
        << ");\n";
  }
  // With zero usages the two products remain, unconnected.
  for (int u = 0; u < usages; ++u) {
    // Each usage reserves ten numbers and takes seven: u = 2 writes #120 to #126. Starting at 100
    // stays clear of #25, the last product instance.
    const int n = 100 + 10 * u;
    // The dot after u makes the coordinate a STEP real; usages sit one millimetre apart along x.
    out << "#" << n << "=CARTESIAN_POINT('',(" << u << ".,0.,0.));\n"
        << "#" << n + 1 << "=AXIS2_PLACEMENT_3D('',#" << n << ",#7,#8);\n"
        << "#" << n + 2 << "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('" << u + 1 << "','part_" << u + 1
        << "','',#12,#22,$);\n"
        << "#" << n + 3 << "=ITEM_DEFINED_TRANSFORMATION('','',#9,#" << n + 1 << ");\n"
        << "#" << n + 4 << "=(REPRESENTATION_RELATIONSHIP('','',#24,#14)"
        << "REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#" << n + 3
        << ")SHAPE_REPRESENTATION_RELATIONSHIP());\n"
        << "#" << n + 5 << "=PRODUCT_DEFINITION_SHAPE('','',#" << n + 2 << ");\n"
        << "#" << n + 6 << "=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#" << n + 4 << ",#" << n + 5
        << ");\n";
  }
  out << "ENDSEC;\nEND-ISO-10303-21;\n";
  return out.str();
}
