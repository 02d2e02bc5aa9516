#pragma once
// Shared by the fuzz targets: a folder of this process below the current
// folder, made the program folder, into which each input is written. The
// folder is removed when the process ends.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzfile {

inline const std::string& Folder() {
  // Never destroyed, so that the clean-up at exit can still read it.
  static const std::string* folder = [] {
    std::string name = "fuzz-work-" + std::to_string(getpid());
    mkdir(name.c_str(), 0755);
    auto* full = new std::string((std::filesystem::current_path() / name).string());
    setenv("WINKVZ2_HOME", full->c_str(), 1);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return full;
  }();
  return *folder;
}

// Writes the input as `name` in the folder; returns its path.
inline std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::string path = Folder() + "/" + name;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace fuzzfile
