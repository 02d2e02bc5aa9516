// The simulated target device: its table record, flash, entry, ID code and
// protection state.
#include "emulator/TargetDevice.h"

#include <algorithm>
#include <filesystem>

#include "device/HexRecords.h"
#include "device/McuInfo.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"

namespace emu {
namespace {

constexpr char kSystemInf[] = "KVZS2.INF";
constexpr char kTableSection[] = "[TBL File name & Mcu Unit Code]";
constexpr std::uint8_t kEntryWithId = 0x02;
constexpr std::uint8_t kForcedEraseOption = 0x20;
// The ID code, in hexadecimal digits, that the target family takes as a
// request for a forced erase when it comes with the forced-erase option.
constexpr char kForcedEraseIdCode[] = "414C6552415345";

// The table file that the device information file lists for the unit code;
// empty when the file or the line is missing.
std::string ListedTable(const std::string& home, std::uint16_t unitCode) {
  std::vector<std::string> lines;
  if (home.empty() || !platform::ReadTextLines(platform::ResolvePath(home, kSystemInf), lines))
    return {};
  bool inSection = false;
  for (const std::string& raw : lines) {
    const std::string line = platform::Trim(raw);
    if (line.empty() || line[0] == '/') continue;
    if (line[0] == '[') {
      inSection = platform::EqualsNoCase(line, kTableSection);
      continue;
    }
    const std::size_t colon = line.rfind(':');
    if (!inSection || colon == std::string::npos) continue;
    std::uint32_t code = 0;
    if (platform::ParseHex32Strict(platform::Trim(line.substr(colon + 1)), code) &&
        code == unitCode)
      return platform::Trim(line.substr(0, colon));
  }
  return {};
}

std::vector<std::uint8_t> ForcedEraseCode() {
  std::vector<std::uint8_t> bytes;
  const std::string_view digits = kForcedEraseIdCode;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(platform::ParseHex32(digits.substr(i, 2))));
  return bytes;
}

bool HasRange(std::uint32_t start, std::uint32_t end) { return end > start; }

}  // namespace

TargetDevice::TargetDevice(const ProgrammerOptions& programmer) : programmer_(programmer) {
  TargetOptions options;
  std::string error;
  for (const std::string& text : programmer.target) ParseTargetOption(text, options, error);
  options_ = options;
  bootVersion = options_.bootVersion;
  statusRegister = options_.statusRegister;
}

void TargetDevice::SetOptions(const TargetOptions& options) {
  options_ = options;
  bootVersion = options_.bootVersion;
  statusRegister = options_.statusRegister;
  if (!options_.device.empty()) {
    SelectDevice(options_.device);
  } else if (selected_) {
    BuildAreas_();
    ApplyPresets_();
  }
}

// ---------------------------------------------------------------------------
// Device choice

bool TargetDevice::LoadUnit(std::uint16_t unitCode) {
  loaded_ = true;
  tables_.clear();
  std::string folder = programmer_.tblDir;
  if (folder.empty() && !programmer_.home.empty())
    folder = platform::ResolvePath(programmer_.home, "TBL");
  std::vector<std::string> paths;
  const std::string listed = ListedTable(programmer_.home, unitCode);
  if (!listed.empty() && !folder.empty()) {
    paths.push_back(platform::ResolvePath(folder, listed));
  } else if (!folder.empty() && platform::DirectoryExists(folder)) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 4 && platform::EqualsNoCase(name.substr(name.size() - 4), ".TBL"))
        paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
  }
  for (const std::string& path : paths) {
    CMcuInfo info;
    if (info.LoadTbl(path) != 0) continue;
    tables_.push_back({path, info.devices});
  }
  return !tables_.empty();
}

bool TargetDevice::EnsureLoaded_() {
  if (!loaded_) LoadUnit(programmer_.unitCode);
  return !tables_.empty();
}

bool TargetDevice::SelectDevice(std::string_view name) {
  if (!EnsureLoaded_()) return false;
  for (const Table& table : tables_)
    for (std::size_t i = 0; i < table.devices.size(); ++i)
      if (platform::EqualsNoCase(table.devices[i].deviceName, name))
        return Select_(table, static_cast<int>(i));
  return false;
}

bool TargetDevice::SelectForEntry(std::uint32_t address, std::uint8_t algorithm) {
  if (!EnsureLoaded_()) return false;
  for (const Table& table : tables_) {
    for (std::size_t i = 0; i < table.devices.size(); ++i) {
      const CMcuDevice& d = table.devices[i];
      if ((d.entryAlgorithm1 & 0xFF) != algorithm) continue;
      const bool holds = (address >= d.normalStart && address <= d.normalEnd) ||
                         (address >= d.normal2Start && address <= d.normal2End) ||
                         (address >= d.bootStart && address <= d.bootEnd) ||
                         (address >= d.osdStart && address <= d.osdEnd);
      if (holds) return Select_(table, static_cast<int>(i));
    }
  }
  return false;
}

bool TargetDevice::Select_(const Table& table, int device) {
  CMcuInfo info;
  if (info.LoadTbl(table.path) != 0) return false;
  info.selectedDevice = device;
  info.LoadDeviceTables(table.path);
  device_ = info.GetDevice(device);
  memAreas_ = info.memAreas;
  eraseBlocks_ = info.eraseBlocks;
  lockBlocks_ = info.lockBlocks;
  bpBlocks_ = info.protect4Bits;
  selected_ = true;
  entered_ = idCollated_ = false;
  lastCollatedId_.clear();
  BuildAreas_();
  ApplyPresets_();
  return true;
}

void TargetDevice::BuildAreas_() {
  areas_.clear();
  outside_.clear();
  lockBits_.clear();
  bpBits_.clear();
  auto add = [this](std::uint16_t code, std::uint32_t start, std::uint32_t end) {
    if (!HasRange(start, end) || AreaAt(start) || AreaAt(end)) return;
    FlashArea area;
    area.code = code;
    area.start = start;
    area.end = end;
    area.bytes.assign(static_cast<std::size_t>(end - start) + 1, kBlank);
    areas_.push_back(std::move(area));
  };
  const CMcuDevice& d = device_;
  add(kAreaNormal, d.normalStart, d.normalEnd);
  add(kAreaNormal, d.normal2Start, d.normal2End);
  add(kAreaBoot, d.bootStart, d.bootEnd);
  std::uint16_t osdCode = kAreaOsd1;
  for (const CMemArea& m : memAreas_)
    if (m.kind == kAreaOsd2 && m.start >= d.osdStart && m.end <= d.osdEnd) osdCode = kAreaOsd2;
  add(osdCode, d.osdStart, d.osdEnd);
  for (const CMemArea& m : memAreas_) add(m.kind, m.start, m.end);
}

void TargetDevice::ApplyPresets_() {
  if (!options_.flashFile.empty()) LoadFlashFile_(options_.flashFile);
  for (const auto& [address, value] : options_.words) SetWord(address, value);
  if (!options_.idCode.empty()) SetIdCode(options_.idCode);
  if (options_.readProtect) SetReadProtect(true);
  for (std::uint32_t address : options_.locked) SetLocked(address, true);
  for (std::uint32_t address : options_.bpOn) SetBp(address, true);
}

void TargetDevice::LoadFlashFile_(const std::string& path) {
  hexrec::LineReader file;
  if (!file.Open(path)) return;
  std::uint32_t base = 0;
  std::string_view line;
  while (file.Next(line)) {
    if (!line.empty() && line[0] == ':') {
      hexrec::IntelLine record;
      if (!hexrec::ParseIntelLine(line, record)) continue;
      if (record.type == 0x02) base = hexrec::HexField(record.data, 0, 4) << 4;
      if (record.type == 0x04) base = hexrec::HexField(record.data, 0, 4) << 16;
      if (record.type != 0x00) continue;
      for (std::size_t i = 0; i < record.byteCount && i < hexrec::BytesPresent(record.data); ++i)
        SetByte(base + record.address + static_cast<std::uint32_t>(i),
                hexrec::DataByte(record.data, i));
    } else {
      hexrec::SRecordLine record;
      if (!hexrec::ParseSRecordLine(line, record)) continue;
      for (std::size_t i = 0; i < record.dataBytes && i < hexrec::BytesPresent(record.data); ++i)
        SetByte(record.address + static_cast<std::uint32_t>(i), hexrec::DataByte(record.data, i));
    }
  }
}

// ---------------------------------------------------------------------------
// Flash

FlashArea* TargetDevice::AreaAt(std::uint32_t address) {
  for (FlashArea& area : areas_)
    if (area.Contains(address)) return &area;
  return nullptr;
}

const FlashArea* TargetDevice::AreaAt(std::uint32_t address) const {
  for (const FlashArea& area : areas_)
    if (area.Contains(address)) return &area;
  return nullptr;
}

bool TargetDevice::Covers(std::uint32_t first, std::uint32_t last) const {
  if (last < first) return false;
  std::uint32_t address = first;
  for (;;) {
    const FlashArea* area = AreaAt(address);
    if (!area) return false;
    if (area->end >= last) return true;
    address = area->end + 1;
  }
}

std::uint8_t TargetDevice::Byte(std::uint32_t address) const {
  if (const FlashArea* area = AreaAt(address)) return area->bytes[address - area->start];
  const auto it = outside_.find(address);
  return it == outside_.end() ? kBlank : it->second;
}

void TargetDevice::SetByte(std::uint32_t address, std::uint8_t value) {
  if (FlashArea* area = AreaAt(address))
    area->bytes[address - area->start] = value;
  else
    outside_[address] = value;
}

void TargetDevice::ProgramByte(std::uint32_t address, std::uint8_t value) {
  SetByte(address, static_cast<std::uint8_t>(Byte(address) & value));
}

bool TargetDevice::Read(std::uint32_t first, std::uint32_t length,
                        std::vector<std::uint8_t>& out) const {
  out.clear();
  if (length == 0 || !Covers(first, first + length - 1)) return false;
  out.reserve(length);
  for (std::uint32_t i = 0; i < length; ++i) out.push_back(Byte(first + i));
  return true;
}

bool TargetDevice::Program(std::uint32_t first, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return true;
  if (!Covers(first, first + static_cast<std::uint32_t>(bytes.size()) - 1)) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    ProgramByte(first + static_cast<std::uint32_t>(i), bytes[i]);
  return true;
}

bool TargetDevice::Erase(std::uint32_t first, std::uint32_t last) {
  bool any = false;
  for (FlashArea& area : areas_) {
    const std::uint32_t from = std::max(first, area.start);
    const std::uint32_t to = std::min(last, area.end);
    if (from > to) continue;
    std::fill(area.bytes.begin() + (from - area.start), area.bytes.begin() + (to - area.start) + 1,
              kBlank);
    any = true;
  }
  return any;
}

void TargetDevice::EraseAll() {
  for (FlashArea& area : areas_) std::fill(area.bytes.begin(), area.bytes.end(), kBlank);
  outside_.clear();
  lockBits_.clear();
  bpBits_.clear();
}

bool TargetDevice::IsBlank(std::uint32_t first, std::uint32_t last,
                           std::uint32_t* firstUsed) const {
  if (last < first) return true;
  for (std::uint32_t a = first;; ++a) {
    if (Byte(a) != kBlank) {
      if (firstUsed) *firstUsed = a;
      return false;
    }
    if (a == last) return true;
  }
}

bool TargetDevice::IsAllBlank() const {
  for (const FlashArea& area : areas_)
    if (std::any_of(area.bytes.begin(), area.bytes.end(), [](std::uint8_t b) { return b != kBlank; }))
      return false;
  return true;
}

std::uint16_t TargetDevice::Word(std::uint32_t address) const {
  const std::uint8_t first = Byte(address), second = Byte(address + 1);
  return device_.endianMode == 1 ? static_cast<std::uint16_t>(first << 8 | second)
                                 : static_cast<std::uint16_t>(second << 8 | first);
}

void TargetDevice::SetWord(std::uint32_t address, std::uint16_t value) {
  const std::uint8_t high = static_cast<std::uint8_t>(value >> 8);
  const std::uint8_t low = static_cast<std::uint8_t>(value);
  SetByte(address, device_.endianMode == 1 ? high : low);
  SetByte(address + 1, device_.endianMode == 1 ? low : high);
}

void TargetDevice::ProgramWord(std::uint32_t address, std::uint16_t value) {
  SetWord(address, static_cast<std::uint16_t>(Word(address) & value));
}

// ---------------------------------------------------------------------------
// Entry and ID

std::uint16_t TargetDevice::EntryOn(std::uint8_t mode, std::uint32_t address,
                                    std::uint8_t algorithm) {
  if (!options_.device.empty()) {
    if (!selected_ && !SelectDevice(options_.device)) return target_status::kNoDevice;
  } else {
    const bool fits = selected_ && (device_.entryAlgorithm1 & 0xFF) == algorithm &&
                      (AreaAt(address) || address == device_.normalStart);
    if (!fits && !SelectForEntry(address, algorithm)) return target_status::kNoDevice;
  }
  entered_ = true;
  ++entriesOn;
  idCollated_ = true;
  if (!HasIdCode()) return status::kOk;
  if (IsAllBlank()) return target_status::kAllAreaErased;
  const std::vector<std::uint8_t> id = IdCode();
  if (std::all_of(id.begin(), id.end(), [](std::uint8_t b) { return b == kBlank; }))
    return status::kOk;  // no ID code written: nothing guards the flash
  if ((mode & kEntryWithId) && lastCollatedId_ == id)
    return status::kOk;
  idCollated_ = false;
  return target_status::kIdCheckNeeded;
}

void TargetDevice::EntryOff() {
  if (entered_) ++entriesOff;
  entered_ = false;
  idCollated_ = false;
}

bool TargetDevice::HasIdCode() const { return device_.idPresent && device_.idCodeSize > 0; }

std::vector<std::uint8_t> TargetDevice::IdCode() const {
  // The two series keep the ID code in 2-byte units.
  const std::uint32_t count =
      device_.idCodeSize * (device_.dumpMode == 3 || device_.dumpMode == 4 ? 2 : 1);
  std::vector<std::uint8_t> id;
  for (std::uint32_t i = 0; i < count; ++i) id.push_back(Byte(device_.idCodeAddress + i));
  return id;
}

void TargetDevice::SetIdCode(const std::vector<std::uint8_t>& id) {
  for (std::size_t i = 0; i < id.size(); ++i)
    SetByte(device_.idCodeAddress + static_cast<std::uint32_t>(i), id[i]);
}

std::uint16_t TargetDevice::CollateId(std::uint32_t address, const std::vector<std::uint8_t>& id,
                                      std::uint8_t option) {
  ++collations;
  if ((option & kForcedEraseOption) && id == ForcedEraseCode()) {
    EraseAll();
    ++forcedErases;
    idCollated_ = true;
    lastCollatedId_ = IdCode();
    return target_status::kAllAreaErased;
  }
  if (!HasIdCode()) {
    idCollated_ = true;
    return status::kOk;
  }
  if (IsAllBlank()) {
    idCollated_ = true;
    lastCollatedId_ = IdCode();
    return target_status::kAllAreaErased;
  }
  const bool gbd = device_.gbdPresent != 0;
  if (address == device_.idCodeAddress && id == IdCode()) {
    idCollated_ = true;
    lastCollatedId_ = id;
    return gbd ? target_status::kIdMatchedUserBoot : status::kOk;
  }
  idCollated_ = false;
  return gbd ? target_status::kGbdIdMismatch : target_status::kIdMismatch;
}

std::uint16_t TargetDevice::AccessStatus() const {
  if (!entered_) return target_status::kNotEntered;
  if (!idCollated_) return target_status::kIdNotCollated;
  return status::kOk;
}

// ---------------------------------------------------------------------------
// Lock bits, B.P. bits, protection

std::uint32_t TargetDevice::LockBlockOf(std::uint32_t address) const {
  std::uint32_t best = 0xFFFFFFFF;
  for (const CLockBlock& block : lockBlocks_)
    if (block.address <= address && (best == 0xFFFFFFFF || block.address > best))
      best = block.address;
  return best;
}

bool TargetDevice::Locked(std::uint32_t address) const {
  const auto it = lockBits_.find(LockBlockOf(address));
  return it != lockBits_.end() && it->second;
}

void TargetDevice::SetLocked(std::uint32_t blockAddress, bool locked) {
  lockBits_[blockAddress] = locked;
}

bool TargetDevice::BpOn(std::uint32_t address) const {
  const auto it = bpBits_.find(address);
  return it != bpBits_.end() && it->second;
}

void TargetDevice::SetBp(std::uint32_t address, bool on) { bpBits_[address] = on; }

std::uint16_t TargetDevice::ReadProtectWord() const { return Word(device_.readProtectAddress); }

void TargetDevice::SetReadProtect(bool on) {
  const std::uint16_t bit = device_.readProtectBit;
  const std::uint16_t word = ReadProtectWord();
  SetWord(device_.readProtectAddress,
          static_cast<std::uint16_t>(on ? word & ~bit : word | bit));
}

// ---------------------------------------------------------------------------
// Options

namespace {

bool ParseAddressList(std::string_view value, std::vector<std::uint32_t>& out) {
  out.clear();
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = value.find(',', from);
    std::uint32_t address = 0;
    if (!platform::ParseHex32Strict(platform::Trim(value.substr(from, comma - from)), address))
      return false;
    out.push_back(address);
    if (comma == std::string_view::npos) return true;
    from = comma + 1;
  }
}

bool ParseHexBytes(std::string_view digits, std::vector<std::uint8_t>& out) {
  out.clear();
  if (digits.empty() || digits.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    std::uint32_t byte = 0;
    if (!platform::ParseHex32Strict(digits.substr(i, 2), byte)) return false;
    out.push_back(static_cast<std::uint8_t>(byte));
  }
  return true;
}

}  // namespace

bool ParseTargetOption(std::string_view text, TargetOptions& options, std::string& error) {
  const std::size_t eq = text.find('=');
  const std::string name(text.substr(0, eq));
  const std::string_view value = eq == std::string_view::npos ? "" : text.substr(eq + 1);
  std::uint32_t n = 0;
  bool ok = true;
  if (name == "device") {
    options.device = std::string(value);
    ok = !value.empty();
  } else if (name == "flash") {
    options.flashFile = std::string(value);
    ok = !value.empty();
  } else if (name == "id-code") {
    ok = ParseHexBytes(value, options.idCode);
  } else if (name == "read-protect") {
    ok = platform::ParseDec32Strict(value, n) && n <= 1;
    options.readProtect = n == 1;
  } else if (name == "word") {
    const std::size_t colon = value.find(':');
    std::uint32_t address = 0, word = 0;
    ok = colon != std::string_view::npos &&
         platform::ParseHex32Strict(value.substr(0, colon), address) &&
         platform::ParseHex32Strict(value.substr(colon + 1), word) && word <= 0xFFFF;
    if (ok) options.words[address] = static_cast<std::uint16_t>(word);
  } else if (name == "locked") {
    ok = ParseAddressList(value, options.locked);
  } else if (name == "bp-on") {
    ok = ParseAddressList(value, options.bpOn);
  } else if (name == "boot-version") {
    options.bootVersion = std::string(value);
    ok = value.size() == 3;
  } else if (name == "srd") {
    ok = platform::ParseHex32Strict(value, n) && n <= 0xFFFF;
    options.statusRegister = static_cast<std::uint16_t>(n);
  } else if (name == "stuck-bit") {
    return ParseStuckBits(value, options.stuckBits, error);
  } else {
    error = "unknown target option '" + name + "'";
    return false;
  }
  if (!ok) error = "target option " + name + ": bad value '" + std::string(value) + "'";
  return ok;
}

}  // namespace emu
