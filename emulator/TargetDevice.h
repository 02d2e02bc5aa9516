#pragma once
// The simulated target device behind the emulated programmer's MCU unit
// adapter: its flash memory per area, device entry, the ID code, lock bits,
// B.P. bits, protect words, the boot program with its version and the
// status register.
//
// The device is a record of the same MCU-unit table files the program
// reads (CMcuInfo::LoadTbl and LoadDeviceTables of the device library): the
// table of the programmer's unit code, and in it the device that the
// program enters (entry on with the device's entry algorithm at an address
// of one of its areas), unless the options name one. Options preset the
// flash content, the ID code and the protection state.
//
// The model has no lock of its own: command handlers reach it through
// Target(programmer) while the programmer is locked; everything else
// (tests, the program's start-up) through WithTarget.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/McuDevice.h"
#include "device/SubTables.h"
#include "emulator/Programmer.h"

namespace emu {

// Statuses of the target (classes of the host's error table).
namespace target_status {
inline constexpr std::uint16_t kAllAreaErased = 0x0006;     // entry / ID: flash blank, no ID asked
inline constexpr std::uint16_t kIdCheckNeeded = 0x0016;     // entry on: collate the ID first
inline constexpr std::uint16_t kIdMatchedUserBoot = 0x0026; // ID matched, user boot erasable
inline constexpr std::uint16_t kNotEntered = 0x4101;        // device command without entry on
inline constexpr std::uint16_t kNoDevice = 0x4102;          // no table device fits the entry
inline constexpr std::uint16_t kOutsideFlash = 0x4103;      // address or range outside the areas
inline constexpr std::uint16_t kIdMismatch = 0x8201;        // ID collation failed
inline constexpr std::uint16_t kIdNotCollated = 0x8301;     // flash access before the collation
inline constexpr std::uint16_t kBootSumMismatch = 0x8401;   // boot program sum differs
inline constexpr std::uint16_t kGbdIdMismatch = 0x8061;     // ID collation of a generic boot device
inline constexpr std::uint16_t kLockBitDefect = 0x5501;     // write into a locked block
inline constexpr std::uint16_t kBpBitDefect = 0x5700;       // B.P. bit write refused
}  // namespace target_status

// Memory-area codes (as the tables give them).
inline constexpr std::uint16_t kAreaNormal = 0;
inline constexpr std::uint16_t kAreaBoot = 1;
inline constexpr std::uint16_t kAreaOsd1 = 3;
inline constexpr std::uint16_t kAreaOsd2 = 4;

inline constexpr std::uint8_t kBlank = 0xFF;

// One flash area: `bytes` holds end - start + 1 cells, 0xFF when erased.
struct FlashArea {
  std::uint16_t code = kAreaNormal;
  std::uint32_t start = 0;
  std::uint32_t end = 0;  // inclusive
  std::vector<std::uint8_t> bytes;

  bool Contains(std::uint32_t address) const { return address >= start && address <= end; }
};

// ---- Added for the flash commands (FlashCommands.cpp) ----
// A cell bit that reads as `level` whatever is erased or programmed.
struct StuckBit {
  std::uint32_t address = 0;
  std::uint8_t bit = 0;    // 0 .. 7
  bool level = false;      // stuck at 1 (true) or at 0
};
// ---- (end of the flash-command addition) ----

// Presets of the target (the emulator's options and tests).
struct TargetOptions {
  std::string device;                  // device name; empty: the device the program enters
  std::string flashFile;               // Intel HEX or Motorola S file loaded into the flash
  std::vector<std::uint8_t> idCode;    // written at the device's "ID code address"
  bool readProtect = false;            // clear the device's "Read protect bit"
  std::map<std::uint32_t, std::uint16_t> words;  // data words written first (protect words)
  std::vector<std::uint32_t> locked;   // lock-bit block addresses that start locked
  std::vector<std::uint32_t> bpOn;     // B.P. bit addresses that start on
  std::string bootVersion = "100";     // three characters, as 0x87 answers them
  std::uint16_t statusRegister = 0x0080;  // SRD: ready
  std::vector<StuckBit> stuckBits;     // flash commands: cells that read stuck bits
};

class TargetDevice {
 public:
  // The presets are the programmer's "name=value" target options.
  explicit TargetDevice(const ProgrammerOptions& programmer);

  // ---- Device choice ----

  // Loads the table of the unit code (by the device information file of the
  // program folder, else every table of the table folder). FALSE when no
  // table gives any device.
  bool LoadUnit(std::uint16_t unitCode);
  // Chooses a device by name (case-blind), or the device whose first entry
  // algorithm is `algorithm` and which has an area holding `address`. Its
  // flash starts blank, then the presets are applied. FALSE when none fits.
  bool SelectDevice(std::string_view name);
  bool SelectForEntry(std::uint32_t address, std::uint8_t algorithm);
  bool HasDevice() const { return selected_; }
  const CMcuDevice& Device() const { return device_; }
  const std::vector<CMemArea>& MemAreas() const { return memAreas_; }
  const std::vector<CEraseBlock>& EraseBlocks() const { return eraseBlocks_; }
  const std::vector<CLockBlock>& LockBlocks() const { return lockBlocks_; }
  const std::vector<CProtect4Bit>& BpBlocks() const { return bpBlocks_; }
  const TargetOptions& Options() const { return options_; }
  // New presets; they apply when the device is chosen (again at once when
  // one is chosen already: its flash starts over).
  void SetOptions(const TargetOptions& options);
  // ---- Added for the flash commands (FlashCommands.cpp) ----
  // The stuck bits in force, from the options; a test may add one later
  // without the flash starting over.
  std::vector<StuckBit>& StuckBits() { return options_.stuckBits; }
  // ---- (end of the flash-command addition) ----

  // ---- Flash ----

  std::vector<FlashArea>& Areas() { return areas_; }
  const std::vector<FlashArea>& Areas() const { return areas_; }
  FlashArea* AreaAt(std::uint32_t address);
  const FlashArea* AreaAt(std::uint32_t address) const;
  // TRUE when every address of first..last lies in an area.
  bool Covers(std::uint32_t first, std::uint32_t last) const;
  // A cell. Cells outside the areas (protect words, an ID code kept
  // apart) are kept too, 0xFF until written.
  std::uint8_t Byte(std::uint32_t address) const;
  // Sets a cell as it is (presets).
  void SetByte(std::uint32_t address, std::uint8_t value);
  // Programs a cell: it only loses bits (old AND new), as flash does.
  void ProgramByte(std::uint32_t address, std::uint8_t value);
  // `length` cells from `first`; FALSE (nothing read) unless covered.
  bool Read(std::uint32_t first, std::uint32_t length, std::vector<std::uint8_t>& out) const;
  // Programs the cells from `first`; FALSE (nothing changed) unless covered.
  bool Program(std::uint32_t first, const std::vector<std::uint8_t>& bytes);
  // Erases first..last where it lies in the areas; FALSE when none does.
  bool Erase(std::uint32_t first, std::uint32_t last);
  // Erases every area and every cell outside them, and clears the lock
  // and B.P. bits (the forced erase of the ID collation).
  void EraseAll();
  // TRUE when first..last reads 0xFF; else the first other cell's address.
  bool IsBlank(std::uint32_t first, std::uint32_t last, std::uint32_t* firstUsed = nullptr) const;
  bool IsAllBlank() const;

  // A data word of two cells in the device's byte order ("Endian mode").
  std::uint16_t Word(std::uint32_t address) const;
  void SetWord(std::uint32_t address, std::uint16_t value);
  void ProgramWord(std::uint32_t address, std::uint16_t value);

  // ---- Entry and ID ----

  // Entry mode byte of 0x80: bit 0 off, bit 1 with the ID collation.
  // Entry on chooses the device when none fits yet. A device with an ID
  // code gives 6 when its flash is blank, 0 when its ID code is blank (no
  // ID written), else 0x16: the ID is to be collated; mode 2 collates
  // again with the ID code last collated and gives 0 when it matches.
  std::uint16_t EntryOn(std::uint8_t mode, std::uint32_t address, std::uint8_t algorithm);
  void EntryOff();
  bool Entered() const { return entered_; }
  bool IdCollated() const { return idCollated_; }
  // The device has an ID code that guards the flash.
  bool HasIdCode() const;
  std::vector<std::uint8_t> IdCode() const;
  void SetIdCode(const std::vector<std::uint8_t>& id);
  // 0x85: the ID bytes against the device's ID code. Option 0x20 with the
  // forced-erase code erases the whole device first (status 6).
  std::uint16_t CollateId(std::uint32_t address, const std::vector<std::uint8_t>& id,
                          std::uint8_t option);
  // 0 when flash may be read and written now; else kNotEntered or
  // kIdNotCollated. Handlers of flash commands ask it first.
  std::uint16_t AccessStatus() const;

  // ---- Lock bits, B.P. bits, protection ----

  // The lock block that holds `address`: the greatest block address of the
  // device's lock blocks not above it (0xFFFFFFFF when none).
  std::uint32_t LockBlockOf(std::uint32_t address) const;
  bool Locked(std::uint32_t address) const;
  void SetLocked(std::uint32_t blockAddress, bool locked);
  const std::map<std::uint32_t, bool>& LockBits() const { return lockBits_; }
  bool BpOn(std::uint32_t address) const;
  void SetBp(std::uint32_t address, bool on);
  const std::map<std::uint32_t, bool>& BpBits() const { return bpBits_; }
  // The device's read-protect word ("Read protect address"); its
  // "Read protect bit" cleared means read protection on.
  std::uint16_t ReadProtectWord() const;
  void SetReadProtect(bool on);

  // ---- Boot program and status register ----

  std::string bootVersion;                // three characters
  std::vector<std::uint8_t> bootProgram;  // last program handed over by 0x88
  std::uint32_t bootDownloads = 0;
  std::uint16_t statusRegister = 0x0080;

  // ---- Counters (tests) ----
  std::uint32_t entriesOn = 0;
  std::uint32_t entriesOff = 0;
  std::uint32_t collations = 0;
  std::uint32_t forcedErases = 0;

 private:
  struct Table {
    std::string path;
    std::vector<CMcuDevice> devices;
  };
  bool EnsureLoaded_();
  bool Select_(const Table& table, int device);
  void BuildAreas_();
  void ApplyPresets_();
  void LoadFlashFile_(const std::string& path);

  ProgrammerOptions programmer_;
  TargetOptions options_;
  bool loaded_ = false;
  std::vector<Table> tables_;              // the loaded unit's tables
  bool selected_ = false;
  CMcuDevice device_;
  std::vector<CMemArea> memAreas_;
  std::vector<CEraseBlock> eraseBlocks_;
  std::vector<CLockBlock> lockBlocks_;
  std::vector<CProtect4Bit> bpBlocks_;
  std::vector<FlashArea> areas_;
  std::map<std::uint32_t, std::uint8_t> outside_;  // cells outside the areas
  std::map<std::uint32_t, bool> lockBits_;
  std::map<std::uint32_t, bool> bpBits_;
  bool entered_ = false;
  bool idCollated_ = false;
  std::vector<std::uint8_t> lastCollatedId_;  // kept by the programmer for mode 2
};

// The target of a programmer (made with it). For handlers only: the
// programmer is locked while they run.
TargetDevice& Target(Programmer& programmer);

// Locked access from outside the handlers.
template <class F>
auto WithTarget(Programmer& programmer, F&& f) {
  return programmer.WithState([&](ProgrammerState&) { return f(Target(programmer)); });
}

// Reads one target option "name=value": "device=NAME", "flash=FILE",
// "id-code=HEX" (two digits a byte), "read-protect=1", "word=ADDR:VALUE",
// "locked=ADDR,ADDR...", "bp-on=ADDR,ADDR...", "boot-version=XYZ" (three
// characters), "srd=HEX", "stuck-bit=..." (ParseStuckBits). FALSE with a
// message for an unknown name or a bad value.
bool ParseTargetOption(std::string_view text, TargetOptions& options, std::string& error);

// The device commands of the target: entry 0x80, ID collation 0x85, boot
// read, version and download 0x86 to 0x88, status read 0x89, custom program
// and read 0x8B, 0x8C, B.P. bits 0x8D. The programmer registers them when
// it is made.
void RegisterDeviceCommands(Programmer& programmer);

// ---- Added for the flash commands (FlashCommands.cpp) ----
// Erase 0x81, read, sum, blank check and verify 0x82, program 0x83, block
// set 0x84 and CRC 0x8E on the target's flash.
void RegisterFlashCommands(Programmer& programmer);
// The value of a "stuck-bit" option: ADDRESS:BIT:LEVEL (hexadecimal
// address, bit 0 to 7, level 0 or 1), several separated by ",".
bool ParseStuckBits(std::string_view value, std::vector<StuckBit>& bits, std::string& error);
// ---- (end of the flash-command addition) ----

}  // namespace emu
