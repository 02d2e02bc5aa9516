#include "ui/dialogs/TransferDlgs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "operations/WinKVZDoc.h"
#include "settings/AppSettings.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/dialogs/DialogForms.h"
#include "ui/dialogs/CommandDlgLogic.h"
#include "ui/dialogs/RamDialogLogic.h"

using namespace transferctl;
using ui::FromQt;
using ui::ToQt;

namespace {

template <class T>
T* WithId(T* widget, int id) {
  widget->setProperty(ui::kControlIdProperty, id);
  return widget;
}

// Characters of the file-name field: room for a full path as users keep
// their HEX files in project folders, and no wider whatever the history
// holds.
constexpr int kFileNameChars = 60;

// The file-name combo of the history: as wide as its field, whatever the
// entries; a long entry is shortened in the middle in the list (its start
// and its file name stay), and its tool tip shows it whole.
class HistoryCombo : public QComboBox {
 public:
  explicit HistoryCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kFileNameChars);
    setItemDelegate(new QStyledItemDelegate(this));
    view()->setTextElideMode(Qt::ElideMiddle);
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  void AddEntry(const QString& entry) {
    addItem(entry);
    setItemData(count() - 1, entry, Qt::ToolTipRole);
  }
  void showPopup() override {
    QComboBox::showPopup();
    // The list is no wider than the field.
    QWidget* popup = view()->window();
    if (popup != window() && popup->width() > width()) popup->resize(width(), popup->height());
  }
};

}  // namespace

UploadValues& RememberedUploadValues() {
  static UploadValues values;
  return values;
}

// ---- CFileTransferDlg ----

CFileTransferDlg::CFileTransferDlg(int templateId, const char* caption, CWinKVZDoc& document,
                                   HistoryLoader load, HistorySaver save, QWidget* parent)
    : CCommandDlg(templateId, parent), m_document(document), m_save(save) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_grid = new QGridLayout;
  m_grid->setColumnStretch(1, 1);
  layout->addLayout(m_grid);
  auto* label = new QLabel("File Name(&F):", this);
  m_combo = WithId(new HistoryCombo(this), FileNameCombo);
  label->setBuddy(m_combo);
  auto* browse = WithId(new QPushButton("&Browse...", this), Browse);
  browse->setAutoDefault(false);
  m_grid->addWidget(label, 0, 0);
  m_grid->addWidget(m_combo, 0, 1);
  m_grid->addWidget(browse, 0, 2);
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });

  std::vector<std::string> loaded;
  load(loaded);
  m_history = CleanHistory(loaded);
  FillCombo();
  SetFileName(m_history.empty() ? std::string() : m_history.front());
}

void CFileTransferDlg::FinishForm() {
  static_cast<QVBoxLayout*>(layout())->addLayout(form::ButtonRow(this, false));
  m_combo->setFocus();
}

std::string CFileTransferDlg::FileName() const { return FromQt(m_combo->currentText()); }

void CFileTransferDlg::SetFileName(const std::string& name) {
  m_combo->setEditText(ToQt(name));
}

void CFileTransferDlg::FillCombo() {
  const QString typed = m_combo->currentText();
  m_combo->clear();
  for (const std::string& entry : m_history)
    static_cast<HistoryCombo*>(m_combo)->AddEntry(ToQt(entry));
  m_combo->setEditText(typed);
}

void CFileTransferDlg::AddToHistory(const std::string& name) {
  AddToFileHistory(m_history, name);
  FillCombo();
  SetFileName(name);
  m_save(m_history);
}

// ---- Download ----

CDownloadDlg::CDownloadDlg(CWinKVZDoc& document, QWidget* parent)
    : CFileTransferDlg(135, "Download", document, &CWinKVZAppSettings::LoadDownloadHistory,
                       &CWinKVZAppSettings::SaveDownloadHistory, parent) {
  FinishForm();
}

bool CDownloadDlg::CheckInput() { return !FileName().empty(); }

void CDownloadDlg::accept() {
  if (!CheckInput()) {
    ui::Beep();
    return;
  }
  const std::string name = FileName();
  AddToHistory(name);
  if (m_document.Download(name, true)) {
    CCommandDlg::accept();
    return;
  }
  ShowLastError();
}

void CDownloadDlg::OnBrowse() {
  ui::FileDialogRequest request;
  request.mode = ui::FileDialogMode::kOpen;
  request.initialName = FileName();
  request.filter = kDownloadFilter;
  request.title = "Download";
  request.mustExist = true;
  if (const std::optional<std::string> chosen = ui::ChooseFile(request)) SetFileName(*chosen);
}

// ---- Upload ----

CUploadDlg::CUploadDlg(CWinKVZDoc& document, QWidget* parent)
    : CFileTransferDlg(168, "Upload", document, &CWinKVZAppSettings::LoadUploadHistory,
                       &CWinKVZAppSettings::SaveUploadHistory, parent) {
  auto row = [this](int r, const char* text, QWidget* field) {
    auto* label = new QLabel(text, this);
    label->setBuddy(field);
    Grid()->addWidget(label, r, 0);
    Grid()->addWidget(field, r, 1, 1, 2);
  };
  m_type = WithId(new QComboBox(this), HexType);
  m_type->addItem("Intel expansion HEX format", 0);
  m_type->addItem("Motorola S format", 1);
  row(1, "HEX type(&H):", m_type);
  auto* start = WithId(new CHexEdit(this), Start);
  auto* end = WithId(new CHexEdit(this), End);
  row(2, "Start address(&S):", start);
  row(3, "End address(&E):", end);
  FinishForm();

  UploadValues& remembered = RememberedUploadValues();
  const CMcuInfo& info = document.m_mcuInfo;
  const BYTE deviceType = info.GetUploadHexType(info.selectedDevice);
  if (deviceType == 1 || deviceType == 2) {
    remembered.type = deviceType == 1 ? 0 : 1;
    m_type->setEnabled(false);
  }
  start->setText(ToQt(remembered.start));
  end->setText(ToQt(remembered.end));
  const int index = m_type->findData(remembered.type);
  m_type->setCurrentIndex(index < 0 ? 0 : index);
}

int CUploadDlg::Type() const { return m_type->currentData().toInt(); }

bool CUploadDlg::CheckInput() {
  m_messageShown = false;
  if (FileName().empty()) return false;
  for (int id : {Start, End}) {
    const std::string text = FromQt(ControlAs<QLineEdit>(id)->text());
    DWORD value = 0;
    if (text.empty()) {
      FocusEdit(id);
      return false;
    }
    if (!ReadHexField(text, value)) {
      RefuseNotHex(id);
      m_messageShown = true;
      return false;
    }
  }
  return true;
}

void CUploadDlg::accept() {
  if (!CheckInput()) {
    if (!m_messageShown) ui::Beep();
    return;
  }
  UploadValues& remembered = RememberedUploadValues();
  remembered.start = FromQt(ControlAs<QLineEdit>(Start)->text());
  remembered.end = FromQt(ControlAs<QLineEdit>(End)->text());
  remembered.type = Type();
  const std::string name = FileName();
  AddToHistory(name);
  DWORD start = 0;
  DWORD end = 0;
  (void)ReadHexField(remembered.start, start);  // checked above
  (void)ReadHexField(remembered.end, end);
  if (m_document.Upload(name, start, end, remembered.type, true)) {
    CCommandDlg::accept();
    return;
  }
  ShowLastError();
}

void CUploadDlg::OnBrowse() {
  ui::FileDialogRequest request;
  request.mode = ui::FileDialogMode::kSave;
  request.initialName = FileName();
  request.filter = kUploadFilter;
  request.title = "Upload";
  if (const std::optional<std::string> chosen = ui::ChooseFile(request)) SetFileName(*chosen);
}
