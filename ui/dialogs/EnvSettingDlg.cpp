/*
 * Connects the form's widgets to EnvSettingLogic, which holds the whole state. A user action
 * reaches a handler of the logic through After, and Sync then copies the resulting state back into
 * the widgets, so a value the logic corrected shows at once. The widgets are never the source of
 * the state: what Sync finds different it overwrites. The constructor has to fill the logic with
 * Init before the first Sync, and the port state decides there and again in accept how much can be
 * edited and stored.
 */
#include "ui/dialogs/EnvSettingDlg.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include "device/DeviceText.h"
#include "operations/EnvironmentFile.h"
#include "operations/WinKVZDoc.h"
#include "platform/Sound.h"
#include "ui/AppDocument.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/dialogs/ListFit.h"
#include "ui_EnvSettingDlg.h"

using namespace envctl;
using ui::FromQt;
using ui::ToQt;

// The logic gets its beep, message box and sound player as callbacks, which keeps it free of
// widgets. setupUi has to come first, since the rest of the constructor works on the widgets it
// creates.
CEnvSettingDlg::CEnvSettingDlg(CMcuInfo info, QWidget* parent)
    : CCommandDlg(144, parent),
      m_form(std::make_unique<Ui::CEnvSettingDlg>()),
      m_logic(info, EnvSettingServices{
                        [] { ui::Beep(); },
                        [](const std::string& text) { ui::ShowMessageBox(text); },
                        [](const std::string& path) { platform::PlaySoundFile(path, false); }}) {
  m_form->setupUi(this);
  // The form's layout sizes the window to its texts in every font; each
  // list is as wide as its items (set again whenever they change).
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // The logic decides which radio is checked; no radio unchecks another.
  for (QRadioButton* radio : findChildren<QRadioButton*>()) radio->setAutoExclusive(false);
  // Both parts of the input clock take digits only; the decimal point between them is a label of
  // its own.
  m_form->gbdInputClockMhz->SetCharTest(&CCharFilterEdit::IsDecimalChar);
  m_form->gbdInputClockFraction->SetCharTest(&CCharFilterEdit::IsDecimalChar);
  // The input clock fields as wide as their digits; the speed text as wide
  // as its widest value, so that moving the slider does not move the form.
  for (QLineEdit* edit : {static_cast<QLineEdit*>(m_form->gbdInputClockMhz),
                          static_cast<QLineEdit*>(m_form->gbdInputClockFraction)}) {
    // Room for one digit more than the field accepts, plus the frame on both sides and 8 pixels.
    const int digits = edit->fontMetrics().horizontalAdvance(QString(edit->maxLength() + 1, '0'));
    edit->setFixedWidth(digits + 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
  }
  int widest = 0;
  // Codes 0 to 5 are the full range the logic gives the slider.
  for (BYTE code = 0; code <= 5; ++code) {
    widest = std::max(widest, m_form->clockTimingText->fontMetrics().horizontalAdvance(
                                  ToQt(ClockTimingToText(code))));
  }
  m_form->clockTimingText->setMinimumWidth(widest);
  m_form->playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  m_form->protectAreaList->setHeaderLabels({"Protect Area", "Protect Status"});
  m_form->soundEventList->setHeaderLabels({"Sound Event", "Sound Type"});
  for (QTreeWidget* list : {m_form->protectAreaList, m_form->soundEventList}) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::FitColumns(list, MinimumColumnWidth(list));
  }
  // The four sound events show at once; the protect areas scroll by rows.
  ui::FitRows(m_form->soundEventList, 4);
  ui::FitRows(m_form->protectAreaList, 4);
  m_form->workFolderLabel->setBuddy(m_form->workFolder);
  m_form->errorProcessLabel->setBuddy(m_form->errorProcessList);
  m_form->soundTypeLabel->setBuddy(m_form->soundFileList);
  m_form->envFileLabel->setBuddy(m_form->envFilePath);
  m_form->idDefaultLabel->setBuddy(m_form->idAll00);

  // Init runs before the widgets are connected and shown, so the first Sync already finds filled
  // lists and a chosen page.
  m_logic.Init(PortOpen());
  Connect();
  Sync();
}

CEnvSettingDlg::~CEnvSettingDlg() = default;

// Without a document the port counts as closed.
bool CEnvSettingDlg::PortOpen() const {
  const CWinKVZDoc* document = ui::GetDocument();
  return document && document->IsPortOpen();
}

// Serves both the tab control's signal and callers from code. Sync sets the tab index with signals
// blocked, so the page change does not come back here.
void CEnvSettingDlg::ShowPage(int page) {
  After([&] { m_logic.ShowPage(page); });
}

// The port state is asked for anew: with a closed port the logic stores the host and script
// settings and leaves the device settings alone.
void CEnvSettingDlg::accept() {
  m_logic.Ok(PortOpen());
  CCommandDlg::accept();
}

// Most connections use activated, clicked or textEdited, which setCurrentIndex, setChecked and
// setText do not emit. The tab control's currentChanged and the slider's valueChanged do fire on
// changes from code, which is why Sync blocks signals.
void CEnvSettingDlg::Connect() {
  Ui::CEnvSettingDlg& f = *m_form;
  // The handler gets the row in the list, not the value stored with the item; the logic looks the
  // value up itself.
  auto combo = [this](QComboBox* box, void (EnvSettingLogic::*handler)(int)) {
    connect(box, &QComboBox::activated, this,
            [this, handler](int item) { After([&] { (m_logic.*handler)(item); }); });
  };
  auto click = [this](QAbstractButton* button, void (EnvSettingLogic::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler] { After([&] { (m_logic.*handler)(); }); });
  };
  connect(f.pageTabs, &QTabWidget::currentChanged, this, [this](int page) { ShowPage(page); });

  combo(f.deviceList, &EnvSettingLogic::SelectDevice);
  combo(f.lockTypeList, &EnvSettingLogic::SelectLockType);
  combo(f.mcuClockList, &EnvSettingLogic::SelectMcuClock);
  click(f.tVddInput, &EnvSettingLogic::ClickTVddInput);
  click(f.tVddOutput, &EnvSettingLogic::ClickTVddOutput);
  combo(f.tVddVoltageList, &EnvSettingLogic::SelectTVddVoltage);
  // The logic may lower the position to the device's maximum; the Sync that follows then moves the
  // handle back.
  connect(f.clockTimingSlider, &QSlider::valueChanged, this, [this](int position) {
    After([&] { m_logic.MoveClockTimingSlider(position); });
  });
  click(f.clockHigh, &EnvSettingLogic::ClickClockHigh);
  click(f.clockLow, &EnvSettingLogic::ClickClockLow);
  combo(f.asyncBpsList, &EnvSettingLogic::SelectAsyncBps);
  combo(f.gbdBpsList, &EnvSettingLogic::SelectGbdBps);
  click(f.gbdExternal, &EnvSettingLogic::ClickGbdExternal);
  click(f.gbdInternal, &EnvSettingLogic::ClickGbdInternal);
  combo(f.gbdClockModeList, &EnvSettingLogic::SelectGbdClockMode);
  combo(f.gbdMainMultiplierList, &EnvSettingLogic::SelectGbdMainMultiplier);
  combo(f.gbdPeripheralMultiplierList, &EnvSettingLogic::SelectGbdPeripheralMultiplier);
  // Either field sends both texts, because the upper limit applies to the combined value.
  auto inputClock = [this] {
    After([&] {
      m_logic.EditInputClock(FromQt(m_form->gbdInputClockMhz->text()),
                             FromQt(m_form->gbdInputClockFraction->text()));
    });
  };
  connect(f.gbdInputClockMhz, &QLineEdit::textEdited, this, inputClock);
  connect(f.gbdInputClockFraction, &QLineEdit::textEdited, this, inputClock);

  click(f.usb, &EnvSettingLogic::ClickUsb);
  click(f.rs232c, &EnvSettingLogic::ClickRs232c);
  combo(f.comPortList, &EnvSettingLogic::SelectComPort);
  combo(f.baudRateList, &EnvSettingLogic::SelectBaudRate);
  click(f.idAscii, &EnvSettingLogic::ClickIdAscii);
  click(f.idHex, &EnvSettingLogic::ClickIdHex);
  click(f.idAll00, &EnvSettingLogic::ClickIdAll00);
  click(f.idAllFF, &EnvSettingLogic::ClickIdAllFF);
  connect(f.idAutoCheck, &QAbstractButton::clicked, this,
          [this](bool checked) { After([&] { m_logic.ClickIdAutoCheck(checked); }); });
  connect(f.idCode, &QLineEdit::textEdited, this, [this](const QString& text) {
    After([&] { m_logic.EditIdCode(FromQt(text)); });
  });
  click(f.protectAll, &EnvSettingLogic::ClickProtectAll);
  click(f.protectBlock, &EnvSettingLogic::ClickProtectBlock);
  // The logic knows rows by number, and the rows of the list stand in the same order as
  // state.rows.
  connect(f.protectAreaList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const int row = m_form->protectAreaList->indexOfTopLevelItem(item);
    After([&] { m_logic.ClickProtectRow(row); });
  });
  combo(f.protectStatusList, &EnvSettingLogic::SelectProtectStatus);

  combo(f.errorProcessList, &EnvSettingLogic::SelectErrorProcess);
  connect(f.workFolder, &QLineEdit::textEdited, this, [this](const QString& text) {
    After([&] { m_logic.EditWorkFolder(FromQt(text)); });
  });
  connect(f.workFolderBrowse, &QAbstractButton::clicked, this, [this] {
    const auto path = ui::ChooseFile({ui::FileDialogMode::kOpen, "tmp", "Work folder|*.*|"});
    // When no file was chosen, neither the logic nor the widgets change.
    if (path) After([&] { m_logic.ChooseWorkFolderFile(*path); });
  });
  connect(f.soundEventList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const int row = m_form->soundEventList->indexOfTopLevelItem(item);
    After([&] { m_logic.ClickSoundEvent(row); });
  });
  combo(f.soundFileList, &EnvSettingLogic::SelectSoundFile);
  connect(f.soundBrowse, &QAbstractButton::clicked, this, [this] {
    const auto path = ui::ChooseFile({ui::FileDialogMode::kOpen, "", "Sound file(*.wav)|*.wav|"});
    if (path) After([&] { m_logic.ChooseSoundFile(*path); });
  });
  click(f.playButton, &EnvSettingLogic::ClickPlay);

  connect(f.envFilePath, &QLineEdit::textEdited, this, [this](const QString& text) {
    After([&] { m_logic.EditEnvFilePath(FromQt(text)); });
  });
  connect(f.envFileSave, &QAbstractButton::clicked, this, [this] {
    const auto path = ui::ChooseFile(
        {ui::FileDialogMode::kSave, FromQt(m_form->envFilePath->text()), kEnvFileFilter});
    // Choosing a file here just records its path; the file is written when the dialog is accepted.
    if (path) After([&] { m_logic.EditEnvFilePath(*path); });
  });
  connect(f.okButton, &QAbstractButton::clicked, this, &CEnvSettingDlg::accept);
  connect(f.cancelButton, &QAbstractButton::clicked, this, &CEnvSettingDlg::reject);
}

int CEnvSettingDlg::MinimumColumnWidth(const QTreeWidget* list) const {
  return list == m_form->protectAreaList ? 174 : 176;
}

// Items are rebuilt only when their number changes, and otherwise just their texts are updated.
// clear() would drop the selected row and the scroll position, for example each time the user
// clicks a row.
void CEnvSettingDlg::SyncRows(QTreeWidget* list, const EnvControl& state) {
  if (list->topLevelItemCount() != static_cast<int>(state.rows.size())) {
    list->clear();
    for (std::size_t i = 0; i < state.rows.size(); ++i) list->addTopLevelItem(new QTreeWidgetItem);
  }
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    for (int column = 0; column < 2; ++column) {
      const QString text = ToQt(state.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(column)]);
      if (item->text(column) != text) item->setText(column, text);
    }
  }
  ui::FitColumns(list, MinimumColumnWidth(list));
}

// Goes through the control states and picks the widget type by cast; the first type that fits
// handles the state. Widgets are written to only, so calling this more than once changes nothing
// further.
void CEnvSettingDlg::Sync() {
  for (const auto& [id, state] : m_logic.Controls()) {
    QWidget* widget = Control(id);
    // The logic also keeps states for ids that may have no widget on the form.
    if (!widget) continue;
    // Without the blocker, setting the tab or the slider would call the logic again from inside
    // this loop.
    const QSignalBlocker blocker(widget);
    widget->setEnabled(state.enabled);
    // A hidden state hides the widget, but a visible one does not show it again. TVddNote is the
    // exception, as it comes and goes with the page and the chosen direction.
    if (!state.visible) widget->setVisible(false);
    else if (id == TVddNote) widget->setVisible(m_logic.CurrentPage() == PAGE_MCU_VOLTAGE);

    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      // Selection -1 means that no page has been set, and the current tab stays.
      if (state.selection >= 0 && tabs->currentIndex() != state.selection) {
        tabs->setCurrentIndex(state.selection);
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // The list is compared by count and texts and refilled only on a difference, so that a plain
      // choice neither rebuilds it nor changes its width.
      bool same = combo->count() == static_cast<int>(state.items.size());
      for (int i = 0; same && i < combo->count(); ++i) {
        same = combo->itemText(i) == ToQt(state.items[static_cast<std::size_t>(i)].text);
      }
      if (!same) {
        combo->clear();
        for (const EnvListItem& item : state.items) combo->addItem(ToQt(item.text), item.value);
        ui::FitComboWidth(combo);
      }
      // Set even when the list was kept; -1 shows no choice.
      combo->setCurrentIndex(state.selection);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // Push buttons such as Play are not checkable and have no checked state to show.
      if (button->isCheckable()) button->setChecked(state.checked);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      const QString text = ToQt(state.text);
      // setText moves the cursor to the end, so an unchanged text is left alone and the user can
      // type in the middle of a field.
      if (edit->text() != text) {
        edit->setText(text);
        // The logic gives a caret position when it has cut the ID code, and -1 otherwise.
        if (id == IdCode && m_logic.IdCodeCaret() >= 0) edit->setCursorPosition(m_logic.IdCodeCaret());
      }
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      // An empty state text leaves the caption of the form in place. The three named labels show
      // values, and for them empty is a real state: IdAddress is cleared when a device has no ID
      // code.
      if (!state.text.empty() || id == UnitName || id == IdAddress || id == ClockTimingText) {
        label->setText(ToQt(state.text));
      }
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
      // The range goes first, because a slider limits a new value to the range it has at that
      // moment.
      slider->setRange(state.minimum, state.maximum);
      slider->setValue(state.position);
    } else if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
      SyncRows(list, state);
    }
  }
  // The accepted characters follow the chosen ID format, which selecting a device can change as
  // well.
  m_form->idCode->SetCharTest(m_logic.GetIdCodeChars() == IdCodeChars::kHex
                                  ? &CHexEdit::IsHexChar
                                  : &CCharFilterEdit::IsAsciiChar);
}
