// Command parameter packets: the parameter text of every programmer command,
// framed and sent. The reply is the command method's business.
#include <initializer_list>
#include <string>

#include "link/ProgrammerLink.h"
#include "platform/Format.h"

namespace {

constexpr BYTE kCmdSystem = 0x10;
constexpr BYTE kCmdRamChecksum = 0x30;
constexpr BYTE kCmdRamCopy = 0x31;
constexpr BYTE kCmdRamTransfer = 0x32;
constexpr BYTE kCmdRamClear = 0x33;
constexpr BYTE kCmdRamFind = 0x34;
constexpr BYTE kCmdRamFill = 0x35;
constexpr BYTE kCmdRamExchange = 0x36;
constexpr BYTE kCmdFirmwareProgram = 0x53;
constexpr BYTE kCmdDeviceEntry = 0x80;
constexpr BYTE kCmdErase = 0x81;
constexpr BYTE kCmdFlashRead = 0x82;
constexpr BYTE kCmdProgram = 0x83;
constexpr BYTE kCmdBlockSet = 0x84;
constexpr BYTE kCmdIdCollation = 0x85;
constexpr BYTE kCmdBootRead = 0x86;
constexpr BYTE kCmdBootVersion = 0x87;
constexpr BYTE kCmdBootDownload = 0x88;
constexpr BYTE kCmdStatusRead = 0x89;
constexpr BYTE kCmdCustomProgram = 0x8B;
constexpr BYTE kCmdCustomRead = 0x8C;
constexpr BYTE kCmdBpBitSet = 0x8D;
constexpr BYTE kCmdCrcSumRead = 0x8E;

// The field kinds of a layout: a masked byte or word keeps its low bits, a
// checked field must fit its width.
DWORD Byte(DWORD v) { return v & 0xFF; }
DWORD Word(DWORD v) { return v & 0xFFFF; }
bool Fits(DWORD v, unsigned digits) { return digits >= 8 || v < (DWORD{1} << (4 * digits)); }
bool FitAll(std::initializer_list<std::pair<DWORD, unsigned>> fields) {
  for (const auto& [value, digits] : fields)
    if (!Fits(value, digits)) return false;
  return true;
}

}  // namespace

// Shared tail of every builder: frame and send, or refuse a field that does
// not fit.
#define LINK_SEND(command, fits, format, ...)                              \
  do {                                                                      \
    if (!(fits)) {                                                          \
      m_status = kStatusEndBelowStart;                                      \
      return false;                                                         \
    }                                                                       \
    std::string frame;                                                      \
    if (!BuildFrame(command, frame, platform::Format(format, {__VA_ARGS__}))) \
      return false;                                                         \
    return SendFrame(frame, frame.size());                                  \
  } while (0)

// ---- System command 0x10 ----

bool CProgrammerLink::PacketOutputVoltage(DWORD flags, DWORD vdd, DWORD vpp) {
  LINK_SEND(kCmdSystem, FitAll({{vdd, 2}, {vpp, 2}}), "%02X%02X%02X%02X", kSubOutputVoltage,
            Byte(flags), vdd, vpp);
}

bool CProgrammerLink::PacketOutputVoltageExt(DWORD flags, DWORD vdd, DWORD vpp, DWORD flags2,
                                             DWORD vdd2, DWORD vpp2) {
  LINK_SEND(kCmdSystem, FitAll({{vdd, 2}, {vpp, 2}, {vdd2, 2}, {vpp2, 2}}),
            "%02X%02X%02X%02X%02X%02X%02X", kSubOutputVoltage, Byte(flags), vdd, vpp,
            Byte(flags2), vdd2, vpp2);
}

bool CProgrammerLink::PacketSystemByte(DWORD sub, DWORD value) {
  LINK_SEND(kCmdSystem, Fits(value, 2), "%02X%02X", Byte(sub), value);
}

bool CProgrammerLink::PacketLockType(DWORD lockType) {
  LINK_SEND(kCmdSystem, Fits(lockType, 2), "%02X%02X", kSubLockType, lockType);
}

bool CProgrammerLink::PacketClockTiming(DWORD code, DWORD clock) {
  LINK_SEND(kCmdSystem, FitAll({{code, 2}, {clock, 2}}), "%02X%02X%02X", kSubClockTiming, code,
            clock);
}

bool CProgrammerLink::PacketSystemParam07(DWORD value) {
  LINK_SEND(kCmdSystem, Fits(value, 2), "%02X%02X", kSubSystemParam07, value);
}

bool CProgrammerLink::PacketMcuClock(DWORD clock) {
  LINK_SEND(kCmdSystem, Fits(clock, 2), "%02X%02X", kSubMcuClock, clock);
}

bool CProgrammerLink::PacketSystemParam09(DWORD value) {
  LINK_SEND(kCmdSystem, Fits(value, 2), "%02X%02X", kSubSystemParam09, value);
}

bool CProgrammerLink::PacketSystemWord(DWORD sub, DWORD word) {
  LINK_SEND(kCmdSystem, Fits(word, 4), "%02X%04X", Byte(sub), word);
}

bool CProgrammerLink::PacketGbdParam11(DWORD value) {
  // The generic-boot-device code is the character codes of its text, one
  // byte per character ("AB" is 0x4142), so it is sent with as many whole
  // bytes as the value needs: "%02X" of a one-character code, four digits
  // of a two-character code, and so on.
  int digits = 2;
  while (digits < 8 && (value >> (4 * digits)) != 0) digits += 2;
  LINK_SEND(kCmdSystem, true, "%02X%0*X", kSubGbdParam11, digits, value);
}

bool CProgrammerLink::PacketGbdParam12(DWORD value) {
  LINK_SEND(kCmdSystem, Fits(value, 2), "%02X%02X", kSubGbdParam12, value);
}

bool CProgrammerLink::PacketGbdParam13(DWORD word1, DWORD word2, DWORD b1, DWORD b2, DWORD b3) {
  LINK_SEND(kCmdSystem, FitAll({{b1, 2}, {b2, 2}, {b3, 2}}), "%02X%04X%04X%02X%02X%02X",
            kSubGbdParam13, Word(word1), Word(word2), b1, b2, b3);
}

bool CProgrammerLink::PacketSystemCommand(DWORD sub) {
  LINK_SEND(kCmdSystem, true, "%02X", Byte(sub));
}

bool CProgrammerLink::PacketReadUnitCode() {
  LINK_SEND(kCmdSystem, true, "%02X0000", kSubReadUnitCode);
}

bool CProgrammerLink::PacketReadRamSizeId() {
  LINK_SEND(kCmdSystem, true, "%02X00", kSubReadRamSizeId);
}

bool CProgrammerLink::PacketReadMonitorVersion() {
  LINK_SEND(kCmdSystem, true, "%02X", kSubMonitorVersion);
}

bool CProgrammerLink::PacketReadSystemVersion() {
  LINK_SEND(kCmdSystem, true, "%02X", kSubSystemVersion);
}

bool CProgrammerLink::PacketReadTargetVdd() {
  LINK_SEND(kCmdSystem, true, "%02X", kSubTargetVdd);
}

bool CProgrammerLink::PacketCheckPinContact() {
  LINK_SEND(kCmdSystem, true, "%02X", kSubPinContact);
}

// ---- Programmer-RAM commands and the firmware program ----

bool CProgrammerLink::PacketRamChecksum(DWORD sumType, DWORD start, DWORD length, DWORD data) {
  LINK_SEND(kCmdRamChecksum, true, "%02X%08X%08X%04X", Byte(sumType), start, length, Word(data));
}

bool CProgrammerLink::PacketRamCopy(DWORD source, DWORD destination, DWORD length) {
  LINK_SEND(kCmdRamCopy, true, "%02X%08X%08X%08X", kRamCopyType, source, destination, length);
}

bool CProgrammerLink::PacketRamMove(DWORD source, DWORD destination, DWORD length) {
  LINK_SEND(kCmdRamCopy, true, "%02X%08X%08X%08X", kRamMoveType, source, destination, length);
}

bool CProgrammerLink::PacketBeginRamWrite(DWORD start, DWORD length) {
  LINK_SEND(kCmdRamTransfer, true, "%02X%08X%08X", kRamWriteType, start, length);
}

bool CProgrammerLink::PacketBeginRamRead(DWORD start, DWORD length) {
  LINK_SEND(kCmdRamTransfer, true, "%02X%08X%08X", kRamReadType, start, length);
}

bool CProgrammerLink::PacketStreamRamRead(DWORD start, DWORD length) {
  LINK_SEND(kCmdRamTransfer, true, "%02X%08X%08X", kRamStreamReadType, start, length);
}

bool CProgrammerLink::PacketRamClear(DWORD mode) {
  LINK_SEND(kCmdRamClear, true, "%02X", Byte(mode));
}

bool CProgrammerLink::PacketRamFind(DWORD dataType, DWORD start, DWORD length, DWORD data) {
  LINK_SEND(kCmdRamFind, Fits(data, 4), "%02X%08X%08X%04X", Byte(dataType), start, length, data);
}

bool CProgrammerLink::PacketRamFill(DWORD dataType, DWORD start, DWORD length, DWORD data) {
  LINK_SEND(kCmdRamFill, Fits(data, 4), "%02X%08X%08X%04X", Byte(dataType), start, length, data);
}

bool CProgrammerLink::PacketRamExchange(DWORD start, DWORD length) {
  LINK_SEND(kCmdRamExchange, true, "%02X%08X%08X", 0x00, start, length);
}

bool CProgrammerLink::PacketFirmwareProgram(DWORD mode) {
  LINK_SEND(kCmdFirmwareProgram, true, "%02X", Byte(mode));
}

// ---- Device commands ----

bool CProgrammerLink::PacketDeviceEntry(DWORD mode, DWORD address, DWORD algorithm) {
  LINK_SEND(kCmdDeviceEntry, true, "%02X%08X%02X", Byte(mode), address, Byte(algorithm));
}

bool CProgrammerLink::PacketErase(DWORD eraseType, DWORD address, DWORD algorithm, DWORD length) {
  LINK_SEND(kCmdErase, true, "%02X%08X%02X%08X", Byte(eraseType), address, Byte(algorithm),
            length);
}

bool CProgrammerLink::PacketFlashRead(DWORD type, DWORD start, DWORD ramAddress, DWORD length,
                                      DWORD algorithm, DWORD mapAddress) {
  LINK_SEND(kCmdFlashRead, true, "%02X%08X%08X%08X%02X%08X", Byte(type), start, ramAddress,
            length, Byte(algorithm), mapAddress);
}

bool CProgrammerLink::PacketProgram(DWORD type, DWORD start, DWORD ramAddress, DWORD length,
                                    DWORD algorithm, DWORD mapAddress) {
  LINK_SEND(kCmdProgram, true, "%02X%08X%08X%08X%02X%08X", Byte(type), start, ramAddress, length,
            Byte(algorithm), mapAddress);
}

bool CProgrammerLink::PacketBlockSet(DWORD mode, DWORD address, DWORD algorithm) {
  LINK_SEND(kCmdBlockSet, true, "%02X%08X%02X", Byte(mode), address, Byte(algorithm));
}

bool CProgrammerLink::PacketIdCollation(DWORD idType, DWORD address, const std::string& idText,
                                        DWORD algorithm, DWORD option) {
  // BuildFrame refuses an ID text of odd length or with a non-hexadecimal
  // character, so the byte count always matches the bytes sent.
  const DWORD count = static_cast<DWORD>(idText.size() / 2);
  LINK_SEND(kCmdIdCollation, Fits(count, 4), "%02X%08X%04X%s%02X%02X", Byte(idType), address,
            count, idText, Byte(algorithm), Byte(option));
}

bool CProgrammerLink::PacketBootRead(DWORD start, DWORD ramAddress, DWORD length,
                                     DWORD algorithm) {
  LINK_SEND(kCmdBootRead, true, "%02X%08X%08X%08X%02X", 0x00, start, ramAddress, length,
            Byte(algorithm));
}

bool CProgrammerLink::PacketBootVersion(DWORD algorithm) {
  LINK_SEND(kCmdBootVersion, true, "00%02X", Byte(algorithm));
}

bool CProgrammerLink::PacketBootDownload(DWORD ramAddress, DWORD byteCount, DWORD byteSum,
                                         DWORD algorithm) {
  LINK_SEND(kCmdBootDownload, Fits(byteCount, 4), "00%08X%04X%02X%02X", ramAddress, byteCount,
            Byte(byteSum), Byte(algorithm));
}

bool CProgrammerLink::PacketStatusRead() { LINK_SEND(kCmdStatusRead, true, "00", 0); }

bool CProgrammerLink::PacketCustomProgram(DWORD address, DWORD data, DWORD algorithm) {
  LINK_SEND(kCmdCustomProgram, true, "00%08X%04X%02X", address, Word(data), Byte(algorithm));
}

bool CProgrammerLink::PacketCustomRead(DWORD address, DWORD algorithm) {
  LINK_SEND(kCmdCustomRead, true, "00%08X%02X", address, Byte(algorithm));
}

bool CProgrammerLink::PacketBpBitSet(DWORD mode, DWORD address, DWORD algorithm) {
  LINK_SEND(kCmdBpBitSet, true, "%02X%08X%02X", Byte(mode), address, Byte(algorithm));
}

bool CProgrammerLink::PacketCrcSumRead(DWORD start, DWORD length, DWORD algorithm) {
  LINK_SEND(kCmdCrcSumRead, true, "00%08X%08X%02X", start, length, Byte(algorithm));
}
