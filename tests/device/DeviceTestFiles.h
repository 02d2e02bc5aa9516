#pragma once
// Helpers of the device-file tests: a scratch folder that lives as long as
// the test, files written into it, and the fixture folder as the program
// folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "support/TempFolder.h"

namespace devtest {

inline std::string FixturesDir() { return WINKVZ_FIXTURES_DIR; }

// A scratch folder that lives as long as the test, and an environment
// variable set for a scope: the shared test helpers.
using ScratchDir = platform_test::TempFolder;
using platform_test::ScopedEnv;

// Makes `folder` the program folder for the scope.
class ScopedProgramFolder {
 public:
  explicit ScopedProgramFolder(const std::string& folder) : env_("WINKVZ2_HOME", folder) {}

 private:
  ScopedEnv env_;
};

// Makes `folder` the current folder for the scope.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::string& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

 private:
  std::filesystem::path old_;
};

}  // namespace devtest
