/*
 * Turns a STEP file into a document by one of two routes. ImportStep and ImportStepText end in
 * Read, which scans the bytes in this process and passes the facts found to the structure rules.
 * ImportStepContained and MeshStepContained instead start the program that StepReaderProgram names
 * and leave the waiting, the limits and the answer to StepContainment. Each entry takes its limits
 * afresh from the environment, and those given a path open the file before any scan or child
 * program starts.
 */
#include "StepImport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "StepContainment.h"
#include "StepFileBytes.h"
#include "StepScanner.h"
#include "StepStructureRules.h"

namespace {

// The scan, then the rules; the progress of the reading is the share of the bytes read.
ProductStructure Read(const StepFileBytes& bytes, const std::string& origin,
                      const StepProgress& progress, const StepLimits& limits) {
  StepScanner::Options options;
  // The largest share reported so far. Both progress callbacks hold it by reference, so it has to
  // outlive the scan and the build.
  double read = 0;
  if (progress) {
    progress(0.0, "reading");
    options.progress = [&progress, &read](double share) {
      read = std::max(read, share);
      progress(read, "reading");
    };
  }
  // The shift turns megabytes into bytes, 512 into 536870912. Zero, or a limit at or above the
  // largest, leaves the scanner's own default in place.
  if (limits.megabytes > 0 && limits.megabytes < StepLimits::kLargestMegabytes)
    options.memoryBytes = limits.megabytes << 20;
  options.memoryMessage = StepLimits::OutOfMemory(options.memoryBytes > 0 ? limits.megabytes : 0);
  if (limits.seconds <= StepLimits::kLongestSeconds) options.seconds = limits.seconds;
  options.timeMessage = "the STEP reader did not finish within " + limits.TimeLimit();
  try {
    StepScanner::Result scanned = StepScanner::Scan(bytes, origin, options);
    StepStructureRules::Progress building;
    if (progress)
      building = [&progress, &read](double fraction) {
        // Building fills what the reading left of the scale, so the bar never jumps back: with
        // read at 0.6, a fraction of 0.5 reports 0.8, and 1 reports 1.
        progress(read + (1.0 - read) * fraction, "building");
      };
    return StepStructureRules::Build(std::move(scanned.facts), origin, building);
  } catch (const std::bad_alloc&) {
    // Memory may run out in the scan or in the rules; both end as the same error naming origin.
    throw ProductStructureError::At(origin, options.memoryMessage);
  }
}

}  // namespace

ProductStructure ImportStep(const std::string& path, const StepProgress& progress) {
  const StepLimits limits = StepLimits::FromEnvironment();
  const StepFileBytes bytes = StepFileBytes::Open(path);
  return Read(bytes, path, progress, limits);
}

ProductStructure ImportStepText(const std::string& text, const std::string& origin) {
  return Read(StepFileBytes::Borrow(text), origin, StepProgress(), StepLimits::FromEnvironment());
}

ProductStructure ImportStepContained(const std::string& path, const StepProgress& progress) {
  // The file's presence and kind are told without starting a reader; its answer is
  // bounded by what the file could hold.
  const StepFileBytes bytes = StepFileBytes::Open(path);
  StepLimits limits = StepLimits::FromEnvironment();
  limits.answerBytes = StepLimits::AnswerBound(bytes.Size());
  return StepContainment::Run(path, {StepReaderProgram(), path}, limits, progress);
}

void MeshStepContained(const std::string& path, double deflection,
                       const StepContainment::MeshSink& meshes, const StepProgress& progress) {
  const StepFileBytes bytes = StepFileBytes::Open(path);
  StepLimits limits = StepLimits::FromEnvironment();
  limits.answerBytes = StepLimits::AnswerBound(bytes.Size());
  // Every digit, so that the reader meshes with the deflection asked for.
  char given[32];
  // Seventeen significant digits bring any finite double back unchanged. The longest such text has
  // 24 characters, so it fits with its terminating zero.
  std::snprintf(given, sizeof given, "%.17g", deflection);
  StepContainment::RunMeshes(path, {StepReaderProgram(), "--mesh", given, path}, limits, progress,
                             meshes);
}

std::string StepReaderProgram() {
  if (const char* program = std::getenv("VELTRANE_STEP_READER"))
    if (*program) return program;
  // Beside the program that reads, as the build and an installation place them.
  char self[4096];
  // readlink writes no terminating zero, so the path is built from the returned length. On failure
  // it returns -1 and the folder stays the current one.
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder = ".";
  if (length > 0) {
    const std::string path(self, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) folder = path.substr(0, slash);
  }
  return folder + "/veltrane-step-reader";
}
