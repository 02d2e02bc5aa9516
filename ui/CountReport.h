#pragma once
// The command count window without its widgets: the texts of its twenty
// count fields, the Reset of the counters since the last reset and the
// text report that Save writes.
#include <array>
#include <map>
#include <string>

#include "device/McuInfo.h"
#include "platform/Clock.h"

// Control ids of form 210.
namespace countctl {
enum : int {
  GroupBox = 1016,
  Reset = 1259,
  Save = 1263,
};
}  // namespace countctl

// The ids of one row's fields: Normal, Error, Execution, Total.
struct CountRowIds {
  int normal, error, execution, total;
};
// Rows in the order Erase, Read, Blank, Program, Verify (the order of
// CMcuInfo::commandCounts).
inline constexpr std::array<CountRowIds, COUNT_KINDS> kCountRowIds = {{
    {1260, 1261, 1262, 1276},
    {1264, 1270, 1271, 1277},
    {1265, 1268, 1269, 1278},
    {1266, 1272, 1273, 1279},
    {1267, 1274, 1275, 1280},
}};
inline constexpr std::array<const char*, COUNT_KINDS> kCountRowNames = {
    "Erase", "Read", "Blank", "Program", "Verify"};

// The selected device has the row's command: Erase needs the Erase
// command, Read, Blank and Verify the Read command section, Program the
// Program command section.
[[nodiscard]] bool HasCountedCommand(const CMcuInfo& info, int row);

// The text of every count field by id: decimal numbers, "-" for the rows
// of commands the device lacks.
std::map<int, std::string> CountFieldTexts(const CMcuInfo& info);

// Executions, normal and errors of every record become 0, the totals stay;
// each record is saved at once under the selected device's section.
void ResetCommandCounts(CMcuInfo& info);

// The report Save writes, stamped with `now` (local time).
std::string CountReport(const CMcuInfo& info, const platform::LocalTime& now);

// Writes the report to `path` (created or truncated) as a text file, each
// line ending in CR LF. FALSE with the system's error text when the file
// cannot be written.
[[nodiscard]] bool WriteCountReport(const std::string& path, const std::string& report,
                                    std::string& errorText);
