#include "operations/CommandCounts.h"

#include "operations/WinKVZDoc.h"
#include "settings/CurrentSettings.h"

CommandCounts UpdateCommandCounts(CommandCounts counts, int result) {
  ++counts.executions;
  ++counts.totalExecutions;
  if (result == 1) {
    ++counts.normal;
    ++counts.totalNormal;
  } else {
    ++counts.errors;
    ++counts.totalErrors;
  }
  return counts;
}

void SaveCommandCounts(CommandCountIndex kind, const std::string& unitName,
                       const std::string& deviceName, const CommandCounts& counts) {
  switch (kind) {
    case COUNT_ERASE: SaveEraseCountSettings(unitName, deviceName, counts); break;
    case COUNT_READ: SaveReadCountSettings(unitName, deviceName, counts); break;
    case COUNT_BLANK: SaveBlankCountSettings(unitName, deviceName, counts); break;
    case COUNT_PROGRAM: SaveProgramCountSettings(unitName, deviceName, counts); break;
    case COUNT_VERIFY: SaveVerifyCountSettings(unitName, deviceName, counts); break;
    default: break;
  }
}

void CWinKVZDoc::CountCommand(CommandCountIndex kind, int result) {
  if (kind < 0 || kind >= COUNT_KINDS) return;
  CommandCounts& counts = m_mcuInfo.commandCounts[kind];
  counts = UpdateCommandCounts(counts, result);
  SaveCommandCounts(kind, m_mcuInfo.GetMcuUnitName(),
                    m_mcuInfo.GetDeviceName(m_mcuInfo.selectedDevice), counts);
  UpdateAllViews(HINT_COUNT_CHANGED);
}

void CWinKVZDoc::ResetCommandCounts() {
  const std::string unit = m_mcuInfo.GetMcuUnitName();
  const std::string device = m_mcuInfo.GetDeviceName(m_mcuInfo.selectedDevice);
  for (int kind = 0; kind < COUNT_KINDS; ++kind) {
    CommandCounts& counts = m_mcuInfo.commandCounts[kind];
    counts.executions = 0;
    counts.normal = 0;
    counts.errors = 0;
    SaveCommandCounts(static_cast<CommandCountIndex>(kind), unit, device, counts);
  }
  UpdateAllViews(HINT_COUNT_CHANGED);
}
