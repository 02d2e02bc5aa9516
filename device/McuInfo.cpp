#include "device/McuInfo.h"

#include <utility>

namespace {

// Copies a list into a caller's list: emptied, sized, filled element by
// element. True when the result is not empty.
template <typename T>
bool CopyList(const std::vector<T>& from, std::vector<T>& to) {
  to.clear();
  to.reserve(from.size());
  for (const T& element : from) to.push_back(element);
  return !to.empty();
}

}  // namespace

// ---------------------------------------------------------------------------
// Lifecycle and copy
// ---------------------------------------------------------------------------

CMcuInfo::CMcuInfo() { Init(); }

CMcuInfo::CMcuInfo(const CMcuInfo& source) : McuInfoData() {
  Init();
  CopyFrom(source);
}

CMcuInfo::~CMcuInfo() = default;

void CMcuInfo::Init() {
  ResetSelection();
  dialogStateFlag = 0;
  ResetTable();
}

CMcuInfo& CMcuInfo::CopyFrom(const CMcuInfo& source) {
  if (&source == this) return *this;

  // What the destination keeps: its own firmware file time, ROM-protect
  // areas and OSD flag (its sub-tables are loaded for itself), its boot
  // set-up flag, its device-entry state, its memory-area count, the state
  // byte that Init clears, and the connection selection, which lies outside
  // the three groups.
  DWORD keptFirmFileTime = firmFileTime;
  std::vector<CProtectArea> keptProtectAreas = std::move(protectAreas);
  int keptBootSetupReady = bootSetupReady;
  int keptHasOsdArea = hasOsdArea;
  int keptDeviceEntryOn = deviceEntryOn;
  int keptMemAreaCount = memAreaCount;
  BYTE keptDialogStateFlag = dialogStateFlag;
  std::array<int, 4> keptConnectSelection = connectSelection;

  // Every other member, texts by value and lists element by element.
  static_cast<McuInfoData&>(*this) = static_cast<const McuInfoData&>(source);

  firmFileTime = keptFirmFileTime;
  protectAreas = std::move(keptProtectAreas);
  bootSetupReady = keptBootSetupReady;
  hasOsdArea = keptHasOsdArea;
  deviceEntryOn = keptDeviceEntryOn;
  memAreaCount = keptMemAreaCount;
  dialogStateFlag = keptDialogStateFlag;
  connectSelection = keptConnectSelection;
  return *this;
}

// ---------------------------------------------------------------------------
// Resets
// ---------------------------------------------------------------------------

void CMcuInfo::ResetSelection() { connectSelection.fill(0); }

void CMcuInfo::ClearSelection() { connectSelection.fill(0); }

void CMcuInfo::ResetInfData() {
  infVersion.clear();
  minFirmVersion = "0.00.00";
  maxFirmVersion = "0.00.00";
  firmwareTimeCheck = 0;
  ramSizeTable.clear();
  tblFileList.clear();
  usbProductId = 1;
  mutexCheck = 1;
  windowMode = 0;
  systemVersion.clear();
  monitorVersion.clear();
  firmFileVersion.clear();
  hasFirmFile = 0;
  interfaceType = InterfaceType::kUsb;
  workFolder = "NONE";
  errorProcess = 0;
  quitOnError = 0;
  timeOn = 1;
  newerFirmware = 0;
}

void CMcuInfo::ResetScriptName() {
  startupScript.clear();
  hasStartupScript = 0;
}

void CMcuInfo::ResetTable() {
  mcuUnitCode = 0;
  tblFileName.clear();
  ramStart = 0;
  ramEnd = 0;
  ramDataEnd = 0;
  ramViewStart = 0;
  ramViewEnd = 0;
  hasPinContact = 0;
  dataContactText.clear();
  dataContactMask = 0;
  addressContactText.clear();
  addressContactMask = 0;
  extAddrContactText.clear();
  extAddrContactMask = 0;
  ResetSettings();
  ClearDevices();
}

void CMcuInfo::ResetSettings() {
  comPort = 0;
  baudRate = kDefaultBaudRate;

  selectedDevice = 0;
  ramOffsetDiff1 = 0;
  ramOffsetDiff2 = 0;
  mcuOffsetDiff1 = 0;
  mcuOffsetDiff2 = 0;
  offsetDumpView = 0;
  tVddType = 0;
  tVddVoltage = 0;
  clockTiming = 0;
  clockTimingBps = kDefaultClockTimingBps;
  uartBps = kDefaultUartBps;
  lockType = 0;
  mcuClock = 0;
  idCode.clear();
  idInputFormat = 0;
  defaultIdCode = 0;
  idAutoCheck = 0;
  bootDownloadReady = 0;
  envFilePath.clear();
  offsetBlockPending = 0;
  settingDone = 0;
  measuredVdd = 0.0;
  hasOsdArea = 0;
  gbdClockType = 0;
  gbdClockMode = 0;
  gbdInputClock = 0;
  gbdMultiplierNumber = 0;
  gbdMainMultiplier = 0;
  gbdPeripheralMultiplier = 0;
  gbdUartBps = kDefaultGbdUartBps;
  gbdMainMultiplierText = "0";
  gbdPeripheralMultiplierText = "0";
  romProtectSelected = 0;
  hasProtectRange = 0;
  romProtectBits = 0;
  protectListText.clear();
  sumVerifyPending = 0;
  sumVerifyValue = 0;
  dwordChecksum = 0;
  deviceCheckOff = 0;
  idCheckNeeded = 0;
  userBootEraseAllowed = 0;

  deviceEntryOn = 0;
  selectedArea = 0;
  blankType = 0;
  verifyType = 0;
  hiSpeedBlank = 0;
  allBlockBlank = 0;
  hiSpeedVerify = 0;
  inputParamSave = 0;
  checksumCompound = 0;
  romProtectType = 0;
  contactDefectCount = 0;
  logPerBlock = 0;
  memAreaCount = 0;
  lastEntryArea = 0xFF;
}

void CMcuInfo::ClearDevices() { std::vector<CMcuDevice>().swap(devices); }
void CMcuInfo::ClearEraseBlocks() { eraseBlocks.clear(); }
void CMcuInfo::ClearLockBlocks() { lockBlocks.clear(); }
void CMcuInfo::ClearMemAreas() { memAreas.clear(); }
void CMcuInfo::ClearProtectAreas() { protectAreas.clear(); }
void CMcuInfo::ClearProtect4Bits() { protect4Bits.clear(); }

void CMcuInfo::ResetDeviceRecord(CMcuDevice& record) {
  // A new record holds every default: texts empty, flags, addresses,
  // algorithms, voltages and codes 0 except the listed ones, pins 0x3F00 and
  // the reply time-outs.
  record = CMcuDevice();
}

// ---------------------------------------------------------------------------
// List getters
// ---------------------------------------------------------------------------

bool CMcuInfo::GetRamSizeTable(std::vector<CRamSizeEntry>& out) const { return CopyList(ramSizeTable, out); }
bool CMcuInfo::GetTblFileList(std::vector<CTblFileEntry>& out) const { return CopyList(tblFileList, out); }
bool CMcuInfo::GetDevices(std::vector<CMcuDevice>& out) const { return CopyList(devices, out); }
bool CMcuInfo::GetEraseBlocks(std::vector<CEraseBlock>& out) const { return CopyList(eraseBlocks, out); }
bool CMcuInfo::GetLockBlocks(std::vector<CLockBlock>& out) const { return CopyList(lockBlocks, out); }
bool CMcuInfo::GetMemAreas(std::vector<CMemArea>& out) const { return CopyList(memAreas, out); }
bool CMcuInfo::GetProtectAreas(std::vector<CProtectArea>& out) const { return CopyList(protectAreas, out); }
bool CMcuInfo::GetProtect4Bit(std::vector<CProtect4Bit>& out) const { return CopyList(protect4Bits, out); }

// ---------------------------------------------------------------------------
// Record access
// ---------------------------------------------------------------------------

const CMcuDevice& CMcuInfo::DeviceAt_(int device) const {
  // An index outside the device list (after a failed table load, or with no
  // table loaded) gives a record with the reset defaults instead of reading
  // past the list.
  static const CMcuDevice defaults = [] {
    CMcuDevice record;
    ResetDeviceRecord(record);
    return record;
  }();
  if (device < 0 || static_cast<std::size_t>(device) >= devices.size()) return defaults;
  return devices[static_cast<std::size_t>(device)];
}

CMcuDevice CMcuInfo::GetDevice(int device) const { return DeviceAt_(device); }

BYTE CMcuInfo::GetDumpBitWidth() const {
  switch (DeviceAt_(selectedDevice).dumpMode) {
    case 1: return 16;  // WORD
    case 3: return 9;   // 9BIT
    case 4: return 10;  // 10BIT
    default: return 8;  // BYTE, DWORD and anything else
  }
}

std::string CMcuInfo::GetInfVersion() const { return infVersion; }
std::string CMcuInfo::GetTableFileName() const { return tblFileName; }
std::string CMcuInfo::GetTableVersion() const { return tblVersion; }
std::string CMcuInfo::GetSystemVersion() const { return systemVersion; }
std::string CMcuInfo::GetMonitorVersion() const { return monitorVersion; }
std::string CMcuInfo::GetFirmFileVersion() const { return firmFileVersion; }
std::string CMcuInfo::GetMcuUnitName() const { return unitName; }
std::string CMcuInfo::GetIdCode() const { return idCode; }
std::string CMcuInfo::GetBasePath() const { return workFolder; }
std::string CMcuInfo::GetStartupScript() const { return startupScript; }
std::string CMcuInfo::GetGbdMainMultiplierText() const { return gbdMainMultiplierText; }
std::string CMcuInfo::GetGbdPeripheralMultiplierText() const { return gbdPeripheralMultiplierText; }
std::string CMcuInfo::GetProtectListText() const { return protectListText; }
std::string CMcuInfo::GetEnvFilePath() const { return envFilePath; }
