/*
 * Keeps four status bar labels in step with the lock keys by polling. A timer calls Update every
 * 250 ms, which reads the states from m_ledFolder and rewrites the labels. The arrays of texts,
 * ids and key states are tied together only by index, so their order must stay the same.
 */
#include "ui/KeyStatePanes.h"

#include <QLabel>
#include <QStatusBar>
#include <optional>

#include "platform/LockKeys.h"

namespace {

constexpr const char* kIndicators[] = {"KANA", "CAP", "NUM", "SCRL"};
constexpr int kIndicatorIds[] = {59142, 59137, 59138, 59139};
constexpr int kPollMilliseconds = 250;

}  // namespace

// The status bar becomes the parent of this object and of the labels, so it deletes them all.
CKeyStatePanes::CKeyStatePanes(QStatusBar* bar)
    : QObject(bar), m_ledFolder(platform::kLedClassFolder) {
  setObjectName("KeyStatePanes");
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    auto* pane = new QLabel(bar);
    pane->setObjectName(QString("indicator%1").arg(kIndicatorIds[i]));
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    // As wide as its text, also while the text is blank.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(kIndicators[i]) +
                          2 * pane->frameWidth() + 8);
    bar->addPermanentWidget(pane);
    m_panes[i] = pane;
  }
  connect(&m_timer, &QTimer::timeout, this, &CKeyStatePanes::Update);
  m_timer.start(kPollMilliseconds);
  // Without this first call the panes would stay blank until the timer first fires.
  Update();
}

void CKeyStatePanes::SetLedFolder(const std::string& folder) {
  m_ledFolder = folder;
  Update();
}

void CKeyStatePanes::Update() {
  const platform::LockKeyStates states = platform::ReadLockKeyStates(m_ledFolder);
  // Three cases per key: no value hides the pane, false shows it blank, true shows its text.
  const std::optional<bool> keys[] = {states.kana, states.caps, states.num, states.scroll};
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    QLabel* pane = m_panes[i];
    pane->setVisible(keys[i].has_value());
    const QString text = keys[i].value_or(false) ? kIndicators[i] : "";
    // Touches the label only when the key has changed, not on every poll.
    if (pane->text() != text) pane->setText(text);
  }
}
