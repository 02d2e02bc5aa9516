#include "ui/dialogs/RamDialogLogic.h"

#include <algorithm>

int FillDataLimit(BYTE dumpMode, BYTE format) {
  if (dumpMode == DUMP_9BIT || dumpMode == DUMP_10BIT) return 3;
  return format == FORMAT_WORD ? 4 : 2;
}

int FindDataLimit(BYTE format) { return format == FORMAT_WORD ? 4 : 2; }

DWORD FillDataMask(BYTE dumpMode, BYTE format) {
  if (dumpMode == DUMP_9BIT) return 0x1FF;
  if (dumpMode == DUMP_10BIT) return 0x3FF;
  return format == FORMAT_WORD ? 0xFFFF : 0xFF;
}

int CellDataLimit(int widthBits) {
  if (widthBits <= 8) return 2;
  if (widthBits <= 10) return 3;
  if (widthBits <= 16) return 4;
  return 8;
}

DWORD CellDataMask(int widthBits) {
  if (widthBits <= 8) return 0xFF;
  if (widthBits == 9) return 0x1FF;
  if (widthBits == 10) return 0x3FF;
  if (widthBits <= 16) return 0xFFFF;
  return 0xFFFFFFFF;
}

DWORD SwapBytes16(DWORD value) { return ((value & 0xFF) << 8) | ((value >> 8) & 0xFF); }

DWORD DataForDevice(DWORD data, BYTE format, int endianMode) {
  if (format == FORMAT_WORD && endianMode == ENDIAN_BIG) return SwapBytes16(data);
  return data;
}

CheckSumSetup CheckSumSetupFor(BYTE deviceType, const RamChecksumValues& remembered) {
  CheckSumSetup setup;
  setup.type = static_cast<BYTE>(remembered.type);
  switch (deviceType) {
    case SUM_BYTE:
    case SUM_WORD:
    case SUM_CRC:
      setup.checkedRadio = deviceType;
      setup.runHandler = true;
      setup.type = deviceType;
      setup.radiosEnabled = false;
      return setup;
    case SUM_SERIES1:
    case SUM_SERIES2:
      setup.type = deviceType;
      setup.radiosEnabled = false;
      return setup;
    case SUM_FREE:
      if (remembered.radio == SUM_BYTE || remembered.radio == SUM_WORD ||
          remembered.radio == SUM_CRC) {
        setup.checkedRadio = remembered.radio;
        setup.runHandler = true;
        setup.type = static_cast<BYTE>(remembered.radio);
      }
      return setup;
    default:
      setup.radiosEnabled = false;
      return setup;
  }
}

DWORD ShownCellAddress(const CMcuInfo& info, DWORD ramAddress) {
  if (info.offsetDumpView != 1) return ramAddress;
  return ramAddress - static_cast<DWORD>(info.ramOffsetDiff1);
}

std::vector<RamFillStep> SetRamDataSteps(DWORD address, int widthBits, DWORD value,
                                         int endianMode) {
  const bool big = endianMode == ENDIAN_BIG;
  if (widthBits <= 10) return {{FORMAT_BYTE, address, address, value & CellDataMask(widthBits)}};
  if (widthBits <= 16) {
    const DWORD word = value & 0xFFFF;
    return {{FORMAT_WORD, address, address + 1, big ? SwapBytes16(word) : word}};
  }
  const DWORD low = value & 0xFFFF;
  const DWORD high = value >> 16;
  if (big) {
    return {{FORMAT_WORD, address, address + 1, SwapBytes16(high)},
            {FORMAT_WORD, address + 2, address + 3, SwapBytes16(low)}};
  }
  return {{FORMAT_WORD, address, address + 1, low}, {FORMAT_WORD, address + 2, address + 3, high}};
}

std::vector<std::string> CleanHistory(const std::vector<std::string>& loaded) {
  std::vector<std::string> history;
  for (const std::string& entry : loaded) {
    if (entry.empty() || std::find(history.begin(), history.end(), entry) != history.end())
      continue;
    history.push_back(entry);
    if (history.size() == kFileHistorySize) break;
  }
  return history;
}

void AddToFileHistory(std::vector<std::string>& history, const std::string& name) {
  if (name.empty()) return;
  history.erase(std::remove(history.begin(), history.end(), name), history.end());
  history.insert(history.begin(), name);
  history = CleanHistory(history);
}
