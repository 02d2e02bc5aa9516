/*
 * Keeps a copy of the last reported text and forwards it to one shared sink, which stays owned by
 * its installer.
 */
#include "device/ErrorText.h"

namespace {
IErrorTextSink* g_sink = nullptr;
std::string g_lastText;
}  // namespace

IErrorTextSink* SetErrorTextSink(IErrorTextSink* sink) {
  IErrorTextSink* previous = g_sink;
  g_sink = sink;
  return previous;
}

void ReportErrorText(std::string_view text) {
  g_lastText.assign(text);
  if (g_sink) g_sink->SetErrorText(g_lastText);
}

const std::string& GetErrorText() { return g_lastText; }
