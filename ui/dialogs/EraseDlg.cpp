#include "ui/dialogs/EraseDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "ui/Messages.h"
#include "ui/dialogs/AreaCommandDlg.h"
#include "ui/dialogs/DialogForms.h"
#include "ui/dialogs/FlashDlgLogic.h"
#include "ui/dialogs/ListFit.h"

using namespace erasectl;
using ui::ToQt;

// ---- Area radios ----

CAreaRadioDlg::CAreaRadioDlg(int templateId, CWinKVZDoc& document, QWidget* parent)
    : CCommandDlg(templateId, parent), m_document(document), m_info(document.m_mcuInfo) {}

void CAreaRadioDlg::ConnectRadios() {
  for (int id : {IDC_NORMAL, IDC_BOOT}) {
    if (auto* radio = ControlAs<QAbstractButton>(id)) {
      radio->setAutoExclusive(false);
      connect(radio, &QAbstractButton::clicked, this,
              [this, id] { SetArea(id == IDC_NORMAL ? AREA_NORMAL : AREA_BOOT); });
    }
  }
}

void CAreaRadioDlg::SelectArea(int area) {
  const AreaSetup setup = StartAreaRadios(*this, m_info, area);
  if (setup.area == AREA_NORMAL || setup.area == AREA_BOOT) SetArea(setup.area);
}

void CAreaRadioDlg::SetArea(int area) {
  m_area = area;
  m_info.selectedArea = static_cast<BYTE>(area);
  CheckAreaRadio(*this, area);
  AreaChanged();
}

namespace {

QHBoxLayout* AreaRadios() {
  auto* radios = new QHBoxLayout;
  radios->addWidget(form::Radio(IDC_NORMAL, "NORMAL"));
  radios->addWidget(form::Radio(IDC_BOOT, "BOOT"));
  radios->addStretch(1);
  return radios;
}

}  // namespace

// ---- Erase ----

CEraseDlg::CEraseDlg(CWinKVZDoc& document, QWidget* parent)
    : CAreaRadioDlg(141, document, parent) {
  setWindowTitle(QStringLiteral("Erase"));
  auto* grid = new QGridLayout(this);
  auto* areas = new QVBoxLayout;
  areas->addLayout(AreaRadios());
  auto group = [&](int groupId, const char* title, int labelId, int listId) {
    auto* box = form::Make<QGroupBox>(groupId, QString::fromLatin1(title));
    auto* row = new QHBoxLayout(box);
    QLabel* label = form::Label(labelId, "Erase Type(&T):");
    auto* list = form::Make<QComboBox>(listId);
    label->setBuddy(list);
    row->addWidget(label);
    row->addWidget(list, 1);
    areas->addWidget(box);
    return list;
  };
  m_normalList = group(NormalGroup, "NORMAL", NormalLabel, NormalList);
  m_bootList = group(BootGroup, "BOOT", BootLabel, BootList);
  grid->addLayout(areas, 0, 0);
  grid->addLayout(form::ButtonColumn(this, false), 0, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  ConnectRadios();

  std::vector<CEraseBlock> blocks;
  m_info.GetEraseBlocks(blocks);
  const std::string romType = m_info.GetRomType(m_info.selectedDevice);
  for (const auto& [list, area] : {std::pair{m_normalList, AREA_NORMAL}, {m_bootList, AREA_BOOT}}) {
    for (const EraseChoice& choice : EraseChoices(blocks, romType, area))
      list->addItem(ToQt(choice.name), choice.index);
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    // As wide as its longest type at once: a list that sized itself to its
    // items later would shrink behind the layout.
    ui::FitComboWidth(list);
  }
  m_area = m_info.selectedArea;
  SelectArea(m_area);
}

void CEraseDlg::AreaChanged() {
  EnableControls({NormalGroup, NormalLabel, NormalList}, m_area == AREA_NORMAL);
  EnableControls({BootGroup, BootLabel, BootList}, m_area == AREA_BOOT);
}

void CEraseDlg::accept() {
  std::vector<CEraseBlock> blocks;
  m_info.GetEraseBlocks(blocks);
  auto recordOf = [&](int area) -> int {
    const QComboBox* list = area == AREA_BOOT ? m_bootList : m_normalList;
    if (list->currentIndex() < 0) return -1;
    const int index = list->currentData().toInt();
    return index >= 0 && index < static_cast<int>(blocks.size()) ? index : -1;
  };
  // Every area to erase needs its erase type before anything is erased.
  const bool missing = !RunForAreas(m_area, [&](int area) { return recordOf(area) >= 0; });
  if (missing) {
    ui::ShowMessageBox(kNoEraseTypeMessage, ui::kErrorCaption, MessageIcon::kError);
    return;
  }
  const bool done = RunForAreas(m_area, [&](int area) {
    const CEraseBlock request = blocks[static_cast<std::size_t>(recordOf(area))];
    if (m_document.Erase(request, true)) return true;
    ShowLastError();
    return false;
  });
  if (done) CCommandDlg::accept();
}

// ---- Block Set ----

CBlockSetDlg::CBlockSetDlg(CWinKVZDoc& document, QWidget* parent)
    : CAreaRadioDlg(140, document, parent) {
  setWindowTitle(QStringLiteral("Block Set"));
  auto* grid = new QGridLayout(this);
  m_list = form::Make<QTreeWidget>(BlockList);
  m_list->setColumnCount(3);
  m_list->setHeaderLabels({"Block No", "Block Address", "Lock Status"});
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->header()->setSectionsClickable(false);
  m_list->header()->setDefaultAlignment(Qt::AlignCenter);
  FitBlockColumns();
  grid->addLayout(AreaRadios(), 0, 0);
  grid->addWidget(m_list, 1, 0);
  auto* buttons = new QVBoxLayout;
  QPushButton* read = form::Button(LockBitRead, "Lock Bit Read(&R)");
  QPushButton* write = form::Button(LockBitWrite, "Lock Bit Write(&W)");
  QPushButton* cancel = form::Button(2, "Cancel");
  for (QPushButton* b : {read, write, cancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  grid->addLayout(buttons, 1, 1);
  connect(read, &QPushButton::clicked, this, &CBlockSetDlg::OnLockBitRead);
  connect(write, &QPushButton::clicked, this, &CBlockSetDlg::OnLockBitWrite);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OnDoubleClick(item); });
  ConnectRadios();

  m_area = m_info.selectedArea;
  SelectArea(m_area);
  m_starting = false;
  if (FailOnStatus()) {
    m_startFailed = true;
    return;
  }
  (void)ReadStep();  // a failure lists no block; its status was looked at above
  ListStep();
}

int CBlockSetDlg::exec() {
  if (m_startFailed) return QDialog::Rejected;
  return CAreaRadioDlg::exec();
}

bool CBlockSetDlg::ReadStep() {
  m_info.GetLockBlocks(m_blocks);
  // Only this read decides the status the dialog looks at.
  m_document.SetLinkStatus(0);
  bool result = false;
  if (m_area == AREA_NORMAL || m_area == AREA_BOTH) result = m_document.ReadLockBits(m_blocks, 0);
  if (m_area == AREA_BOOT || m_area == AREA_BOTH) result = m_document.ReadLockBits(m_blocks, 1);
  return result;
}

void CBlockSetDlg::ListStep() {
  m_list->clear();
  for (const LockRow& row : LockRows(m_blocks, m_area)) {
    auto* item = new QTreeWidgetItem(m_list, {ToQt(row.number), ToQt(row.text), ToQt(row.state)});
    item->setData(0, Qt::UserRole, row.index);
    for (int column = 0; column < 3; ++column) item->setTextAlignment(column, Qt::AlignCenter);
  }
  FitBlockColumns();
}

void CBlockSetDlg::FitBlockColumns() {
  // The columns' own widths, or more where a header or a block text needs it.
  const int widths[] = {50, 200, 170};
  int total = 0;
  for (int column = 0; column < 3; ++column) {
    int width = m_list->header()->fontMetrics().horizontalAdvance(
        m_list->headerItem()->text(column));
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
      width = std::max(width, m_list->fontMetrics().horizontalAdvance(
                                  m_list->topLevelItem(row)->text(column)));
    }
    m_list->setColumnWidth(column, std::max(widths[column], width + 24));
    total += m_list->columnWidth(column);
  }
  m_list->setMinimumWidth(total + 2 * m_list->frameWidth() + 4);
}

bool CBlockSetDlg::FailOnStatus() {
  const DWORD status = m_document.GetStatus();
  if (IsStatusSuccess(status)) return false;
  theLogMessage.Clear();
  theLogMessage.error = BlockSetErrorText(status, m_info.contactDefectCount);
  ShowLastError();
  done(QDialog::Rejected);
  return true;
}

void CBlockSetDlg::AreaChanged() {
  (void)ReadStep();  // the status word is looked at below
  if (m_area == AREA_NORMAL) (void)ReadStep();
  ListStep();
  // A read after a radio click reports its failure as the buttons' reads do.
  if (!m_starting) (void)FailOnStatus();  // the dialog ends there or goes on
}

void CBlockSetDlg::OnDoubleClick(QTreeWidgetItem* item) {
  if (!item) return;
  const int index = item->data(0, Qt::UserRole).toInt();
  if (index < 0 || index >= static_cast<int>(m_blocks.size())) return;
  CLockBlock& block = m_blocks[static_cast<std::size_t>(index)];
  if (!ToggleWantedLock(block)) return;
  item->setText(2, block.lockState == 1 ? QStringLiteral(" lock") : QStringLiteral(" unlock"));
}

void CBlockSetDlg::OnLockBitRead() {
  m_blocks.clear();
  if (ReadStep()) {
    ListStep();
    return;
  }
  m_blocks.clear();
  if (FailOnStatus()) return;
  ListStep();
}

void CBlockSetDlg::OnLockBitWrite() {
  m_document.SetLinkStatus(0);
  (void)m_document.WriteLockBits(m_blocks, m_area == AREA_BOOT ? 1 : 0);  // its status, below
  (void)FailOnStatus();                                                   // as above
}
