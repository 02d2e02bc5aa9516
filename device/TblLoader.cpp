// The MCU-unit table file: keyword table, pin patterns, the head sections
// and the device blocks with their "[MCU]", "[Generic Boot Device]" and
// command sections.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "device/DeviceText.h"
#include "device/McuInfo.h"
#include "device/TblLines.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace {

struct TblKeyword {
  int id;
  const char* keyword;
};

// Every keyword of the table file, in search order (the first row whose
// keyword matches gives the id).
const TblKeyword kTblKeywords[] = {
    {0, "[TBL Version]"},
    {1, "[Unit]"},
    {2, "Unit name"},
    {3, "Unit type"},
    {4, "[Pin Contact]"},
    {5, "Data contact"},
    {6, "Address contact"},
    {7, "Ext. Addr Contact"},
    {240, "Mcu Infomation"},
    {18, "[MCU]"},
    {19, "Device name"},
    {20, "Rom type"},
    {21, "VDD input"},
    {22, "VDD output"},
    {23, "VPP output"},
    {24, "VDD index"},
    {25, "VPP index"},
    {26, "MCU Address"},
    {27, "NORMAL address"},
    {28, "NORMAL address1"},
    {29, "NORMAL address2"},
    {31, "OSD address"},
    {30, "BOOT address"},
    {42, "NORMAL offset"},
    {43, "BOOT offset"},
    {44, "RAM Offset"},
    {45, "RAM Offset Ext"},
    {46, "MCU Offset"},
    {47, "MCU Offset Ext"},
    {48, "S2 RAM Offset"},
    {49, "S2V RAM Offset"},
    {50, "S2 MCU Offset"},
    {51, "S2V MCU Offset"},
    {32, "Entry algorithm"},
    {33, "Clock timing"},
    {34, "Clock timing H/L"},
    {35, "Default clock timing"},
    {36, "Max Clock Speed"},
    {37, "Clock ATM mode"},
    {38, "Lock type"},
    {52, "Mcu Clock"},
    {53, "ID Writing check"},
    {54, "Pararerl check"},
    {39, "Dump mode"},
    {40, "Endian mode"},
    {41, "T_RESET output mode"},
    {55, "Upload HEX type"},
    {56, "Macro entry ctrl"},
    {57, "Auto Exchange"},
    {58, "Exchange comm."},
    {59, "Checksum type"},
    {60, "Checksum Comp.Ctrl"},
    {61, "Map File"},
    {65, "Memory count Comm."},
    {66, "Memory count address32"},
    {67, "Memory count address24"},
    {68, "Memory count address16"},
    {69, "Memory count address8"},
    {62, "Read protect check"},
    {63, "Read protect address"},
    {64, "Read protect bit"},
    {70, "VDD In/Output Type"},
    {71, "Max ATM Bps"},
    {72, "Device manual entry"},
    {256, "[Rom Protect]"},
    {257, "Rom Protect area"},
    {258, "Rom Protect bit"},
    {259, "Rom Protect address"},
    {532, "[4Bit Protect Check]"},
    {533, "[4Bit Protect Check2]"},
    {789, "4bit Protect address"},
    {790, "4bit Protect address2"},
    {791, "4bit Protect bit"},
    {80, "[Generic Boot Device]"},
    {81, "Device code"},
    {82, "Clock mode"},
    {83, "GBD Clock ATM mode"},
    {84, "GBD Max ATM Bps"},
    {85, "Clock Type"},
    {86, "Multiplier Number"},
    {87, "Main multiplier"},
    {88, "Peripheral multiplier"},
    {384, "[MCU Rom]"},
    {385, "Mcu Rom type"},
    {386, "Power On/Off"},
    {387, "Mcu Rom PNC output"},
    {388, "Mcu Rom address"},
    {1025, "PNC1 LABEL"},
    {1026, "PNC2 LABEL"},
    {1027, "PNC3 LABEL"},
    {1028, "PNC4 LABEL"},
    {1029, "PNC5 LABEL"},
    {1030, "ERES LABEL"},
    {512, "[Erase Comm. NORMAL]"},
    {513, "[Erase Comm. BOOT]"},
    {514, "[Read Comm. NORMAL]"},
    {515, "[Read Comm. BOOT]"},
    {516, "[Program Comm. NORMAL]"},
    {517, "[Program Comm. BOOT]"},
    {518, "[BlockSet Comm. NORMAL]"},
    {519, "[BlockSet Comm. BOOT]"},
    {520, "[ID Comm.]"},
    {521, "[BOOT Read Comm.]"},
    {522, "[BOOT Version Comm.]"},
    {523, "[BOOT Download Comm.]"},
    {524, "[BOOT Setup Comm.]"},
    {525, "[CheckSum Read Comm.]"},
    {526, "[CheckSum Program Comm.]"},
    {527, "[BPbitSet Comm. NORMAL]"},
    {528, "[BPbitSet Comm. BOOT]"},
    {529, "[CRC Checksum Read Comm.]"},
    {538, "[BOOT Checksum Read Comm.]"},
    {530, "[Device MemSet Comm. NORMAL]"},
    {531, "[Device MemSet Comm. BOOT]"},
    {534, "[Boot Blank check Comm.]"},
    {535, "[Short Read Comm.]"},
    {536, "[Short Program Comm.]"},
    {537, "[All Block Blank check Comm.]"},
    {539, "[Ones Comp Checksum Read Comm.]"},
    {540, "[Hi-Speed Verify Comm.]"},
    {768, "PNC1 output"},
    {769, "PNC2 output"},
    {770, "PNC3 output"},
    {771, "PNC4 output"},
    {772, "PNC5 output"},
    {773, "ERES output"},
    {774, "PNC output"},
    {775, "Command algorithm"},
    {776, "All Erase algorithm"},
    {777, "Block Erase algorithm"},
    {782, "Command mode"},
    {778, "Comm. VDD output"},
    {779, "Comm. VPP output"},
    {780, "Comm. VDD output2"},
    {781, "Comm. VPP output2"},
    {783, "Command area info"},
    {784, "Sum index"},
    {785, "QzROM optimization mode"},
    {786, "1Byte Mode Alg."},
    {787, "4Byte Mode Alg."},
    {788, "8Byte Mode Alg."},
    {792, "Erase type"},
    {793, "Erase addr"},
    {794, "All Erase range"},
    {795, "Block Erase range"},
    {796, "Manual erase"},
    {797, "F-Qz erase"},
    {798, "F-Qz Protect erase code"},
    {799, "F-Qz Protect Block"},
    {800, "Erase block"},
    {801, "Zero write block"},
    {802, "Block type"},
    {803, "Block addr"},
    {804, "ID code address"},
    {805, "ID type"},
    {805, "ID code type"},
    {806, "ID code size"},
    {807, "ID Auto check"},
    {808, "ID Busy timeout check"},
    {809, "DownLoad address"},
    {810, "DownLoad File"},
    {811, "CheckSum Read address"},
    {812, "CheckSum Program address"},
    {813, "BP type"},
    {814, "BP addr"},
    {815, "BP size"},
    {816, "Blank address"},
    {817, "BOOT Blank Ext"},
    {818, "All Block Blank Ext"},
    {819, "Hi Speed Verify Type"},
    {255, "}"},};

// Keyword ids used by the readers.
enum : int {
  KEY_TBL_VERSION = 0,
  KEY_UNIT = 1,
  KEY_UNIT_NAME = 2,
  KEY_UNIT_TYPE = 3,
  KEY_PIN_CONTACT = 4,
  KEY_DATA_CONTACT = 5,
  KEY_ADDRESS_CONTACT = 6,
  KEY_EXT_ADDR_CONTACT = 7,
  KEY_MCU = 18,
  KEY_DEVICE_NAME = 19,
  KEY_ROM_TYPE = 20,
  KEY_VDD_INPUT = 21,
  KEY_VDD_OUTPUT = 22,
  KEY_VPP_OUTPUT = 23,
  KEY_VDD_INDEX = 24,
  KEY_VPP_INDEX = 25,
  KEY_MCU_ADDRESS = 26,
  KEY_NORMAL_ADDRESS = 27,
  KEY_NORMAL_ADDRESS1 = 28,
  KEY_NORMAL_ADDRESS2 = 29,
  KEY_BOOT_ADDRESS = 30,
  KEY_OSD_ADDRESS = 31,
  KEY_ENTRY_ALGORITHM = 32,
  KEY_CLOCK_TIMING = 33,
  KEY_CLOCK_TIMING_HL = 34,
  KEY_DEFAULT_CLOCK_TIMING = 35,
  KEY_MAX_CLOCK_SPEED = 36,
  KEY_CLOCK_ATM_MODE = 37,
  KEY_LOCK_TYPE = 38,
  KEY_DUMP_MODE = 39,
  KEY_ENDIAN_MODE = 40,
  KEY_T_RESET_OUTPUT_MODE = 41,
  KEY_NORMAL_OFFSET = 42,
  KEY_BOOT_OFFSET = 43,
  KEY_RAM_OFFSET = 44,
  KEY_RAM_OFFSET_EXT = 45,
  KEY_MCU_OFFSET = 46,
  KEY_MCU_OFFSET_EXT = 47,
  KEY_S2_RAM_OFFSET = 48,
  KEY_S2V_RAM_OFFSET = 49,
  KEY_S2_MCU_OFFSET = 50,
  KEY_S2V_MCU_OFFSET = 51,
  KEY_MCU_CLOCK = 52,
  KEY_ID_WRITING_CHECK = 53,
  KEY_PARALLEL_CHECK = 54,
  KEY_UPLOAD_HEX_TYPE = 55,
  KEY_MACRO_ENTRY_CTRL = 56,
  KEY_AUTO_EXCHANGE = 57,
  KEY_EXCHANGE_COMM = 58,
  KEY_CHECKSUM_TYPE = 59,
  KEY_CHECKSUM_COMP_CTRL = 60,
  KEY_MAP_FILE = 61,
  KEY_READ_PROTECT_CHECK = 62,
  KEY_READ_PROTECT_ADDRESS = 63,
  KEY_READ_PROTECT_BIT = 64,
  KEY_MEMORY_COUNT_COMM = 65,
  KEY_MEMORY_COUNT_ADDRESS32 = 66,
  KEY_MEMORY_COUNT_ADDRESS24 = 67,
  KEY_MEMORY_COUNT_ADDRESS16 = 68,
  KEY_MEMORY_COUNT_ADDRESS8 = 69,
  KEY_VDD_IN_OUT_TYPE = 70,
  KEY_MAX_ATM_BPS = 71,
  KEY_DEVICE_MANUAL_ENTRY = 72,
  KEY_GENERIC_BOOT_DEVICE = 80,
  KEY_DEVICE_CODE = 81,
  KEY_CLOCK_MODE = 82,
  KEY_GBD_CLOCK_ATM_MODE = 83,
  KEY_GBD_MAX_ATM_BPS = 84,
  KEY_CLOCK_TYPE = 85,
  KEY_MULTIPLIER_NUMBER = 86,
  KEY_MAIN_MULTIPLIER = 87,
  KEY_PERIPHERAL_MULTIPLIER = 88,
  KEY_BLOCK_END = 255,
  KEY_FIRST_SECTION = 512,
  KEY_LAST_SECTION = 540,
  KEY_PNC1_OUTPUT = 768,
  KEY_ERES_OUTPUT = 773,
  KEY_PNC_OUTPUT = 774,
  KEY_COMMAND_ALGORITHM = 775,
  KEY_ALL_ERASE_ALGORITHM = 776,
  KEY_BLOCK_ERASE_ALGORITHM = 777,
  KEY_COMM_VDD_OUTPUT = 778,
  KEY_COMM_VPP_OUTPUT = 779,
  KEY_COMM_VDD_OUTPUT2 = 780,
  KEY_COMM_VPP_OUTPUT2 = 781,
  KEY_COMMAND_MODE = 782,
  KEY_SUM_INDEX = 784,
  KEY_QZROM_MODE = 785,
  KEY_UNIT1_ALGORITHM = 786,
  KEY_UNIT4_ALGORITHM = 787,
  KEY_UNIT8_ALGORITHM = 788,
  KEY_4BIT_PROTECT_ADDRESS = 789,
  KEY_4BIT_PROTECT_ADDRESS2 = 790,
  KEY_4BIT_PROTECT_BIT = 791,
  KEY_MANUAL_ERASE = 796,
  KEY_FQZ_ERASE = 797,
  KEY_FQZ_PROTECT_ERASE_CODE = 798,
  KEY_FQZ_PROTECT_BLOCK = 799,
  KEY_ID_CODE_ADDRESS = 804,
  KEY_ID_TYPE = 805,
  KEY_ID_CODE_SIZE = 806,
  KEY_ID_AUTO_CHECK = 807,
  KEY_ID_BUSY_TIMEOUT_CHECK = 808,
  KEY_DOWNLOAD_ADDRESS = 809,
  KEY_DOWNLOAD_FILE = 810,
  KEY_CHECKSUM_READ_ADDRESS = 811,
  KEY_CHECKSUM_PROGRAM_ADDRESS = 812,
  KEY_BLANK_ADDRESS = 816,
  KEY_BOOT_BLANK_EXT = 817,
  KEY_ALL_BLOCK_BLANK_EXT = 818,
  KEY_HI_SPEED_VERIFY_TYPE = 819,
  KEY_PNC1_LABEL = 1025,
  KEY_PNC2_LABEL = 1026,
  KEY_PNC3_LABEL = 1027,
  KEY_PNC4_LABEL = 1028,
  KEY_PNC5_LABEL = 1029,
  KEY_ERES_LABEL = 1030,
};

// The keywords by length, each list in table order, so that a look-up
// compares only keywords of the text's length and still finds the first row.
struct KeywordIndex {
  std::vector<std::vector<const TblKeyword*>> byLength;
  KeywordIndex() {
    for (const TblKeyword& k : kTblKeywords) {
      std::size_t n = std::char_traits<char>::length(k.keyword);
      if (byLength.size() <= n) byLength.resize(n + 1);
      byLength[n].push_back(&k);
    }
  }
};

const KeywordIndex& Keywords() {
  static const KeywordIndex index;
  return index;
}

// "ENABLE" flag: 1 on ENABLE, otherwise kept.
void EnableFlag(int& flag, const std::string& value) {
  if (tbl::Is(value, "ENABLE")) flag = 1;
}

// Enable/disable flag: 1 on ENABLE, 0 on DISABLE, otherwise kept.
void EnableDisableFlag(int& flag, const std::string& value) {
  if (tbl::Is(value, "ENABLE")) flag = 1;
  else if (tbl::Is(value, "DISABLE")) flag = 0;
}

// Position of the value in `words`, or `otherwise`.
template <std::size_t N>
BYTE CodeOf(const std::string& value, const char* const (&words)[N], BYTE otherwise) {
  for (std::size_t i = 0; i < N; ++i)
    if (tbl::Is(value, words[i])) return static_cast<BYTE>(i);
  return otherwise;
}

const char* const kClockSpeeds[] = {"100Kbps", "200Kbps", "500Kbps", "1Mbps", "1.5Mbps", "2Mbps"};
const char* const kDumpModes[] = {"BYTE", "WORD", "DWORD", "9BIT", "10BIT"};
const char* const kChecksumTypes[] = {"BYTE", "WORD", "720", "4500"};
const char* const kVddInOutTypes[] = {"",         "In/3.3V",      "In/5V",      "In/3.3V/5V",
                                      "In/4.5V",  "In/3.3V/4.5V", "In/4.5V/5V", "In/3.3V/4.5V/5V"};
const char* const kAtmBps[] = {"9600Bps",   "19200Bps",  "38400Bps",  "57600Bps",
                               "115200Bps", "230400Bps", "460800Bps", "921600Bps"};
const char* const kGbdAtmBps[] = {"9600Bps",   "19200Bps",  "38400Bps",  "57600Bps", "115200Bps",
                                  "230400Bps", "307200Bps", "460800Bps", "921600Bps"};

// Every group whose VDD and VPP the "[MCU]" "VDD output" and "VPP output"
// give (each group with voltages except ID).
template <typename F>
void ForEachMcuVoltageGroup(CMcuDevice& r, F f) {
  CMcuCommand* groups[] = {&r.eraseNormal,    &r.eraseBoot,    &r.readNormal,     &r.readBoot,
                           &r.programNormal,  &r.programBoot,  &r.blockSetNormal, &r.blockSetBoot,
                           &r.bootRead,       &r.bootDownload, &r.bootVersion,    &r.bpSetNormal,
                           &r.bpSetBoot,      &r.crcSumRead,   &r.bootSumRead,    &r.onesCompSumRead,
                           &r.bootBlank,      &r.allBlockBlank};
  for (CMcuCommand* g : groups) f(*g);
}

bool InIds(int id, std::initializer_list<int> ids) {
  for (int i : ids)
    if (i == id) return true;
  return false;
}

bool InRange(int id, int first, int last) { return first <= id && id <= last; }

// Ids whose groups carry pins and VDD/VPP (Erase .. ID, BPbitSet).
bool HasPinsAndVoltage(int id) { return InRange(id, 512, 520) || id == 527 || id == 528; }
// Ids whose groups carry VDD2/VPP2.
bool HasVoltage2(int id) { return InRange(id, 512, 519) || id == 527 || id == 528; }
bool IsReadOrProgram(int id) { return InRange(id, 514, 517); }

// Low bits that the algorithm of a group keeps.
DWORD AlgorithmBits(int id, DWORD value) {
  switch (id) {
    case SECTION_SHORT_READ:
    case SECTION_SHORT_PROGRAM:
    case SECTION_BPSET_NORMAL:
    case SECTION_BPSET_BOOT:
    case SECTION_BOOT_BLANK:
    case SECTION_ALL_BLOCK_BLANK:
      return value & 0xFF;
    case SECTION_CRC_SUM_READ:
    case SECTION_BOOT_SUM_READ:
    case SECTION_ONES_COMP_SUM_READ:
      return value & 0xFFFF;
    default:
      return value;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Keywords and pin patterns
// ---------------------------------------------------------------------------

int CMcuInfo::LookupTblKeyword(std::string_view text) {
  const KeywordIndex& index = Keywords();
  if (text.empty() || text.size() >= index.byLength.size()) return -1;
  // Every line of a table is looked up: the first letter sorts out most rows
  // before the full comparison.
  const char first = platform::ToLowerAscii(text[0]);
  for (const TblKeyword* k : index.byLength[text.size()])
    if (platform::ToLowerAscii(k->keyword[0]) == first && platform::EqualsNoCase(text, k->keyword)) return k->id;
  return -1;
}

DWORD CMcuInfo::ParsePinPattern(std::string_view text) {
  if (text.size() != 6) return kDefaultPins;
  DWORD pins = 0;
  // Left to right: ERES, PNC5, PNC4, PNC3, PNC2, PNC1.
  for (std::size_t i = 0; i < 6; ++i) {
    DWORD bit = 1u << (5 - i);
    switch (text[i]) {
      case 'H': case 'h': pins |= (bit << 8) | bit; break;
      case 'L': case 'l': pins |= bit << 8; break;
      case '*': break;
      default: return kDefaultPins;
    }
  }
  return pins;
}

// ---------------------------------------------------------------------------
// Command setters
// ---------------------------------------------------------------------------

void CMcuInfo::SetCommandMode(CMcuDevice& record, const std::string& value, int sectionId) {
  if (!InIds(sectionId, {514, 515, 516, 517, 521, 529, 534, 535, 536, 537, 538, 539})) return;
  record.CommandGroup(sectionId)->mode = value;
}

void CMcuInfo::SetCommandPins(CMcuDevice& record, DWORD pins, int sectionId) {
  if (HasPinsAndVoltage(sectionId)) record.CommandGroup(sectionId)->pins = pins;
}

void CMcuInfo::OrCommandPins(CMcuDevice& record, DWORD bits, int sectionId) {
  if (HasPinsAndVoltage(sectionId)) record.CommandGroup(sectionId)->pins |= bits;
}

void CMcuInfo::SetCommandAlgorithm(CMcuDevice& record, DWORD value, int sectionId) {
  switch (sectionId) {
    case SECTION_ERASE_NORMAL:
    case SECTION_ERASE_BOOT: {
      CMcuCommand* g = record.CommandGroup(sectionId);
      g->algorithm = value;
      g->blockAlgorithm = value;
      return;
    }
    case SECTION_BOOT_DOWNLOAD:
    case SECTION_BOOT_SETUP:
      record.bootDownload.algorithm = value;
      return;
    case SECTION_MEMSET_NORMAL:
      record.memSetNormalAlgorithm = static_cast<BYTE>(value);
      return;
    case SECTION_MEMSET_BOOT:
      record.memSetBootAlgorithm = static_cast<BYTE>(value);
      return;
    case SECTION_4BIT_PROTECT_CHECK:
      record.protect4BitAlgorithm = static_cast<BYTE>(value);
      return;
    default:
      break;
  }
  if (!(InRange(sectionId, 514, 522) || InRange(sectionId, 527, 529) || InRange(sectionId, 534, 539)))
    return;
  record.CommandGroup(sectionId)->algorithm = AlgorithmBits(sectionId, value);
  // Until the block has its own MemSet sections, the program algorithm
  // serves MemSet as well.
  if (record.memSetPresent != 1) {
    if (sectionId == SECTION_PROGRAM_NORMAL) record.memSetNormalAlgorithm = static_cast<BYTE>(value);
    if (sectionId == SECTION_PROGRAM_BOOT) record.memSetBootAlgorithm = static_cast<BYTE>(value);
  }
}

void CMcuInfo::SetAllEraseAlgorithm(CMcuDevice& record, DWORD value, int sectionId) {
  if (sectionId == SECTION_ERASE_NORMAL || sectionId == SECTION_ERASE_BOOT)
    record.CommandGroup(sectionId)->algorithm = value;
}

void CMcuInfo::SetBlockEraseAlgorithm(CMcuDevice& record, DWORD value, int sectionId) {
  if (sectionId == SECTION_ERASE_NORMAL || sectionId == SECTION_ERASE_BOOT)
    record.CommandGroup(sectionId)->blockAlgorithm = value;
}

void CMcuInfo::SetManualErase(CMcuDevice& record, int value, int sectionId) {
  if (sectionId == SECTION_ERASE_NORMAL || sectionId == SECTION_ERASE_BOOT)
    record.CommandGroup(sectionId)->manualErase = value;
}

void CMcuInfo::SetFQzErase(CMcuDevice& record, int value, int sectionId) {
  if (sectionId == SECTION_ERASE_NORMAL || sectionId == SECTION_ERASE_BOOT)
    record.CommandGroup(sectionId)->fqzErase = value;
}

void CMcuInfo::SetFQzProtectEraseCode(CMcuDevice& record, DWORD value, int sectionId) {
  if (sectionId == SECTION_ERASE_NORMAL || sectionId == SECTION_ERASE_BOOT)
    record.CommandGroup(sectionId)->fqzProtectEraseCode = static_cast<BYTE>(value);
}

void CMcuInfo::SetCommandVdd(CMcuDevice& record, int value, int sectionId) {
  if (HasPinsAndVoltage(sectionId)) record.CommandGroup(sectionId)->vdd = value;
}

void CMcuInfo::SetCommandVpp(CMcuDevice& record, int value, int sectionId) {
  if (HasPinsAndVoltage(sectionId)) record.CommandGroup(sectionId)->vpp = value;
}

void CMcuInfo::SetCommandVdd2(CMcuDevice& record, int value, int sectionId) {
  if (HasVoltage2(sectionId)) record.CommandGroup(sectionId)->vdd2 = value;
}

void CMcuInfo::SetCommandVpp2(CMcuDevice& record, int value, int sectionId) {
  if (HasVoltage2(sectionId)) record.CommandGroup(sectionId)->vpp2 = value;
}

void CMcuInfo::SetFourBitMcuSum(CMcuDevice& record, int value, int sectionId) {
  if (IsReadOrProgram(sectionId)) record.CommandGroup(sectionId)->fourBitMcuSum = value;
}

void CMcuInfo::SetQzRomMode(CMcuDevice& record, BYTE value, int sectionId) {
  if (IsReadOrProgram(sectionId)) record.CommandGroup(sectionId)->qzRomMode = value;
}

void CMcuInfo::SetUnitAlgorithm(CMcuDevice& record, DWORD value, int unit, int sectionId) {
  if (!IsReadOrProgram(sectionId)) return;
  CMcuCommand* g = record.CommandGroup(sectionId);
  BYTE v = static_cast<BYTE>(value);
  if (unit == 1) g->unit1Algorithm = v;
  else if (unit == 4) g->unit4Algorithm = v;
  else if (unit == 8) g->unit8Algorithm = v;
}

void CMcuInfo::SetBlankAddress(CMcuDevice& record, DWORD start, DWORD end, int sectionId) {
  if (sectionId != SECTION_READ_NORMAL && sectionId != SECTION_READ_BOOT) return;
  CMcuCommand* g = record.CommandGroup(sectionId);
  g->blankStart = start;
  g->blankEnd = end;
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

std::string CMcuInfo::GetTblPath(const std::string& fileName) const {
  const std::string folder = platform::ProgramFolder();
  std::string inTbl = platform::ResolvePath(folder, "TBL/" + fileName);
  if (platform::FileExists(inTbl)) return inTbl;
  return platform::ResolvePath(folder, fileName);
}

namespace {

// The first line (1 up) holding a control character other than a tab: a
// NUL or a stray carriage return hides the keyword of its line, and a "}"
// that is not seen would run two devices into one record. An end-of-file
// mark (0x1A) alone on the last line ends the text as old editors leave it.
std::size_t LineWithControlCharacter(const TextLineFile& file, unsigned& character) {
  for (std::size_t i = 0; i < file.LineCount(); ++i) {
    const std::string_view line = file.LineAt(i);
    if (i + 1 == file.LineCount() && line == "\x1A") break;
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
        character = byte;
        return i + 1;
      }
    }
  }
  return 0;
}

}  // namespace

int CMcuInfo::LoadTbl(const std::string& fileName) {
  tblRefusal.clear();
  const std::string path = GetTblPath(fileName);
  if (!platform::FileExists(path)) return 160;
  ClearDevices();
  TextLineFile file;
  if (!file.Open(path)) return 160;
  // A damaged file is refused whole: no record is built from it.
  unsigned character = 0;
  if (const std::size_t line = LineWithControlCharacter(file, character)) {
    tblRefusal = platform::Format(" %s\n Line %d: the control character %02XH is not allowed.",
                                  {path, static_cast<int>(line), character});
    return 161;
  }
  file.Rewind();
  if (!ReadTblVersion(file)) return 161;
  file.Rewind();
  if (!ReadUnitSection(file)) return 161;
  file.Rewind();
  hasPinContact = ReadPinContact(file) ? 1 : 0;
  file.Rewind();
  if (!ReadDevices(file)) return 161;
  return 0;
}

namespace {

// Reads up to the head-section header (leading blanks removed, compared
// without regard to case). FALSE when the file has none.
bool FindHeadSection(TextLineFile& file, std::string_view header) {
  std::string line;
  while (file.ReadLine(line)) {
    if (tbl::CleanHeadLine(line) && platform::EqualsNoCase(line, header)) return true;
  }
  return false;
}

// Next line of a head section; FALSE at its end (a header or the file end).
bool NextHeadLine(TextLineFile& file, std::string& line) {
  while (file.ReadLine(line)) {
    if (!tbl::CleanHeadLine(line)) continue;
    if (line[0] == '[') return false;
    return true;
  }
  return false;
}

BYTE ClampToByte(DWORD v) { return static_cast<BYTE>(v > 0xFF ? 0xFF : v); }

}  // namespace

bool CMcuInfo::ReadTblVersion(TextLineFile& file) {
  if (!FindHeadSection(file, "[TBL Version]")) return false;
  bool any = false;
  std::string line;
  while (NextHeadLine(file, line)) {
    tblVersion = line;
    any = true;
  }
  return any;
}

bool CMcuInfo::ReadUnitSection(TextLineFile& file) {
  unitTypeSerial = 0;
  if (!FindHeadSection(file, "[Unit]")) return false;
  bool named = false;
  std::string line;
  while (NextHeadLine(file, line)) {
    tbl::KeyLine key(line);
    switch (LookupTblKeyword(key.Key())) {
      case KEY_UNIT_NAME:
        unitName = key.UpToEquals();
        named = true;
        break;
      case KEY_UNIT_TYPE:
        unitTypeSerial = tbl::Is(key.UpToEquals(), "SERIAL") ? 1 : 0;
        break;
      default:
        break;
    }
  }
  return named;
}

bool CMcuInfo::ReadPinContact(TextLineFile& file) {
  if (!FindHeadSection(file, "[Pin Contact]")) return false;
  bool any = false;
  std::string line;
  while (NextHeadLine(file, line)) {
    tbl::KeyLine key(line);
    int id = LookupTblKeyword(key.Key());
    if (id != KEY_DATA_CONTACT && id != KEY_ADDRESS_CONTACT && id != KEY_EXT_ADDR_CONTACT) continue;
    std::string text = key.UpToEquals();
    std::string firstText, lastText;
    int pos = 0;
    NextToken(firstText, text, '-', pos);
    NextToken(lastText, text, '-', pos);
    BYTE first = ClampToByte(platform::ParseDec32(firstText));
    BYTE last = ClampToByte(platform::ParseDec32(lastText));
    if (id == KEY_DATA_CONTACT) {
      dataContactText = text;
      dataContactMask = DataContactMask(first, last);
    } else if (id == KEY_ADDRESS_CONTACT) {
      addressContactText = text;
      addressContactMask = AddressContactMask(first, last);
    } else {
      extAddrContactText = text;
      extAddrContactMask = ExtAddrContactMask(first, last);
    }
    any = true;
  }
  return any;
}

namespace {

// Next line of a section inside a device block; FALSE at the line that ends
// the section, which is stepped back over so that the block loop reads it.
bool NextSectionLine(TextLineFile& file, std::string& line) {
  while (file.ReadLine(line)) {
    if (!tbl::CleanBlockLine(line)) continue;
    if (tbl::EndsSection(line)) {
      file.Unread();
      return false;
    }
    return true;
  }
  return false;
}

void SetPresentFlag(CMcuDevice& r, int id) {
  switch (id) {
    case SECTION_ERASE_NORMAL: case SECTION_ERASE_BOOT: r.erasePresent = 1; break;
    case SECTION_READ_NORMAL: case SECTION_READ_BOOT: r.readPresent = 1; break;
    case SECTION_SHORT_READ: r.shortReadPresent = 1; break;
    case SECTION_PROGRAM_NORMAL: case SECTION_PROGRAM_BOOT: r.programPresent = 1; break;
    case SECTION_SHORT_PROGRAM: r.shortProgramPresent = 1; break;
    case SECTION_MEMSET_NORMAL: case SECTION_MEMSET_BOOT: r.memSetPresent = 1; break;
    case SECTION_BLOCKSET_NORMAL: case SECTION_BLOCKSET_BOOT: r.blockSetPresent = 1; break;
    case SECTION_ID: r.idPresent = 1; break;
    case SECTION_BOOT_READ: r.bootReadPresent = 1; break;
    case SECTION_BOOT_DOWNLOAD: r.bootDownloadPresent = 1; break;
    case SECTION_BOOT_SETUP: r.bootSetupPresent = 1; break;
    case SECTION_BOOT_VERSION: r.bootVersionPresent = 1; break;
    case SECTION_CHECKSUM_READ: r.checkSumReadPresent = 1; break;
    case SECTION_CHECKSUM_PROGRAM: r.checkSumProgramPresent = 1; break;
    case SECTION_BPSET_NORMAL: case SECTION_BPSET_BOOT: r.bpSetPresent = 1; break;
    case SECTION_CRC_SUM_READ: r.crcSumReadPresent = 1; break;
    case SECTION_BOOT_SUM_READ: r.bootSumReadPresent = 1; break;
    case SECTION_ONES_COMP_SUM_READ: r.onesCompSumReadPresent = 1; break;
    case SECTION_HI_SPEED_VERIFY: r.hiSpeedVerifyPresent = 1; break;
    case SECTION_BOOT_BLANK: r.bootBlankPresent = 1; break;
    case SECTION_ALL_BLOCK_BLANK: r.allBlockBlankPresent = 1; break;
    case SECTION_4BIT_PROTECT_CHECK: r.protect4BitCheck = 1; break;
    case SECTION_4BIT_PROTECT_CHECK2: r.protect4BitCheck2 = 1; break;
    default: break;
  }
}

}  // namespace

bool CMcuInfo::ReadDevices(TextLineFile& file) {
  // Room for every block at once: the records are large, and a table may
  // hold thousands of them.
  std::size_t blockEnds = 0;
  for (std::size_t i = file.Position(); i < file.LineCount(); ++i) {
    std::string_view l = file.LineAt(i);
    std::size_t b = l.find_first_not_of(" \t\r\n\v\f");
    if (b != std::string_view::npos && l[b] == '}') ++blockEnds;
  }
  devices.reserve(devices.size() + blockEnds);

  CMcuDevice record;
  ResetDeviceRecord(record);
  std::string line;
  while (file.ReadLine(line)) {
    if (!tbl::CleanBlockLine(line)) continue;
    int id = LookupTblKeyword(line);
    if (id == KEY_MCU) {
      ReadMcuSection(file, record);
    } else if (id == KEY_GENERIC_BOOT_DEVICE) {
      record.gbdPresent = 1;
      ReadGenericBootDevice(file, record);
    } else if (InRange(id, KEY_FIRST_SECTION, KEY_LAST_SECTION)) {
      SetPresentFlag(record, id);
      ReadCommandSection(file, record, id);
    } else if (id == KEY_BLOCK_END) {
      devices.push_back(std::move(record));
      ResetDeviceRecord(record);
    }
  }
  return !devices.empty();
}

namespace {

// The S2 and S2V pairs of the RAM and MCU offsets of one section: each pair
// applies once both of its values are read, the one of the programmer in use.
struct McuOffsetPairs {
  struct Pair {
    bool s2Read = false, s2vRead = false;
    DWORD s2[2] = {0, 0}, s2v[2] = {0, 0};

    // The two values of the S2 key, or of the S2V key.
    void Read(bool ofS2v, tbl::KeyLine& key) {
      DWORD* values = ofS2v ? s2v : s2;
      values[0] = key.NextHex();
      values[1] = key.NextHex();
      (ofS2v ? s2vRead : s2Read) = true;
    }
  } ram, mcu;

  static void Choose(const Pair& p, int ramSizeId, DWORD& first, DWORD& second) {
    if (!p.s2Read || !p.s2vRead) return;
    if (ramSizeId == 1) first = p.s2[0], second = p.s2[1];
    else if (ramSizeId == 0) first = p.s2v[0], second = p.s2v[1];
  }
  void ChooseRam(CMcuDevice& r, int ramSizeId) const {
    Choose(ram, ramSizeId, r.ramOffset1, r.ramOffset2);
  }
  void ChooseMcu(CMcuDevice& r, int ramSizeId) const {
    Choose(mcu, ramSizeId, r.mcuOffset1, r.mcuOffset2);
  }
};

// The name, ROM type and voltages of the device; FALSE for another key.
bool ReadMcuIdentityKey(int id, tbl::KeyLine& key, CMcuDevice& r) {
  switch (id) {
    case KEY_DEVICE_NAME: r.deviceName = key.Next(); break;
    case KEY_ROM_TYPE:
      r.romType = key.Next();
      r.areaKind = CMcuInfo::AreaKindFromRomType(r.romType);
      break;
    case KEY_VDD_INPUT: EnableFlag(r.vddInput, key.Next()); break;
    case KEY_VDD_OUTPUT:
      r.vddOutput = key.NextInt();
      ForEachMcuVoltageGroup(r, [&](CMcuCommand& g) { g.vdd = r.vddOutput; });
      break;
    case KEY_VPP_OUTPUT:
      r.vppOutput = key.NextInt();
      ForEachMcuVoltageGroup(r, [&](CMcuCommand& g) { g.vpp = r.vppOutput; });
      break;
    case KEY_VDD_INDEX: r.vddIndex = key.NextInt(); break;
    case KEY_VPP_INDEX: r.vppIndex = key.NextInt(); break;
    default: return false;
  }
  return true;
}

// The address ranges of the memory areas; FALSE for another key.
bool ReadMcuAddressKey(int id, tbl::KeyLine& key, CMcuDevice& r) {
  switch (id) {
    case KEY_MCU_ADDRESS:
    case KEY_NORMAL_ADDRESS:
    case KEY_NORMAL_ADDRESS1:
      r.normalStart = key.NextHex();
      r.normalEnd = key.NextHex();
      break;
    case KEY_NORMAL_ADDRESS2:
      r.normal2Start = key.NextHex();
      r.normal2End = key.NextHex();
      break;
    case KEY_BOOT_ADDRESS:
      r.bootStart = key.NextHex();
      r.bootEnd = key.NextHex();
      break;
    case KEY_OSD_ADDRESS:
      r.osdStart = key.NextHex();
      r.osdEnd = key.NextHex();
      break;
    default: return false;
  }
  return true;
}

// The offsets of the areas, the programmer RAM and the MCU; FALSE for
// another key.
bool ReadMcuOffsetKey(int id, tbl::KeyLine& key, CMcuDevice& r, McuOffsetPairs& pairs,
                      int ramSizeId) {
  switch (id) {
    case KEY_NORMAL_OFFSET: r.normalOffset = key.NextHex(); break;
    case KEY_BOOT_OFFSET: r.bootOffset = key.NextHex(); break;
    case KEY_RAM_OFFSET:
      r.ramOffset1 = key.NextHex();
      r.ramOffset2 = key.NextHex();
      break;
    case KEY_RAM_OFFSET_EXT:
      r.offsetExt = 1;
      r.ramOffsetExt1 = key.NextHex();
      r.ramOffsetExt2 = key.NextHex();
      break;
    case KEY_MCU_OFFSET:
      r.mcuOffset1 = key.NextHex();
      r.mcuOffset2 = key.NextHex();
      break;
    case KEY_MCU_OFFSET_EXT:
      r.offsetExt = 1;
      r.mcuOffsetExt1 = key.NextHex();
      r.mcuOffsetExt2 = key.NextHex();
      break;
    case KEY_S2_RAM_OFFSET:
    case KEY_S2V_RAM_OFFSET:
      pairs.ram.Read(id == KEY_S2V_RAM_OFFSET, key);
      pairs.ChooseRam(r, ramSizeId);
      break;
    case KEY_S2_MCU_OFFSET:
    case KEY_S2V_MCU_OFFSET:
      pairs.mcu.Read(id == KEY_S2V_MCU_OFFSET, key);
      pairs.ChooseMcu(r, ramSizeId);
      break;
    default: return false;
  }
  return true;
}

// The entry, clock, dump, checksum, map file, memory count and read
// protect settings; FALSE for another key.
bool ReadMcuModeKey(int id, tbl::KeyLine& key, CMcuDevice& r, DWORD ramEnd) {
  switch (id) {
    case KEY_ENTRY_ALGORITHM:
      r.entryAlgorithm1 = key.NextHex();
      r.entryAlgorithm2 = key.NextHex();
      break;
    case KEY_CLOCK_TIMING: EnableFlag(r.clockTiming, key.Next()); break;
    case KEY_CLOCK_TIMING_HL: {
      std::string v = key.Next();
      EnableFlag(r.clockTimingHL, v);
      EnableFlag(r.clockTiming, v);
      break;
    }
    case KEY_DEFAULT_CLOCK_TIMING: r.defaultClockTiming = CodeOf(key.Next(), kClockSpeeds, 0); break;
    case KEY_MAX_CLOCK_SPEED: r.maxClockSpeed = CodeOf(key.Next(), kClockSpeeds, 5); break;
    case KEY_CLOCK_ATM_MODE: EnableFlag(r.clockAtmMode, key.Next()); break;
    case KEY_LOCK_TYPE: EnableDisableFlag(r.lockType, key.Next()); break;
    case KEY_MCU_CLOCK: EnableFlag(r.mcuClock, key.Next()); break;
    case KEY_ID_WRITING_CHECK: EnableFlag(r.idWritingCheck, key.Next()); break;
    case KEY_PARALLEL_CHECK: EnableFlag(r.parallelCheck, key.Next()); break;
    case KEY_DUMP_MODE: r.dumpMode = CodeOf(key.Next(), kDumpModes, 0); break;
    case KEY_ENDIAN_MODE: r.endianMode = tbl::Is(key.Next(), "BIG") ? 1 : 0; break;
    case KEY_T_RESET_OUTPUT_MODE: EnableFlag(r.tResetOutputMode, key.Next()); break;
    case KEY_UPLOAD_HEX_TYPE: {
      std::string v = key.Next();
      r.uploadHexType = tbl::Is(v, "INTEL HEX") ? 1 : tbl::Is(v, "MOTOROL HEX") ? 2 : 0;
      break;
    }
    case KEY_MACRO_ENTRY_CTRL:
      if (tbl::Is(key.Next(), "DISABLE")) r.macroEntryCtrl = 0;
      break;
    case KEY_AUTO_EXCHANGE: EnableFlag(r.autoExchange, key.Next()); break;
    case KEY_EXCHANGE_COMM: EnableFlag(r.exchangeComm, key.Next()); break;
    case KEY_CHECKSUM_TYPE: r.checksumType = CodeOf(key.Next(), kChecksumTypes, 0xFF); break;
    case KEY_CHECKSUM_COMP_CTRL: EnableFlag(r.checksumCompCtrl, key.Next()); break;
    case KEY_VDD_IN_OUT_TYPE: r.vddInOutType = CodeOf(key.Next(), kVddInOutTypes, 0); break;
    case KEY_MAX_ATM_BPS: r.maxAtmBps = CodeOf(key.Next(), kAtmBps, 7); break;
    case KEY_DEVICE_MANUAL_ENTRY: EnableDisableFlag(r.deviceManualEntry, key.Next()); break;
    case KEY_MAP_FILE:
      r.mapFilePresent = 1;
      r.mapFileName = key.Next();
      // The upper half of the selected programmer RAM (64-bit so that a
      // range up to 0xFFFFFFFF does not wrap to 0).
      r.mapRamAddress = static_cast<DWORD>((static_cast<std::uint64_t>(ramEnd) + 1) >> 1);
      r.mapRamEnd = ramEnd;
      break;
    case KEY_MEMORY_COUNT_COMM: EnableFlag(r.memoryCountComm, key.Next()); break;
    case KEY_MEMORY_COUNT_ADDRESS32: r.memoryCountAddress32 = key.NextHex(); break;
    case KEY_MEMORY_COUNT_ADDRESS24: r.memoryCountAddress24 = key.NextHex(); break;
    case KEY_MEMORY_COUNT_ADDRESS16: r.memoryCountAddress16 = key.NextHex(); break;
    case KEY_MEMORY_COUNT_ADDRESS8: r.memoryCountAddress8 = key.NextHex(); break;
    case KEY_READ_PROTECT_CHECK: EnableFlag(r.readProtectCheck, key.Next()); break;
    case KEY_READ_PROTECT_ADDRESS: r.readProtectAddress = key.NextHex(); break;
    case KEY_READ_PROTECT_BIT: r.readProtectBit = static_cast<WORD>(key.NextHex()); break;
    default: return false;
  }
  return true;
}

// The labels of the PNC and ERES outputs; FALSE for another key.
bool ReadMcuLabelKey(int id, tbl::KeyLine& key, CMcuDevice& r) {
  switch (id) {
    case KEY_PNC1_LABEL: r.pnc1Label = key.Next(); break;
    case KEY_PNC2_LABEL: r.pnc2Label = key.Next(); break;
    case KEY_PNC3_LABEL: r.pnc3Label = key.Next(); break;
    case KEY_PNC4_LABEL: r.pnc4Label = key.Next(); break;
    case KEY_PNC5_LABEL: r.pnc5Label = key.Next(); break;
    case KEY_ERES_LABEL: r.eresLabel = key.Next(); break;
    default: return false;
  }
  return true;
}

}  // namespace

void CMcuInfo::ReadMcuSection(TextLineFile& file, CMcuDevice& r) {
  McuOffsetPairs pairs;
  std::string line;
  while (NextSectionLine(file, line)) {
    tbl::KeyLine key(line);
    const int id = LookupTblKeyword(key.Key());
    if (ReadMcuIdentityKey(id, key, r) || ReadMcuAddressKey(id, key, r) ||
        ReadMcuOffsetKey(id, key, r, pairs, ramSizeId) || ReadMcuModeKey(id, key, r, ramEnd))
      continue;
    ReadMcuLabelKey(id, key, r);  // any other key is not one of the section
  }
}

void CMcuInfo::ReadGenericBootDevice(TextLineFile& file, CMcuDevice& r) {
  std::string line;
  while (NextSectionLine(file, line)) {
    tbl::KeyLine key(line);
    switch (LookupTblKeyword(key.Key())) {
      case KEY_DEVICE_CODE: {
        // The character codes as hexadecimal digit pairs, read as one number.
        std::string digits;
        for (char c : key.Next()) digits += platform::Hex(static_cast<unsigned char>(c), 2);
        r.gbdDeviceCode = platform::ParseHex32(digits);
        break;
      }
      case KEY_CLOCK_TYPE: {
        std::string v = key.Next();
        r.gbdClockType = tbl::Is(v, "External") ? 1 : tbl::Is(v, "Internal") ? 2
                         : tbl::Is(v, "External/Internal") ? 3 : 0;
        break;
      }
      case KEY_CLOCK_MODE:
        r.gbdClockMode1 = static_cast<BYTE>(key.NextHex());
        r.gbdClockMode2 = static_cast<BYTE>(key.NextHex());
        break;
      case KEY_MULTIPLIER_NUMBER: {
        std::string v = key.Next();
        bool mainOnly = tbl::Is(v, "Main"), peripheralOnly = tbl::Is(v, "Peripheral");
        bool both = tbl::Is(v, "Main/Peripheral");
        r.gbdMainMultiplierPresent = mainOnly || both ? 1 : 0;
        r.gbdPeripheralMultiplierPresent = peripheralOnly || both ? 1 : 0;
        gbdMultiplierNumber = both ? 2 : (mainOnly || peripheralOnly) ? 1 : 0;
        break;
      }
      case KEY_MAIN_MULTIPLIER: r.gbdMainMultiplier = key.Next(); break;
      case KEY_PERIPHERAL_MULTIPLIER: r.gbdPeripheralMultiplier = key.Next(); break;
      case KEY_GBD_CLOCK_ATM_MODE: EnableFlag(r.gbdClockAtmMode, key.Next()); break;
      case KEY_GBD_MAX_ATM_BPS: r.gbdMaxAtmBps = CodeOf(key.Next(), kGbdAtmBps, 8); break;
      default: break;
    }
  }
}

void CMcuInfo::ReadCommandSection(TextLineFile& file, CMcuDevice& r, int sectionId) {
  std::string line;
  while (NextSectionLine(file, line)) {
    tbl::KeyLine key(line);
    int id = LookupTblKeyword(key.Key());
    if (InRange(id, KEY_PNC1_OUTPUT, KEY_ERES_OUTPUT)) {
      int pin = id - KEY_PNC1_OUTPUT;
      std::string v = key.Next();
      if (tbl::Is(v, "H")) OrCommandPins(r, 0x101u << pin, sectionId);
      else if (tbl::Is(v, "L")) OrCommandPins(r, 0x100u << pin, sectionId);
      continue;
    }
    switch (id) {
      case KEY_PNC_OUTPUT: SetCommandPins(r, ParsePinPattern(key.Next()), sectionId); break;
      case KEY_COMMAND_ALGORITHM: SetCommandAlgorithm(r, key.NextHex(), sectionId); break;
      case KEY_ALL_ERASE_ALGORITHM: SetAllEraseAlgorithm(r, key.NextHex(), sectionId); break;
      case KEY_BLOCK_ERASE_ALGORITHM: SetBlockEraseAlgorithm(r, key.NextHex(), sectionId); break;
      case KEY_FQZ_PROTECT_ERASE_CODE: SetFQzProtectEraseCode(r, key.NextHex(), sectionId); break;
      case KEY_UNIT1_ALGORITHM: SetUnitAlgorithm(r, key.NextHex(), 1, sectionId); break;
      case KEY_UNIT4_ALGORITHM: SetUnitAlgorithm(r, key.NextHex(), 4, sectionId); break;
      case KEY_UNIT8_ALGORITHM: SetUnitAlgorithm(r, key.NextHex(), 8, sectionId); break;
      case KEY_COMM_VDD_OUTPUT: SetCommandVdd(r, key.NextInt(), sectionId); break;
      case KEY_COMM_VPP_OUTPUT: SetCommandVpp(r, key.NextInt(), sectionId); break;
      case KEY_COMM_VDD_OUTPUT2: SetCommandVdd2(r, key.NextInt(), sectionId); break;
      case KEY_COMM_VPP_OUTPUT2: SetCommandVpp2(r, key.NextInt(), sectionId); break;
      case KEY_COMMAND_MODE: SetCommandMode(r, key.Next(), sectionId); break;
      case KEY_MANUAL_ERASE: SetManualErase(r, tbl::Is(key.Next(), "ENABLE") ? 1 : 0, sectionId); break;
      case KEY_FQZ_ERASE: SetFQzErase(r, tbl::Is(key.Next(), "ENABLE") ? 1 : 0, sectionId); break;
      case KEY_SUM_INDEX:
        if (tbl::Is(key.Next(), "4BIT MCU")) SetFourBitMcuSum(r, 1, sectionId);
        break;
      case KEY_QZROM_MODE: {
        std::string v = key.Next();
        SetQzRomMode(r, tbl::Is(v, "4BYTE") ? 4 : tbl::Is(v, "8BYTE") ? 8 : 0, sectionId);
        break;
      }
      case KEY_BLANK_ADDRESS: {
        DWORD start = key.NextHex();
        DWORD end = key.NextHex();
        SetBlankAddress(r, start, end, sectionId);
        r.blankAddressPresent = 1;
        break;
      }
      // Keys honoured in any command section.
      case KEY_FQZ_PROTECT_BLOCK:
        r.eraseNormal.fqzProtectBlockStart = key.NextHex();
        r.eraseNormal.fqzProtectBlockEnd = key.NextHex();
        break;
      case KEY_ID_CODE_ADDRESS: r.idCodeAddress = key.NextHex(); break;
      case KEY_ID_CODE_SIZE: r.idCodeSize = key.NextHex(); break;
      case KEY_ID_TYPE: {
        std::string v = key.Next();
        static const char* const kType0[] = {"720", "4500", "38000", "7470", "M16C", "M32C", "M32R", "GBD"};
        for (const char* w : kType0)
          if (tbl::Is(v, w)) r.idType = 0;
        if (tbl::Is(v, "7900")) r.idType = 1;
        break;
      }
      case KEY_ID_AUTO_CHECK: r.idAutoCheck = tbl::Is(key.Next(), "ENABLE") ? 1 : 0; break;
      case KEY_ID_BUSY_TIMEOUT_CHECK: r.idBusyTimeoutCheck = tbl::Is(key.Next(), "ENABLE") ? 1 : 0; break;
      case KEY_DOWNLOAD_ADDRESS: r.downloadAddress = key.NextHex(); break;
      case KEY_DOWNLOAD_FILE: r.downloadFile = key.Next(); break;
      case KEY_CHECKSUM_READ_ADDRESS: r.checkSumReadAddress = key.NextHex(); break;
      case KEY_CHECKSUM_PROGRAM_ADDRESS: r.checkSumProgramAddress = key.NextHex(); break;
      case KEY_4BIT_PROTECT_ADDRESS: r.protect4BitAddress = key.NextHex(); break;
      case KEY_4BIT_PROTECT_ADDRESS2: r.protect4BitAddress2 = key.NextHex(); break;
      case KEY_4BIT_PROTECT_BIT: r.protect4BitBit = static_cast<WORD>(key.NextHex()); break;
      case KEY_BOOT_BLANK_EXT: r.bootBlankExt = 1; break;
      case KEY_ALL_BLOCK_BLANK_EXT: r.allBlockBlankExt = 1; break;
      case KEY_HI_SPEED_VERIFY_TYPE: {
        std::string v = key.Next();
        r.hiSpeedVerifyType = tbl::Is(v, "CRC") ? 2 : tbl::Is(v, "Ones Comp") ? 3
                              : tbl::Is(v, "Normal all") ? 4 : 1;
        break;
      }
      default: break;
    }
  }
}
