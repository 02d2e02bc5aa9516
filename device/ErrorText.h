#pragma once
// Where the readers of the device information file and of the start-up
// script list leave the text of their failure. The application installs its
// own sink (its error-text member, shown under "Error:"); without one the
// text is kept here and read back with GetErrorText.
#include <string>
#include <string_view>

class IErrorTextSink {
 public:
  virtual ~IErrorTextSink() = default;
  virtual void SetErrorText(const std::string& text) = 0;
};

// Installs a sink (nullptr: none). Returns the previous one.
IErrorTextSink* SetErrorTextSink(IErrorTextSink* sink);
// Stores the text: remembered here and handed to the installed sink.
void ReportErrorText(std::string_view text);
// The text last reported.
const std::string& GetErrorText();
