#pragma once
// Helpers of the user-interface tests: the fixture folder as the program
// folder, a profile of the test's own, the fixture devices loaded, and
// recorders for message boxes, beeps, sounds and file dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "device/DeviceTestFiles.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Sound.h"
#include "settings/CurrentSettings.h"
#include "settings/ProfileSettings.h"
#include "support/TempFolder.h"
#include "operations/WinKVZDoc.h"
#include "ui/AppDocument.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

namespace uitest {

inline std::string ReadFile(const std::string& path) { return platform_test::ReadBytes(path); }

// Acts on the modal dialog that comes up next, at the first turn of the
// event loop (the dialog must be up by then).
inline void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(nullptr, dialog);
    act(dialog);
  });
}

// A device information object that holds only `record`, selected, with the
// environment set, the entry on and the ID check pending as given.
inline CMcuInfo OneDevice(const CMcuDevice& record, bool environmentSet, bool entry, bool idPending) {
  CMcuInfo info;
  info.devices = {record};
  info.selectedDevice = 0;
  info.settingDone = environmentSet ? 1 : 0;
  info.deviceEntryOn = entry ? 1 : 0;
  info.idCheckNeeded = idPending ? 1 : 0;
  return info;
}

// Saves the picture as build/screenshots/<name>.png; TRUE when the file was
// written and holds more than one colour.
inline bool SaveScreenshot(const QImage& image, const QString& name) {
  const QString folder = QString(WINKVZ_BINARY_DIR) + "/screenshots";
  QDir().mkpath(folder);
  const QString path = folder + "/" + name + ".png";
  // Tests run in parallel processes and some save the same picture: write a
  // file of this process and rename it over the old one, so no reader ever
  // sees a half-written or removed file.
  const QString partial = path + "." + QString::number(QCoreApplication::applicationPid()) + ".part";
  if (!image.save(partial, "PNG")) return false;
  if (std::rename(partial.toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0) {
    QFile::remove(partial);
    return false;
  }
  const QImage saved = image;
  if (saved.isNull()) return false;
  const QRgb first = saved.pixel(0, 0);
  for (int y = 0; y < saved.height(); y += 3) {
    for (int x = 0; x < saved.width(); x += 3) {
      if (saved.pixel(x, y) != first) return true;
    }
  }
  return false;
}

// The same with the widget's picture.
inline bool Screenshot(QWidget* widget, const QString& name) {
  return SaveScreenshot(widget->grab().toImage(), name);
}

// Everything a dialog test needs around it, undone at the end of the test.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture()
      : home_(devtest::FixturesDir()),
        profile_("WINKVZ2_PROFILE", scratch_.File("WinKVZ2.INI")) {
    CurrentSettings = CurrentSettingsRecord{};
    ui::SetMessageBoxHandler(
        [this](const std::string& text, const std::string& caption, MessageIcon icon) {
          boxes.push_back(text);
          captions.push_back(caption);
          errorIcons += icon == MessageIcon::kError ? 1 : 0;
        });
    ui::SetBeepHandler([this] { ++beeps; });
    platform::SetSoundPlayer([this](const std::string& path, bool) { played.push_back(path); });
    ui::SetFileDialogHandler([this](const ui::FileDialogRequest& request) {
      requests.push_back(request);
      return chosenFile;
    });
  }
  ~UiFixture() override {
    ui::SetMessageBoxHandler({});
    ui::SetBeepHandler({});
    platform::SetSoundPlayer({});
    ui::SetFileDialogHandler({});
    CurrentSettings = CurrentSettingsRecord{};
  }

  // The device information with the table of unit `unitCode` loaded and
  // device `device` selected.
  static CMcuInfo LoadUnit(int unitCode, int device = 0) {
    CMcuInfo info;
    EXPECT_TRUE(info.ReadSystemInf());
    info.mcuUnitCode = unitCode;
    info.tblFileName = info.GetTblFileName(unitCode);
    EXPECT_EQ(0, info.LoadTbl(info.tblFileName));
    info.selectedDevice = device;
    return info;
  }

  std::string Profile() const { return ReadFile(scratch_.File("WinKVZ2.INI")); }
  // "<absent>" when the profile has no such key.
  static std::string ProfileValue(const std::string& section, const std::string& key) {
    return platform::GetProfileString(section, key, "<absent>", platform::ProfilePath());
  }
  std::string ScratchFile(const std::string& name) const { return scratch_.File(name); }

  std::vector<std::string> boxes;
  std::vector<std::string> captions;
  int errorIcons = 0;
  int beeps = 0;
  std::vector<std::string> played;
  std::vector<ui::FileDialogRequest> requests;
  std::optional<std::string> chosenFile;

 private:
  devtest::ScratchDir scratch_;
  devtest::ScopedProgramFolder home_;
  devtest::ScopedEnv profile_;
};

// A dialog test's fixture with the application's document: unit 1 of the
// fixtures loaded, its first device chosen, the port taken as open.
class DocumentFixture : public UiFixture {
 protected:
  DocumentFixture() {
    document.m_mcuInfo = LoadUnit(1);
    document.m_bPortOpen = true;
    ui::SetDocument(&document);
  }
  ~DocumentFixture() override { ui::SetDocument(nullptr); }

  CWinKVZDoc document;
};

}  // namespace uitest
