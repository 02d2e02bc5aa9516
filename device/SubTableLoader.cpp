// The per-device sub-tables of the MCU-unit table file: memory areas, erase
// blocks, lock blocks, ROM-protect areas and BP blocks of one device.
#include <string>

#include "device/McuInfo.h"
#include "device/TblLines.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace {

// Keyword ids the block readers act on.
enum : int {
  KEY_DEVICE_NAME = 19,
  KEY_BLOCK_END = 255,
  KEY_ROM_PROTECT = 256,
  KEY_ROM_PROTECT_AREA = 257,
  KEY_ROM_PROTECT_BIT = 258,
  KEY_MCU_ROM = 384,
  KEY_MCU_ROM_TYPE = 385,
  KEY_POWER_ON_OFF = 386,
  KEY_MCU_ROM_PNC_OUTPUT = 387,
  KEY_MCU_ROM_ADDRESS = 388,
  KEY_ERASE_TYPE = 792,
  KEY_ERASE_ADDR = 793,
  KEY_ALL_ERASE_RANGE = 794,
  KEY_BLOCK_ERASE_RANGE = 795,
  KEY_ERASE_BLOCK = 800,
  KEY_ZERO_WRITE_BLOCK = 801,
  KEY_BLOCK_TYPE = 802,
  KEY_BLOCK_ADDR = 803,
  KEY_BP_TYPE = 813,
  KEY_BP_ADDR = 814,
  KEY_BP_SIZE = 815,
};

// Hands every line of one device block, up to its closing "}" line, to `f`
// with its keyword id (comments skipped; a header line is its own key).
template <typename F>
void ForEachBlockLine(TextLineFile& file, F f) {
  std::string line;
  while (file.ReadLine(line)) {
    if (!tbl::CleanBlockLine(line)) continue;
    tbl::KeyLine key(line);
    int id = CMcuInfo::LookupTblKeyword(key.Key());
    if (id == KEY_BLOCK_END) return;
    f(id, key);
  }
}

// Reads the file to its end; every block whose "Device name" matches (without
// regard to case) is read by `read`, from the line after the name.
template <typename Reader>
void ForEachDeviceBlock(TextLineFile& file, const std::string& deviceName, Reader read) {
  std::string line;
  while (file.ReadLine(line)) {
    if (!tbl::CleanBlockLine(line)) continue;
    tbl::KeyLine key(line);
    if (CMcuInfo::LookupTblKeyword(key.Key()) != KEY_DEVICE_NAME) continue;
    if (platform::EqualsNoCase(key.Next(), deviceName)) read(file);
  }
}

}  // namespace

int CMcuInfo::LoadDeviceTables(const std::string& fileName) {
  const int device = selectedDevice;
  ClearMemAreas();
  ClearEraseBlocks();
  ClearLockBlocks();
  ClearProtectAreas();
  ClearProtect4Bits();
  // These flags describe the lists just cleared: a device without an OSD
  // area or a protect range must not keep those of the previous device.
  hasOsdArea = 0;
  hasProtectRange = 0;

  const std::string path = GetTblPath(fileName);
  TextLineFile file;
  if (!platform::FileExists(path) || !file.Open(path)) return 160;

  const std::string name = GetDeviceName(device);
  file.Rewind();
  if (!ScanMemAreas(file, name)) {
    // No "[MCU Rom]": the areas of the record.
    const CMcuDevice record = GetDevice(device);
    if (record.normalStart != record.normalEnd) {
      CMemArea area;
      area.kind = MEMAREA_NORMAL;
      area.start = record.normalStart;
      area.end = record.normalEnd;
      memAreas.push_back(area);
    }
    if (record.bootStart != record.bootEnd) {
      CMemArea area;
      area.kind = MEMAREA_BOOT;
      area.start = record.bootStart;
      area.end = record.bootEnd;
      memAreas.push_back(area);
    }
  }
  file.Rewind();
  ScanEraseBlocks(file, name);
  file.Rewind();
  ScanLockBlocks(file, name);
  file.Rewind();
  ScanProtectAreas(file, name);
  file.Rewind();
  ScanProtect4Bit(file, name);
  return 0;
}

bool CMcuInfo::LoadProtectAreas(const std::string& fileName, const std::string& deviceName) {
  ClearProtectAreas();
  hasProtectRange = 0;
  const std::string path = GetTblPath(fileName);
  TextLineFile file;
  if (!platform::FileExists(path) || !file.Open(path)) return false;
  file.Rewind();
  return ScanProtectAreas(file, deviceName);
}

bool CMcuInfo::ScanMemAreas(TextLineFile& file, const std::string& deviceName) {
  ForEachDeviceBlock(file, deviceName, [this](TextLineFile& f) { ReadMemAreas(f); });
  return !memAreas.empty();
}

bool CMcuInfo::ScanEraseBlocks(TextLineFile& file, const std::string& deviceName) {
  ForEachDeviceBlock(file, deviceName, [this](TextLineFile& f) { ReadEraseBlocks(f); });
  return !eraseBlocks.empty();
}

bool CMcuInfo::ScanLockBlocks(TextLineFile& file, const std::string& deviceName) {
  ForEachDeviceBlock(file, deviceName, [this](TextLineFile& f) { ReadLockBlocks(f); });
  return !lockBlocks.empty();
}

bool CMcuInfo::ScanProtectAreas(TextLineFile& file, const std::string& deviceName) {
  ForEachDeviceBlock(file, deviceName, [this](TextLineFile& f) { ReadProtectAreas(f); });
  return !protectAreas.empty();
}

bool CMcuInfo::ScanProtect4Bit(TextLineFile& file, const std::string& deviceName) {
  ForEachDeviceBlock(file, deviceName, [this](TextLineFile& f) { ReadProtect4Bit(f); });
  return !protect4Bits.empty();
}

bool CMcuInfo::ReadMemAreas(TextLineFile& file) {
  CMemArea area;
  bool inRomSection = false;
  ForEachBlockLine(file, [&](int id, tbl::KeyLine& key) {
    switch (id) {
      case KEY_MCU_ROM:
        inRomSection = true;
        break;
      case KEY_MCU_ROM_TYPE: {
        std::string v = key.UpToEquals();
        area.kind = tbl::Is(v, "BOOT") ? MEMAREA_BOOT
                    : tbl::Is(v, "OSD1") ? MEMAREA_OSD1
                    : tbl::Is(v, "OSD2") ? MEMAREA_OSD2
                                         : MEMAREA_NORMAL;
        if (area.kind == MEMAREA_OSD1 || area.kind == MEMAREA_OSD2) hasOsdArea = 1;
        area.power = 0;
        area.pncGiven = 0;
        area.pncPins = kDefaultPins;
        break;
      }
      case KEY_POWER_ON_OFF:
        if (tbl::Is(key.UpToEquals(), "ENABLE")) area.power = 1;
        break;
      case KEY_MCU_ROM_PNC_OUTPUT:
        area.pncPins = ParsePinPattern(key.UpToEquals());
        area.pncGiven = 1;
        break;
      case KEY_MCU_ROM_ADDRESS:
        area.start = key.NextHex();
        area.end = key.NextHex();
        if (inRomSection) memAreas.push_back(area);
        break;
      default:
        break;
    }
  });
  return !memAreas.empty();
}

bool CMcuInfo::ReadEraseBlocks(TextLineFile& file) {
  CEraseBlock block;
  block.area = 0;
  ForEachBlockLine(file, [&](int id, tbl::KeyLine& key) {
    switch (id) {
      case SECTION_ERASE_NORMAL: block.area = 0; break;
      case SECTION_ERASE_BOOT: block.area = 1; break;
      case KEY_ERASE_TYPE:
        block.eraseTypeName = key.UpToEquals();
        if (block.eraseTypeName.find("All Erase") != std::string::npos) {
          block.kind = ERASEKIND_ALL;
        } else {
          block.kind = ERASEKIND_BLOCK;
          tbl::ReadRange(block.eraseTypeName, block.start, block.end);
        }
        break;
      case KEY_ERASE_BLOCK:
        block.start = key.NextHex();
        block.end = key.NextHex();
        block.size = block.end - block.start + 1;
        block.zeroWriteStart = block.start;
        block.zeroWriteSize = block.size;
        break;
      case KEY_ZERO_WRITE_BLOCK: {
        DWORD start = key.NextHex();
        DWORD end = key.NextHex();
        block.zeroWriteStart = start;
        block.zeroWriteSize = end - start + 1;
        break;
      }
      case KEY_ERASE_ADDR:
        block.address = key.NextHex();
        eraseBlocks.push_back(block);
        break;
      case KEY_ALL_ERASE_RANGE:
        block.allEraseRange = key.Next();
        block.kind = ERASEKIND_ALL_RANGE;
        block.address = platform::ParseHex32(block.allEraseRange);  // stops at the first '>'
        eraseBlocks.push_back(block);
        break;
      case KEY_BLOCK_ERASE_RANGE:
        block.rangeStart = key.NextHex();
        block.rangeEnd = key.NextHex();
        block.kind = ERASEKIND_BLOCK_RANGE;
        eraseBlocks.push_back(block);
        break;
      default:
        break;
    }
  });
  return !eraseBlocks.empty();
}

bool CMcuInfo::ReadLockBlocks(TextLineFile& file) {
  int area = 0;
  std::string name;
  ForEachBlockLine(file, [&](int id, tbl::KeyLine& key) {
    switch (id) {
      case SECTION_BLOCKSET_NORMAL: area = 0; break;
      case SECTION_BLOCKSET_BOOT: area = 1; break;
      case KEY_BLOCK_TYPE: name = key.UpToEquals(); break;
      case KEY_BLOCK_ADDR: {
        CLockBlock block;
        block.lockState = 0;
        block.area = area;
        block.address = key.NextHex();
        block.name = name;
        lockBlocks.push_back(block);
        break;
      }
      default:
        break;
    }
  });
  return !lockBlocks.empty();
}

bool CMcuInfo::ReadProtectAreas(TextLineFile& file) {
  hasProtectRange = 0;
  CProtectArea area;
  bool inProtectSection = false;
  ForEachBlockLine(file, [&](int id, tbl::KeyLine& key) {
    switch (id) {
      case KEY_ROM_PROTECT:
        inProtectSection = true;
        break;
      case KEY_ROM_PROTECT_AREA:
        area.areaText = key.UpToEquals();
        if (tbl::Is(area.areaText, "ALL")) {
          area.start = 0;
          area.end = 0;
        } else {
          tbl::ReadRange(area.areaText, area.start, area.end);
          hasProtectRange = 1;
        }
        break;
      case KEY_ROM_PROTECT_BIT:
        area.protectBit = static_cast<WORD>(key.NextHex());
        if (inProtectSection) protectAreas.push_back(area);
        break;
      default:
        break;
    }
  });
  return !protectAreas.empty();
}

bool CMcuInfo::ReadProtect4Bit(TextLineFile& file) {
  CProtect4Bit block;
  ForEachBlockLine(file, [&](int id, tbl::KeyLine& key) {
    switch (id) {
      case SECTION_BPSET_NORMAL:
        block.area = 0;
        block.count = 0;
        break;
      case SECTION_BPSET_BOOT:
        block.area = 1;
        block.count = 0;
        break;
      case KEY_BP_TYPE:
        block.type = key.UpToEquals();
        break;
      case KEY_BP_SIZE:
        block.count = static_cast<BYTE>(platform::ParseDec32(key.UpToEquals()));
        break;
      case KEY_BP_ADDR: {
        DWORD* addresses[] = {&block.address1, &block.address2, &block.address3, &block.address4};
        // `count` values; those after the fourth are read and dropped.
        for (int i = 0; i < block.count; ++i) {
          DWORD value = key.NextHex();
          if (i < 4) *addresses[i] = value;
        }
        protect4Bits.push_back(block);
        break;
      }
      default:
        break;
    }
  });
  return !protect4Bits.empty();
}
