#include "ui/CountReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/TextFile.h"
#include "settings/CurrentSettings.h"

namespace {

constexpr char kSeparator[] = "+----------+----------+----------+----------+----------+\n";

// The row names as the report's first column shows them.
constexpr std::array<const char*, COUNT_KINDS> kReportNames = {
    "|  Erase   |", "|  Read    |", "|  Blank   |", "|  Program |", "|  Verify  |"};

using CountSaver = void (*)(const std::string&, const std::string&, CommandCounts);
constexpr std::array<CountSaver, COUNT_KINDS> kSavers = {
    SaveEraseCountSettings, SaveReadCountSettings, SaveBlankCountSettings,
    SaveProgramCountSettings, SaveVerifyCountSettings};

std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

bool HasCountedCommand(const CMcuInfo& info, int row) {
  const int d = info.selectedDevice;
  switch (row) {
    case COUNT_ERASE: return info.CanErase(d);
    case COUNT_PROGRAM: return info.CanProgram(d);
    default: return info.CanReadBlankVerify(d);
  }
}

std::map<int, std::string> CountFieldTexts(const CMcuInfo& info) {
  std::map<int, std::string> texts;
  for (int row = 0; row < COUNT_KINDS; ++row) {
    const CountRowIds& ids = kCountRowIds[static_cast<std::size_t>(row)];
    const CommandCounts& c = info.commandCounts[static_cast<std::size_t>(row)];
    const bool present = HasCountedCommand(info, row);
    auto text = [present](std::int32_t value) {
      return present ? std::to_string(value) : std::string("-");
    };
    texts[ids.normal] = text(c.normal);
    texts[ids.error] = text(c.errors);
    texts[ids.execution] = text(c.executions);
    texts[ids.total] = text(c.totalExecutions);
  }
  return texts;
}

void ResetCommandCounts(CMcuInfo& info) {
  const std::string unit = info.GetMcuUnitName();
  const std::string device = info.GetDeviceName(info.selectedDevice);
  for (std::size_t row = 0; row < COUNT_KINDS; ++row) {
    CommandCounts& c = info.commandCounts[row];
    c.executions = 0;
    c.normal = 0;
    c.errors = 0;
    kSavers[row](unit, device, c);
  }
}

std::string CountReport(const CMcuInfo& info, const platform::LocalTime& now) {
  std::string report =
      Format("[WinKVZ2 device command count info. %04d/%02d/%02d %02d:%02d:%02d]\n\n",
             now.year, now.month, now.day, now.hour, now.minute, now.second);
  report += kSeparator;
  report += "| Command  |  Normal  |  Error   |Execution |  Total   |\n";
  report += kSeparator;
  for (int row = 0; row < COUNT_KINDS; ++row) {
    const CommandCounts& c = info.commandCounts[static_cast<std::size_t>(row)];
    report += kReportNames[static_cast<std::size_t>(row)];
    if (HasCountedCommand(info, row)) {
      report += Format(" %08d | %08d | %08d | %08d |\n", c.normal, c.errors, c.executions,
                       c.totalExecutions);
    } else {
      report += "    -     |    -     |    -     |    -     |\n";
    }
    report += kSeparator;
  }
  return report;
}

bool WriteCountReport(const std::string& path, const std::string& report, std::string& errorText) {
  errorText.clear();
  errno = 0;
  // Replaced whole: a write that fails half-way leaves the old report.
  if (platform::WriteCrLfTextAtomic(path, report, false)) return true;
  const int error = errno;
  errorText = path + "\n" + (error != 0 ? std::strerror(error) : "File error.");
  return false;
}
