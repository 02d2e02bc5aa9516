#include "operations/CancelableOperation.h"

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

void CCancelableOperation::CloseJobWindow() {
  if (!m_window) return;
  m_window->Close();
  m_window.reset();
  m_cancel = 1;
}
