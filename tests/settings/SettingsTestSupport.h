#pragma once
// A fresh, empty profile file per test (WINKVZ2_PROFILE), a fresh settings
// store and the start-up values of the current settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "settings/CurrentSettings.h"
#include "settings/ProfileSettings.h"

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("WINKVZ2_PROFILE");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    folder_ = std::make_unique<platform_test::TempFolder>();
    ASSERT_FALSE(folder_->Path().empty());
    dir_ = folder_->Path();
    path_ = folder_->File("WinKVZ2.INI");
    setenv("WINKVZ2_PROFILE", path_.c_str(), 1);
    CProfileSettings::Release();
    CurrentSettings = CurrentSettingsRecord{};
  }

  void TearDown() override {
    CProfileSettings::Release();
    CurrentSettings = CurrentSettingsRecord{};
    if (hadOld_)
      setenv("WINKVZ2_PROFILE", old_.c_str(), 1);
    else
      unsetenv("WINKVZ2_PROFILE");
    platform::ForgetProfileCache(path_);
    folder_.reset();
  }

  static CProfileSettings& Store() { return CProfileSettings::Instance("Korvan"); }

  // The text stored under the key, "<absent>" when there is none.
  std::string Raw(const std::string& section, const std::string& key) const {
    return platform::GetProfileString(section, key, "<absent>", path_);
  }
  void Put(const std::string& section, const std::string& key, const std::string& value) const {
    ASSERT_TRUE(platform::WriteProfileString(section, key, value, path_));
  }
  // The key names of a section as the file spells them.
  std::vector<std::string> Keys(const std::string& section) const {
    return platform::GetProfileKeys(section, path_);
  }
  // The file's lines, untrimmed.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    platform::ReadTextLines(path_, lines);
    return lines;
  }

  std::unique_ptr<platform_test::TempFolder> folder_;
  std::string dir_;
  std::string path_;

 private:
  bool hadOld_ = false;
  std::string old_;
};
