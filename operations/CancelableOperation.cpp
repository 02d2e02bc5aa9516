#include "operations/CancelableOperation.h"

CCancelableOperation::~CCancelableOperation() { CloseJobWindow(); }

bool CCancelableOperation::ShowCancelWindow(const std::string& text) {
  if (!m_windows) return true;
  m_window = m_windows->OpenCancelWindow(text);
  return m_window != nullptr;
}

bool CCancelableOperation::ShowProgressWindow(const std::string& message,
                                              const std::string& caption, int min, int max,
                                              int position) {
  m_min = min;
  m_max = max;
  if (!m_windows) return true;
  m_window = m_windows->OpenProgressWindow(message, caption);
  if (!m_window) return false;
  SetProgress(position);
  return true;
}

int CCancelableOperation::Percent(int value, int min, int max) {
  if (max == min) return 0;
  const double percent = (static_cast<double>(value) - min) / (static_cast<double>(max) - min) * 100.0;
  return static_cast<int>(percent);
}

void CCancelableOperation::SetProgress(int value) {
  if (m_window) m_window->SetProgress(Percent(value, m_min, m_max));
}

bool CCancelableOperation::PollCancel() {
  if (m_userCancelled) return true;
  if (!m_window) return false;
  m_window->ProcessEvents();
  if (!m_window->CancelRequested()) return false;
  // The user's Cancel closed the window: it is not closed a second time.
  m_window.reset();
  m_userCancelled = true;
  m_cancel = 1;
  return true;
}

void CCancelableOperation::CloseJobWindow() {
  if (!m_window) return;
  if (!m_window->CancelRequested()) m_window->Close();
  m_window.reset();
  m_cancel = 1;
}
