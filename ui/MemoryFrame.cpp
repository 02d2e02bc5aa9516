// The dump window's frame: files dropped on it go into programmer RAM.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <deque>

#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "ui/AppDocument.h"
#include "ui/ChildFrame.h"
#include "ui/Messages.h"
#include "ui/dialogs/CommandDlg.h"

namespace {

// Files waiting for the download that runs; one queue for the program, as
// there is one document.
std::deque<std::string>& PendingFiles() {
  static std::deque<std::string> files;
  return files;
}
bool g_downloading = false;

}  // namespace

void CMemoryFrame::DownloadFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) PendingFiles().push_back(path);
  // A drop during a download (its progress window lets events run) only
  // queues its files: the running loop takes them in turn.
  if (g_downloading) return;
  CWinKVZDoc* document = ui::GetDocument();
  if (!document) {
    PendingFiles().clear();
    return;
  }
  g_downloading = true;
  while (!PendingFiles().empty()) {
    const std::string path = PendingFiles().front();
    PendingFiles().pop_front();
    // Pending painting is done before the download starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!document->Download(path, true)) {
      std::string error = theLogMessage.error;
      if (error.empty()) error = ErrorTextOfStatus(document->GetStatus());
      document->ShowMessage(error, true, ui::kErrorCaption);
    }
  }
  g_downloading = false;
}

void CMemoryFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMemoryFrame::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.push_back(ui::FromQt(url.toLocalFile()));
  }
  if (paths.empty()) return;
  event->acceptProposedAction();
  // Once the drop has ended: the source does not wait for the downloads.
  QTimer::singleShot(0, this, [this, paths] { DownloadFiles(paths); });
}
