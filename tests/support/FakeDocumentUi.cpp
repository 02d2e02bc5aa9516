/*
 * Plays the user interface from variables that a test sets and reads. One object stands behind the
 * seven pointers Parts fills in, so it must outlive the DocumentUi made from it. Job windows and
 * transfer bars are small adapter objects handed to the caller, and they write what they are told
 * back into the fake's public records, where a test can read it once the window is gone.
 */
#include "support/FakeDocumentUi.h"

namespace test_support {

namespace {

// The job record is shared with the fake's `jobs` list, so it survives the window's destruction.
// The fake itself is held by reference and must outlive the window.
class FakeJobWindow : public IJobWindow {
 public:
  FakeJobWindow(FakeDocumentUi& ui, std::shared_ptr<FakeDocumentUi::Job> job)
      : ui_(ui), job_(std::move(job)) {}
  void SetProgress(int percent) override {
    // Recorded before the hook runs, so the hook finds the new percentage at the back of
    // `progress`.
    job_->progress.push_back(percent);
    if (ui_.whileJobShows) ui_.whileJobShows(*job_);
  }
  void ProcessEvents() override {
    ++job_->eventRuns;
    if (ui_.whileJobRuns) ui_.whileJobRuns(*job_);
  }
  bool CancelRequested() override {
    // Reporting a cancel also closes the window, so a Close that follows counts in closedAgain.
    if (job_->cancel) job_->closed = true;
    return job_->cancel;
  }
  void Close() override {
    if (job_->closed) ++job_->closedAgain;
    job_->closed = true;
  }

 private:
  FakeDocumentUi& ui_;
  std::shared_ptr<FakeDocumentUi::Job> job_;
};

class FakeTransferProgress : public ITransferProgress {
 public:
  explicit FakeTransferProgress(FakeDocumentUi& ui) : ui_(ui) {}
  void SetStatusText(const std::string& text) override { ui_.transferTexts.push_back(text); }
  void SetProgress(int percent) override { ui_.transferProgress.push_back(percent); }

 private:
  FakeDocumentUi& ui_;
};

}  // namespace

DocumentUi FakeDocumentUi::Parts() {
  DocumentUi parts;
  parts.log = this;
  parts.messages = this;
  parts.waitCursor = this;
  parts.views = this;
  parts.pump = this;
  parts.jobs = this;
  parts.dialogs = this;
  return parts;
}

bool FakeDocumentUi::OpenLogWindow() {
  ++logWindowOpens;
  logWindowOpen = logWindowCanOpen;
  return logWindowOpen;
}

bool FakeDocumentUi::ChooseLogFile(std::string& path) {
  // On an empty answer `path` keeps the caller's value.
  if (chosenLogFile.empty()) return false;
  path = chosenLogFile;
  return true;
}

std::unique_ptr<IJobWindow> FakeDocumentUi::OpenProgressWindow(const std::string& message,
                                                               const std::string& caption) {
  // A refused window leaves no entry in `jobs`.
  if (!jobWindowsCanOpen) return nullptr;
  jobs.push_back(std::make_shared<Job>());
  jobs.back()->caption = caption;
  jobs.back()->message = message;
  return std::make_unique<FakeJobWindow>(*this, jobs.back());
}

std::unique_ptr<IJobWindow> FakeDocumentUi::OpenCancelWindow(const std::string& caption) {
  if (!jobWindowsCanOpen) return nullptr;
  jobs.push_back(std::make_shared<Job>());
  jobs.back()->caption = caption;
  jobs.back()->cancelWindow = true;
  return std::make_unique<FakeJobWindow>(*this, jobs.back());
}

bool FakeDocumentUi::EditEnvironment(CMcuInfo& working) {
  ++environmentRuns;
  return environment ? environment(working) : true;
}

bool FakeDocumentUi::RunFirmwareUpdate(CWinKVZDoc& document) {
  ++firmwareRuns;
  return firmwareUpdate ? firmwareUpdate(document) : false;
}

std::unique_ptr<ITransferProgress> FakeDocumentUi::OpenMapFileDownload() {
  ++mapFileWindows;
  return MakeTransferProgress();
}

std::unique_ptr<ITransferProgress> FakeDocumentUi::MakeTransferProgress() {
  return std::make_unique<FakeTransferProgress>(*this);
}

}  // namespace test_support
