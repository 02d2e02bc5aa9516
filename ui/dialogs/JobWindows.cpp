#include "ui/dialogs/JobWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kIdCancel = 2;
constexpr int kIdProgressBar = 1020;
constexpr int kIdMessage = 1021;

QWidget* ParentOrActive(QWidget* parent) {
  if (parent) return parent;
  return QApplication::activeWindow();
}

QPushButton* MakeCancel(QWidget* owner) {
  auto* button = new QPushButton(QObject::tr("Cancel"), owner);
  button->setProperty(ui::kControlIdProperty, kIdCancel);
  button->setDefault(true);
  button->setAutoDefault(true);
  return button;
}

}  // namespace

CJobWindowDlg::CJobWindowDlg(int templateId, int* cancelFlag, QWidget* parent)
    : CCommandDlg(templateId, parent), m_cancelFlag(cancelFlag), m_parentWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
}

void CJobWindowDlg::Open_() {
  if (m_parentWindow) {
    m_parentWasEnabled = m_parentWindow->isEnabled();
    m_parentWindow->setEnabled(false);
    m_parentWindow->window()->installEventFilter(this);
    setEnabled(true);
  }
  show();
  raise();
}

void CJobWindowDlg::Closed_() {
  if (m_closed) return;
  m_closed = true;
  if (m_cancelFlag) *m_cancelFlag = 1;
  if (m_parentWindow) {
    m_parentWindow->window()->removeEventFilter(this);
    m_parentWindow->setEnabled(m_parentWasEnabled);
  }
}

void CJobWindowDlg::OnCancel() {
  if (m_closed) return;
  Closed_();
  close();
}

void CJobWindowDlg::keyPressEvent(QKeyEvent* event) {
  // Enter is OK, which does nothing here: it does not press the Cancel button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  CCommandDlg::keyPressEvent(event);
}

void CJobWindowDlg::closeEvent(QCloseEvent* event) {
  Closed_();  // closing by the title bar is the same as Cancel
  event->accept();
}

bool CJobWindowDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && !m_closed && m_parentWindow &&
      watched == m_parentWindow->window()) {
    event->ignore();
    return true;
  }
  return CCommandDlg::eventFilter(watched, event);
}

// ---- Command Cancel window ----

CCommandCancelDlg::CCommandCancelDlg(int* cancelFlag, QWidget* parent)
    : CJobWindowDlg(150, cancelFlag, parent) {
  // A popup with its caption and no system menu.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(tr("Command Cancel"));
  m_cancel = MakeCancel(this);
  connect(m_cancel, &QPushButton::clicked, this, &CJobWindowDlg::OnCancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_cancel);
}

CCommandCancelDlg* CCommandCancelDlg::Create(int* cancelFlag, QWidget* parent) {
  if (!cancelFlag) return nullptr;
  auto* dialog = new CCommandCancelDlg(cancelFlag, ParentOrActive(parent));
  dialog->Open_();
  return dialog;
}

void CCommandCancelDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowTitleChange) {
    // Room for the caption beside the title bar's buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 6 * fontMetrics().height());
  }
  CJobWindowDlg::changeEvent(event);
}

void CCommandCancelDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
  }
  CJobWindowDlg::mousePressEvent(event);
}

void CCommandCancelDlg::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging && (event->buttons() & Qt::LeftButton))
    move(event->globalPosition().toPoint() - m_dragOffset);
  else
    m_dragging = false;
  CJobWindowDlg::mouseMoveEvent(event);
}

// ---- Progress window ----

CProgressDlg::CProgressDlg(int* cancelFlag, QWidget* parent)
    : CJobWindowDlg(136, cancelFlag, parent) {
  m_bar = new QProgressBar(this);
  m_bar->setProperty(ui::kControlIdProperty, kIdProgressBar);
  m_bar->setRange(0, 100);
  m_bar->setValue(0);
  m_bar->setTextVisible(false);
  m_bar->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  m_message = new QLabel(tr("Message goes here..."), this);
  m_message->setProperty(ui::kControlIdProperty, kIdMessage);
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setWordWrap(true);
  m_cancel = MakeCancel(this);
  connect(m_cancel, &QPushButton::clicked, this, &CJobWindowDlg::OnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_bar);
  layout->addWidget(m_message);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_cancel);
  buttons->addStretch();
  layout->addLayout(buttons);
}

CProgressDlg* CProgressDlg::Show(int* cancelFlag, QWidget* parent) {
  if (!cancelFlag) return nullptr;
  auto* dialog = new CProgressDlg(cancelFlag, ParentOrActive(parent));
  dialog->Open_();
  return dialog;
}

void CProgressDlg::Setup(const QString& message, const QString& caption, int percent) {
  m_message->setText(message);
  setWindowTitle(caption);
  SetProgress(percent);
}

void CProgressDlg::SetProgress(int percent) {
  if (m_bar && m_bar->value() != percent) m_bar->setValue(percent);
}
