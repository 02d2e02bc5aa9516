#pragma once
// The firmware update and the map-file download as the user meets them: the
// real document and link against the emulated programmer on COM1, a copy of
// the fixture device files as the program folder, the real firmware dialog
// and map-file window, waiting events run; the rest of the document's user
// interface is the recording fake.
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/Fault.h"
#include "operations/DocumentTestBed.h"
#include "support/FaultText.h"
#include "ui/SetupDialogs.h"
#include "ui/dialogs/FirmwareUpdateLogic.h"
#include "ui/dialogs/MapDownloadDlg.h"

namespace transfer_test {

using test_support::MakeFault;

// The lines of a text file with CR LF line ends, and back.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
inline std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// What the map-file window showed at each report of the download.
struct MapWindowRecord {
  int windows = 0;
  int reports = 0;
  bool alwaysVisible = true;
  std::vector<std::string> labels;  // the status line, at each report
  int lastBar = -1;                 // the bar at the last report
  QPointer<QWidget> window;         // null once the window is gone
};

// The document's user interface: the fake, with a pump that lets waiting
// events run as the application's does (and a hook that runs before it), the real map-file window and, when a test asks for
// it, the real firmware dialog.
class DialogUi : public test_support::FakeDocumentUi {
 public:
  void PumpWaitingMessages() override {
    ++pumps;
    if (onPump) onPump();
    QCoreApplication::processEvents();
  }

  std::unique_ptr<ITransferProgress> OpenMapFileDownload() override {
    ++map.windows;
    std::unique_ptr<ITransferProgress> window = setup->OpenMapFileDownload();
    map.window = dynamic_cast<CMapFileDownloadDlg*>(window.get());
    return std::make_unique<Recorder>(std::move(window), map);
  }

  std::function<void()> onPump;
  std::unique_ptr<CSetupDialogs> setup;
  MapWindowRecord map;

 private:
  class Recorder : public ITransferProgress {
   public:
    Recorder(std::unique_ptr<ITransferProgress> real, MapWindowRecord& record)
        : real_(std::move(real)), record_(record) {}
    void SetStatusText(const std::string& text) override {
      real_->SetStatusText(text);
      Record();
    }
    void SetProgress(int percent) override {
      real_->SetProgress(percent);
      Record();
    }

   private:
    void Record() {
      ++record_.reports;
      QWidget* window = record_.window;
      record_.alwaysVisible = record_.alwaysVisible && window && window->isVisible();
      if (!window) return;
      if (auto* label = qobject_cast<QLabel*>(ui::FindControl(window, mapctl::StatusText)))
        record_.labels.push_back(label->text().toStdString());
      if (auto* bar = qobject_cast<QProgressBar*>(ui::FindControl(window, mapctl::Progress)))
        record_.lastBar = bar->value();
    }

    std::unique_ptr<ITransferProgress> real_;
    MapWindowRecord& record_;
  };
};

// Everything of one case, fresh: program folder, profile, emulator, document.
struct Bed {
  explicit Bed(emu::ProgrammerOptions options = {},
               const std::string& profile = doc_test::TestFiles::DefaultProfile())
      : files(profile), emulator(std::move(options)) {
    ui.setup = std::make_unique<CSetupDialogs>(doc);
  }
  ~Bed() { doc.ClosePort(); }

  // A file of the program folder, replaced before Start.
  std::string HomeFile(const std::string& name) const { return files.HomePath() + "/" + name; }

  // The emulator on COM1, the document as the application starts it, the
  // port open.
  bool Start() {
    if (!emulator.Start()) return false;
    doc.SetUi(ui.Parts());
    if (!doc.m_mcuInfo.ReadSystemInf()) return false;
    doc.m_mcuInfo.hasFirmFile = doc.m_mcuInfo.ReadFirmwareFileInfo() ? 1 : 0;
    LoadComIfSettings();
    return doc.OpenPort(InterfaceType::kRs232c);
  }

  std::string MonitorVersion() {
    return emulator.programmer.WithState(
        [](emu::ProgrammerState& s) { return emu::VersionText(s.monitorVersion); });
  }
  std::uint32_t FirmwarePrograms() {
    return emulator.programmer.WithState(
        [](emu::ProgrammerState& s) { return s.firmwarePrograms; });
  }
  std::string FirmwareTime() const { return files.Profile("F/W Prog", "F/W File MTime"); }

  doc_test::TestFiles files;
  doc_test::EmulatedProgrammer emulator;
  DialogUi ui;
  CWinKVZDoc doc;
};

}  // namespace transfer_test
