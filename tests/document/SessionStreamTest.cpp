// A document streamed into a session (PSSessionStream) against the same document read
// whole and built (PSJsonReader, PSSessionBuilder): the same session when the stream
// takes every object, the same whole document (so the same checks and messages) when it
// does not, and the same message when the reading fails.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KORComponent.h"
#include "KORPSSession.h"
#include "PSInput.h"
#include "PSJsonReader.h"
#include "PSSessionBuilder.h"
#include "PSSessionExtractor.h"
#include "PSSessionStream.h"
#include "VeltraneExample.h"

namespace {

PSComponentTypes ExampleTypes() {
  return {VltTypes::kProduct, VltTypes::kProductInstance, VltTypes::kRepresentation,
          VltTypes::kRepresentationInstance};
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What building a document gave: the message of its fault, or the session's document and
// the ids of each reference's children, in order (which the document does not show).
struct Outcome {
  std::string fault;
  ProductStructure document;
  std::vector<std::string> children;
};

Outcome Of(const KORPSSession& session, const ProductStructure& beside) {
  Outcome outcome;
  outcome.document = PSSessionExtractor::Extract(session, beside, ExampleTypes());
  for (const PSReference& reference : outcome.document.references) {
    outcome.children.push_back(reference.id + ":");
    for (const KORPSObject* child : session.ChildrenOf(session.Find(reference.id)))
      outcome.children.back() += " " + child->Id();
  }
  return outcome;
}

// The document read whole, checked and built.
Outcome Whole(const std::string& text) {
  try {
    const ProductStructure document = PSJsonReader::Read(text, "t");
    KORPSSession session;
    PSSessionBuilder::Build(document, session, "t", ExampleTypes());
    return Of(session, PSSessionExtractor::Beside(document));
  } catch (const ProductStructureError& e) {
    return {e.what(), {}, {}};
  }
}

// The document streamed; whether every object went into the session.
Outcome Streamed(const std::string& text, bool& complete) {
  complete = false;
  try {
    PSInput input = PSInput::OfText(text);
    PSSessionStream stream(nullptr, ExampleTypes());
    ProductStructure beside = PSJsonReader::Read(input, "t", stream);
    if (stream.Complete(beside.root)) {
      complete = true;
      return Of(*stream.TakeSession(), beside);
    }
    // What the caller builds from instead: the document as it was read.
    const ProductStructure whole = stream.Whole(beside);
    EXPECT_TRUE(whole == PSJsonReader::Read(text, "t"));
    KORPSSession session;
    PSSessionBuilder::Build(whole, session, "t", ExampleTypes());
    return Of(session, beside);
  } catch (const ProductStructureError& e) {
    return {e.what(), {}, {}};
  }
}

const std::string kHead = R"({"format": "veltrane-product-structure/1", "root": "r", )";
// The lists as the writer writes them, and the same objects in other orders.
const std::string kReferences =
    R"("references": [{"id": "r", "name": "Root", "attributes": {"n": 1, "s": "x", "b": true}},
                      {"id": "a", "type": "TestStreamPart"}, {"id": "b", "type": "VltProduct"}])";
const std::string kInstances =
    R"("instances": [{"id": "a.1", "father": "r", "reference": "a",
                      "placement": {"rotation": [0, -1, 0, 1, 0, 0, 0, 0, 1],
                                    "translation": [1, -0.0, 2.5e-300]}},
                     {"id": "b.1", "father": "a", "reference": "b", "name": "B one",
                      "attributes": {"r": 0.1}}, {"id": "b.2", "father": "r", "reference": "b"}])";
const std::string kRepReferences =
    R"("representationReferences": [{"id": "s", "geometry": "s.stl"}, {"id": "t"}])";
const std::string kRepInstances =
    R"("representationInstances": [{"id": "s.1", "father": "r", "reference": "s"},
                                   {"id": "t.1", "father": "b", "reference": "t"}])";

std::string Document(const std::vector<std::string>& lists) {
  std::string text = kHead;
  for (std::size_t i = 0; i < lists.size(); ++i) text += (i ? ", " : "") + lists[i];
  return text + "}";
}

}  // namespace

class SessionStreamTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VltInstallExample();
    KORExtensionDictionary::DeclareType("TestStreamPart", VltTypes::kProduct);
  }
};

TEST_F(SessionStreamTest, BuildsWhatTheWholeDocumentBuilds) {
  const std::string& refs = kReferences;
  const std::string& insts = kInstances;
  const std::string& reps = kRepReferences;
  const std::string& repInsts = kRepInstances;
  // A list named with no objects, and an instance that names a fault after the objects
  // that went in, for each check the stream leaves to the whole document.
  const auto faulty = [&](const std::string& instance) {
    return Document(
        {refs, R"("instances": [{"id": "a.1", "father": "r", "reference": "a"}, )" + instance + "]",
         reps, repInsts});
  };
  const struct {
    const char* name;
    std::string text;
    bool streams;  // every object goes into the session as it comes
  } cases[] = {
      {"the writer's order", Document({refs, insts, reps, repInsts}), true},
      {"the sample", Slurp(VELTRANE_SAMPLE_JSON), true},
      {"representations first", Document({reps, refs, insts, repInsts}), true},
      {"no representation instances", Document({refs, insts, reps}), true},
      {"instances before their references", Document({insts, refs, reps, repInsts}), false},
      {"representation instances before instances", Document({refs, reps, repInsts, insts}), false},
      {"representation instances before their references", Document({refs, insts, repInsts, reps}),
       false},
      {"representation instances and no instances",
       Document({refs, reps, R"("representationInstances": [{"id": "s.1", "father": "r",
                                                              "reference": "s"}])"}),
       false},
      {"no root", R"({"format": "veltrane-product-structure/1", "root": "r"})", false},
      {"a root that is an instance",
       Document({refs, insts}).replace(kHead.find("\"r\", "), 3, "\"a.1\""), false},
      {"an unknown root", Document({refs}).replace(kHead.find("\"r\", "), 3, "\"x\""), false},
      {"an unknown father", faulty(R"({"id": "x", "father": "ghost", "reference": "a"})"), false},
      {"an unknown reference", faulty(R"({"id": "x", "father": "r", "reference": "ghost"})"),
       false},
      {"a representation for a reference",
       faulty(R"({"id": "x", "father": "r", "reference": "s"})"), false},
      {"an instance for a father", faulty(R"({"id": "x", "father": "a.1", "reference": "a"})"),
       false},
      {"a cycle", faulty(R"({"id": "x", "father": "a", "reference": "r"})"), false},
      {"an instance of itself", faulty(R"({"id": "x", "father": "a", "reference": "a"})"), false},
      {"an id used twice", faulty(R"({"id": "b", "father": "r", "reference": "a"})"), false},
      {"an id used by a later list", faulty(R"({"id": "s", "father": "r", "reference": "a"})"),
       false},
      {"an empty id", faulty(R"({"id": "", "father": "r", "reference": "a"})"), false},
      {"a reflection", faulty(R"({"id": "x", "father": "r", "reference": "a",
                                  "placement": {"rotation": [-1, 0, 0, 0, 1, 0, 0, 0, 1]}})"),
       false},
      {"a base type", faulty(R"({"id": "x", "father": "r", "reference": "a",
                                 "type": "PLMCoreInstance"})"),
       false},
      {"an undeclared type", faulty(R"({"id": "x", "father": "r", "reference": "a",
                                        "type": "NoSuchType"})"),
       false},
      {"a type of another kind", faulty(R"({"id": "x", "father": "r", "reference": "a",
                                            "type": "VltProduct"})"),
       false},
      {"a fault of form after objects went in",
       faulty(R"({"id": "x", "father": "r", "reference": "a", "colour": "red"})"), false},
      {"malformed after objects went in", Document({refs, insts}) + "]", false},
      {"a fault of form in an earlier list than a later fault",
       Document({R"("instances": [{"id": "x", "father": "ghost", "reference": "a"}])",
                 R"("references": [{"id": "r"}, {"id": 7}])"}),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome whole = Whole(c.text);
    bool complete = false;
    const Outcome streamed = Streamed(c.text, complete);
    EXPECT_EQ(complete, c.streams);
    EXPECT_EQ(streamed.fault, whole.fault);
    EXPECT_TRUE(streamed.document == whole.document);
    EXPECT_EQ(streamed.children, whole.children);
    // A stream that takes every object holds a sound document.
    if (c.streams) {
      EXPECT_EQ(whole.fault, "");
    }
  }
}
