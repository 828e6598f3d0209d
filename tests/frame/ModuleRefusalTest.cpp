// The loader refuses, in words that name the module and the cause, every module file
// that it cannot load sound: what the system would hang or crash on, a module of another
// host or ABI, a frame missing or doubled, an install function that throws, a type
// under a parent that nobody declares. The process goes on after each.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "KORComponent.h"
#include "KOROMModule.h"
#include "ModuleFileName.h"

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

std::string LoadError(const char* name) {
  KORString reason;
  EXPECT_EQ(KOROMModuleLoader::Load(name, &reason), E_FAIL) << name;
  EXPECT_FALSE(KOROMModuleLoader::IsLoaded(name)) << name;
  return reason.Text();
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A folder put first on the module search path for the test's life, for files made to
// stand where the loader looks.
class ScratchModules {
 public:
  ScratchModules() {
    _built = std::getenv("KOR_MODULE_PATH") ? std::getenv("KOR_MODULE_PATH") : "";
    _dir = fs::temp_directory_path() / ("veltrane-loader-" + std::to_string(getpid()));
    fs::create_directories(_dir);
#if defined(_WIN32)
    _putenv_s("KOR_MODULE_PATH", (_dir.string() + ";" + _built).c_str());
#else
    setenv("KOR_MODULE_PATH", (_dir.string() + ":" + _built).c_str(), 1);
#endif
  }
  ~ScratchModules() {
#if defined(_WIN32)
    _putenv_s("KOR_MODULE_PATH", _built.c_str());
#else
    setenv("KOR_MODULE_PATH", _built.c_str(), 1);
#endif
    std::error_code ignored;
    fs::remove_all(_dir, ignored);
  }
  // A good module's file, as built.
  std::string Good() const {
    return Bytes(fs::path(_built) / ModuleFileName("QualifiedInstallModule"));
  }
  fs::path Path(const std::string& name) const { return _dir / ModuleFileName(name); }

 private:
  std::string _built;
  fs::path _dir;
};

// The offset of the module's stamp in its file.
std::size_t StampAt(const std::string& bytes) {
  const std::size_t at = bytes.find("KORSTAMP");
  EXPECT_NE(at, std::string::npos);
  return at;
}

TEST(ModuleRefusal, FilesThatAreNoSoundModuleAreToldBeforeLoading) {
  ScratchModules scratch;
  struct Case {
    const char* name;
    std::function<void(const fs::path&, std::string)> make;  // makes the file from a good one
    std::vector<std::string> said;
  };
  const std::string otherAbi = std::string(KOR_HOST_CXX_ABI) == "GNU" ? "MSVC" : "GNU";
  const std::vector<Case> cases = {
    {"CutShortModule",
     [](const fs::path& at, std::string good) { Write(at, good.substr(0, good.size() / 2)); },
     {"the file is cut short", "not a whole library"}},
    {"FolderModule",
     [](const fs::path& at, std::string) { fs::create_directory(at); },
     {"it is a directory"}},
#if !defined(_WIN32)
    {"FifoModule",
     [](const fs::path& at, std::string) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
     {"not a regular file"}},
#endif
    {"OtherMajorModule",
     [](const fs::path& at, std::string good) {
       good[StampAt(good) + 8] = 7;
       Write(at, good);
     },
     {"built for host 7.1", "another major version", "this is host 0.1"}},
    {"OtherAbiModule",
     [&](const fs::path& at, std::string good) {
       good.replace(StampAt(good) + 16, 8,
                    std::string(otherAbi) + std::string(8 - otherAbi.size(), '\0'));
       Write(at, good);
     },
     {"with the " + otherAbi + " C++ ABI",
      "and this is host 0.1 with the " KOR_HOST_CXX_ABI " C++ ABI"}},
    {"UnstampedModule",
     [](const fs::path& at, std::string good) {
       for (std::size_t i = good.find("vrkabi"); i != std::string::npos; i = good.find("vrkabi", i))
         good.replace(i, 6, "vrkxyz");
       Write(at, good);
     },
     {"carries no stamp", "rebuild it against this one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(scratch.Path(c.name), scratch.Good());
    const std::string error = LoadError(c.name);
    EXPECT_NE(error.find(std::string("cannot load module ") + c.name + " from "), std::string::npos)
        << error;
    for (const std::string& part : c.said) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

// Two frames are seen in the file: neither install function runs.
TEST(ModuleRefusal, TwoFramesInOneModuleAreRefusedUnrun) {
  const std::string error = LoadError("TwoFramesModule");
  EXPECT_NE(error.find("holds 2 module frames"), std::string::npos) << error;
  EXPECT_FALSE(KORExtensionDictionary::IsDeclared("FrameTestFirstFramePart"));
  EXPECT_FALSE(KORExtensionDictionary::IsDeclared("FrameTestSecondFramePart"));
}

TEST(ModuleRefusal, ALibraryWithoutAFrameIsToldHowToMakeOne) {
  const std::string error = LoadError("FramelessLibrary");
  EXPECT_NE(error.find("holds no module frame"), std::string::npos) << error;
  EXPECT_NE(error.find("KOR_MODULE_FRAME(InstallFunction)"), std::string::npos) << error;
}

// What the install function throws ends the load, not the process; a second load says
// the same.
TEST(ModuleRefusal, AnInstallFunctionThatThrowsFailsTheLoadNamingWhatItThrew) {
  const std::string error = LoadError("ThrowingInstallModule");
  EXPECT_NE(error.find("cannot load module ThrowingInstallModule from "), std::string::npos)
      << error;
  EXPECT_NE(error.find("its install function threw: the licence file is missing"),
            std::string::npos)
      << error;
  EXPECT_EQ(LoadError("ThrowingInstallModule"), error);
}

// A parent declared by the module itself or by the host is fine; a misspelt one is named
// with its type.
TEST(ModuleRefusal, ATypeUnderAParentThatNobodyDeclaresIsRefusedNamingBoth) {
  const std::string error = LoadError("UndeclaredParentModule");
  EXPECT_NE(error.find("\"FrameTestTypoPart\" under \"PLMCoreRefrence\""), std::string::npos)
      << error;
  EXPECT_EQ(error.find("FrameTestChildPart"), std::string::npos) << error;
  EXPECT_EQ(LoadError("UndeclaredParentModule"), error);
}

}  // namespace
