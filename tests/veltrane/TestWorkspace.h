// TestWorkspace: a veltrane workspace opened on a product structure given as JSON text,
// as the command opens a file: the text goes to a file of its own in the temporary
// folder, removed when the workspace goes. The modules come through the loader
// (KOR_MODULE_PATH), as in the command.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "VeltraneWorkspace.h"

class TestWorkspace {
 public:
  explicit TestWorkspace(const std::string& json) {
    static int opened = 0;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    _file = std::filesystem::temp_directory_path() /
            ("veltrane-" + std::string(test ? test->name() : "test") + "-" +
             std::to_string(++opened) + ".json");
    std::ofstream(_file, std::ios::binary) << json;
    VeltraneWorkspace::LoadModules();
    _workspace.Open(_file.string());
  }
  ~TestWorkspace() {
    std::error_code ignored;
    std::filesystem::remove(_file, ignored);
  }
  TestWorkspace(const TestWorkspace&) = delete;
  TestWorkspace& operator=(const TestWorkspace&) = delete;

  const VeltraneWorkspace& Get() const { return _workspace; }

 private:
  std::filesystem::path _file;
  VeltraneWorkspace _workspace;
};
