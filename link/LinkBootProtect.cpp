// Boot area, status register, custom words, checksums, read-protect checks,
// B.P. bits and the CRC sum.
#include <cstdint>
#include <string>
#include <vector>

#include "device/DeviceText.h"
#include "device/HexFileInfo.h"
#include "device/McuInfo.h"
#include "link/LinkCommon.h"
#include "link/LinkHost.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Strings.h"

namespace {

using link_detail::Failed;
using link_detail::Finish;

constexpr DWORD kMaxBootBytes = 0xFFFF;  // the byte count of 0x88 is 16 bits wide

// One exchange: time-out, the packet that `send` sends, the reply. Gives the
// elapsed whole seconds from before the packet to after the reply.
template <class Send>
int Exchange(CProgrammerLink& link, DWORD timeout, Send send) {
  link.SetTimeouts(0, 0, timeout, 0, 0);
  const std::int64_t start = platform::Seconds();
  std::string reply;
  if (send()) (void)link.ReceiveReply(reply, true);  // the status word carries it
  return static_cast<int>(platform::Seconds() - start);
}

// A reply field of a good reply; 0 (and no read) after a failed one.
DWORD FieldOfGoodReply(CProgrammerLink& link, std::size_t position, std::size_t digits) {
  DWORD value = 0;
  // A field beyond the reply reads 0 and the status word says so.
  if (IsStatusSuccess(link.m_status)) (void)link.GetReplyField(position, digits, value);
  return value;
}

bool Done(CProgrammerLink& link) { return IsStatusSuccess(link.m_status); }

BYTE Low(DWORD algorithm) { return static_cast<BYTE>(algorithm & 0xFF); }

// A boot program goes to the RAM address with the offset "RAM address -
// lowest address", taken modulo 2^32 (a program linked at 0x400 loads at
// RAM 0). It must hold data, at most the 16-bit byte count of 0x88, and
// all of it, gaps included, must lie in the usable programmer RAM from the
// RAM address on.
bool FitsProgrammerRam(const CProgrammerLink& link, const CHexFileInfo& file, DWORD ramAddress) {
  if (file.span == 0 || file.byteCount == 0 || file.byteCount > kMaxBootBytes) return false;
  const CMcuInfo& info = link.Info();
  const std::uint64_t last = std::uint64_t{ramAddress} + file.span - 1;
  return ramAddress >= info.ramStart && last <= info.ramDataEnd;
}

}  // namespace

// ---------------------------------------------------------------------------
// Boot area

bool CProgrammerLink::BootRead(DWORD start, DWORD end, DWORD ramAddress) {
  if (m_status != 0) {
    theLogMessage.FormatBootRead(m_status, Info(), start, end, 0, 0);
    return false;
  }
  const DWORD algorithm = Selected().bootRead.algorithm;
  const int seconds = Exchange(*this, kTimeoutBootRead, [&] {
    return PacketBootRead(start, ramAddress, end - start + 1, algorithm);
  });
  const DWORD checksum = FieldOfGoodReply(*this, 27, 4);
  theLogMessage.FormatBootRead(m_status, Info(), start, end, checksum, seconds);
  return Done(*this);
}

bool CProgrammerLink::BootVersion() {
  if (m_status != 0) {
    theLogMessage.FormatBootVersion(m_status, Info(), "", 0);
    return false;
  }
  const DWORD algorithm = Selected().bootVersion.algorithm;
  const int seconds =
      Exchange(*this, kTimeoutBootVersion, [&] { return PacketBootVersion(algorithm); });
  const DWORD version = FieldOfGoodReply(*this, 11, 6);
  theLogMessage.FormatBootVersion(m_status, Info(), platform::Format("%06x", {version}), seconds);
  return Done(*this);
}

bool CProgrammerLink::BootDownload(const std::string& path, DWORD ramAddress, bool checkVersion) {
  if (m_status != 0) return Failed(*this);
  const CMcuDevice device = Selected();

  if (checkVersion) {
    Exchange(*this, kTimeoutBootVersion,
             [&] { return PacketBootVersion(device.bootVersion.algorithm); });
    if (m_status == 0) {
      // Three reply bytes are the characters of the device's version.
      std::string characters;
      for (std::size_t position : {11u, 13u, 15u}) {
        DWORD byte = 0;
        if (!GetReplyField(position, 2, byte)) break;
        characters.push_back(static_cast<char>(byte));
      }
      if (m_status == 0 && platform::ParseHex32(characters) >= HexFromFileName(path)) return true;
    }
    // Any other outcome downloads; the query's status is replaced below.
  }

  CHexFileInfo file;
  m_status = static_cast<DWORD>(file.Scan(path)) << 8;
  if (m_status == 0 && !FitsProgrammerRam(*this, file, ramAddress)) m_status = kStatusEndBelowStart;
  if (m_status != 0) return Finish(*this);

  const bool downloaded = m_host.DownloadAt(path, ramAddress - file.lowestAddress);
  if (m_status == 0 && !downloaded) m_status = kStatusBootSumMismatch;
  if (m_status != 0) return Failed(*this);

  Exchange(*this, kTimeoutBootDownload, [&] {
    return PacketBootDownload(ramAddress, file.byteCount, file.byteSum,
                              device.bootDownload.algorithm);
  });
  return Finish(*this);
}

// ---------------------------------------------------------------------------
// Status register

bool CProgrammerLink::StatusRead() {
  WORD unitCode = 0;
  if (!ReadUnitCode(unitCode)) return false;
  const int seconds = Exchange(*this, kTimeoutStatusRead, [&] { return PacketStatusRead(); });
  const DWORD srd = FieldOfGoodReply(*this, 11, 4);
  theLogMessage.FormatStatusRead(m_status, Info(), srd, seconds);
  return Done(*this);
}

// ---------------------------------------------------------------------------
// Custom words and checksums

bool CProgrammerLink::ProtectBitWrite(DWORD address, DWORD data) {
  if (m_status != 0) {
    theLogMessage.FormatProtectBitWrite(m_status, Info());
    return false;
  }
  const BYTE algorithm = Selected().memSetNormalAlgorithm;
  Exchange(*this, kTimeoutCustomProgram,
           [&] { return PacketCustomProgram(address, data, algorithm); });
  theLogMessage.FormatProtectBitWrite(m_status, Info());
  return Done(*this);
}

bool CProgrammerLink::CustomProgram(DWORD address, DWORD data, int area) {
  if (m_status != 0) {
    theLogMessage.FormatCustomProgram(m_status, Info(), address, data, 0);
    return false;
  }
  const CMcuDevice device = Selected();
  const BYTE algorithm = area == 1 ? device.memSetBootAlgorithm : device.memSetNormalAlgorithm;
  const int seconds = Exchange(*this, kTimeoutCustomProgram,
                               [&] { return PacketCustomProgram(address, data, algorithm); });
  theLogMessage.FormatCustomProgram(m_status, Info(), address, data, seconds);
  return Done(*this);
}

namespace {

DWORD ReadAlgorithm(const CProgrammerLink& link, int area) {
  const CMcuDevice device = link.Selected();
  return area == 1 ? device.readBoot.algorithm : device.readNormal.algorithm;
}

}  // namespace

bool CProgrammerLink::CustomRead(DWORD address, int area) {
  if (m_status != 0) {
    theLogMessage.FormatCustomRead(m_status, Info(), address, 0, 0);
    return false;
  }
  const DWORD algorithm = ReadAlgorithm(*this, area);
  const int seconds = Exchange(*this, kTimeoutCustomRead,
                               [&] { return PacketCustomRead(address, algorithm); });
  const DWORD data = FieldOfGoodReply(*this, 11, 4);
  theLogMessage.FormatCustomRead(m_status, Info(), address, data, seconds);
  return Done(*this);
}

bool CProgrammerLink::ChecksumRead(DWORD address, int area) {
  if (m_status != 0) {
    theLogMessage.FormatChecksumRead(m_status, Info(), 0, 0);
    return false;
  }
  const DWORD algorithm = ReadAlgorithm(*this, area);
  const int seconds = Exchange(*this, kTimeoutCustomRead,
                               [&] { return PacketCustomRead(address, algorithm); });
  const DWORD checksum = FieldOfGoodReply(*this, 11, 4);
  theLogMessage.FormatChecksumRead(m_status, Info(), checksum, seconds);
  return Done(*this);
}

bool CProgrammerLink::ChecksumProgram(DWORD address, DWORD rangeStart, DWORD rangeEnd,
                                      DWORD checksum, int area) {
  const CMcuDevice device = Selected();
  if (device.dumpMode == 3) checksum &= 0x1FF;       // 720 series: 9-bit data
  else if (device.dumpMode == 4) checksum &= 0x3FF;  // 4500 series: 10-bit data
  if (m_status != 0) {
    theLogMessage.FormatChecksumProgram(m_status, Info(), rangeStart, rangeEnd, checksum, 0);
    return false;
  }
  const DWORD algorithm = area == 1 ? device.programBoot.algorithm : device.programNormal.algorithm;
  const int seconds = Exchange(*this, kTimeoutCustomProgram,
                               [&] { return PacketCustomProgram(address, checksum, algorithm); });
  theLogMessage.FormatChecksumProgram(m_status, Info(), rangeStart, rangeEnd, checksum, seconds);
  return Done(*this);
}

// ---------------------------------------------------------------------------
// Read-protect checks

bool CProgrammerLink::CheckBlockReadProtect(DWORD protectAddress, DWORD blockAddress) {
  if (m_status != 0) return Failed(*this);
  const CMcuDevice device = Selected();
  Exchange(*this, kTimeoutCustomRead,
           [&] { return PacketCustomRead(protectAddress, device.readNormal.algorithm); });
  const DWORD word = FieldOfGoodReply(*this, 11, 4);
  if (!IsStatusSuccess(m_status)) return Finish(*this);
  const DWORD limit = device.dumpMode == 3 ? 0x1000 : 0x4000;
  if (blockAddress < limit && (word & device.protect4BitBit) == 0)
    m_status = kStatusBlockReadProtected;
  return Finish(*this);
}

bool CProgrammerLink::CheckReadProtect(DWORD start, DWORD end, DWORD protectAddress) {
  CMcuInfo& info = Info();
  const CMcuDevice device = Selected();
  Exchange(*this, kTimeoutCustomRead,
           [&] { return PacketCustomRead(protectAddress, device.readNormal.algorithm); });
  const WORD word = static_cast<WORD>(FieldOfGoodReply(*this, 11, 4));
  if (!IsStatusSuccess(m_status)) {
    info.protectListText.clear();
    return Finish(*this);
  }

  std::vector<CProtectArea> areas;
  info.GetProtectAreas(areas);
  std::string list;
  for (const CProtectArea& area : areas) {
    if (platform::EqualsNoCase(area.areaText, "ALL")) continue;
    if ((area.protectBit & word) == area.protectBit) continue;  // not protected
    const bool overlaps = (start >= area.start && start <= area.end) ||
                          (end >= area.start && end <= area.end) ||
                          (start <= area.start && end >= area.end);
    if (overlaps) m_status = kStatusReadProtection;
    list += platform::Format(" %08XH-%08XH\n", {area.start, area.end});
  }
  info.protectListText = list;

  if (!IsStatusSuccess(m_status)) {
    // The read-protect message names the protected areas.
    theLogMessage.Clear();
    std::string format;
    GetErrorMessageFormat(format, StatusClass(m_status));
    theLogMessage.error = platform::Format(format, {list});
    theLogMessage.Compose();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// B.P. bits, the debug bit commands and the CRC sum

bool CProgrammerLink::BpBitSet(DWORD address, DWORD mode, int area) {
  const int shownMode = static_cast<int>(mode);
  if (m_status != 0) {
    theLogMessage.FormatBpBitSet(m_status, Info(), area, address, shownMode, m_bpStatus, 0);
    return false;
  }
  const CMcuDevice device = Selected();
  const BYTE algorithm = Low(area == 1 ? device.bpSetBoot.algorithm : device.bpSetNormal.algorithm);
  const int seconds = Exchange(*this, kTimeoutBpBitSet,
                               [&] { return PacketBpBitSet(mode, address, algorithm); });
  if (IsStatusSuccess(m_status)) m_bpStatus = static_cast<int>(FieldOfGoodReply(*this, 11, 2));
  theLogMessage.FormatBpBitSet(m_status, Info(), area, address, shownMode,
                               static_cast<DWORD>(m_bpStatus), seconds);
  return Done(*this);
}

bool CProgrammerLink::DebugBpBitSet(DebugBitSetParams& params) {
  if (m_status != 0) {
    params.elapsedSeconds = 0;
    theLogMessage.FormatDebugBpBitSet(m_status, Info(), params);
    return false;
  }
  params.elapsedSeconds = Exchange(*this, kTimeoutBpBitSet, [&] {
    return PacketBpBitSet(params.mode, params.address, params.algorithm);
  });
  if (IsStatusSuccess(m_status)) params.resultStatus = FieldOfGoodReply(*this, 11, 2);
  theLogMessage.FormatDebugBpBitSet(m_status, Info(), params);
  return Done(*this);
}

bool CProgrammerLink::DebugBlockSet(DebugBitSetParams& params) {
  if (m_status != 0) {
    params.elapsedSeconds = 0;
    theLogMessage.FormatDebugBlockSet(m_status, Info(), params);
    return false;
  }
  params.elapsedSeconds = Exchange(*this, kTimeoutBlockSet, [&] {
    return PacketBlockSet(params.mode, params.address, params.algorithm);
  });
  if (IsStatusSuccess(m_status)) params.resultStatus = FieldOfGoodReply(*this, 11, 2);
  theLogMessage.FormatDebugBlockSet(m_status, Info(), params);
  return Done(*this);
}

bool CProgrammerLink::CrcSumRead(DWORD start, DWORD end) {
  if (m_status != 0) {
    theLogMessage.FormatCrcSumRead(m_status, Info(), 0, start, end, 0);
    return false;
  }
  const BYTE algorithm = Low(Selected().crcSumRead.algorithm);
  const int seconds = Exchange(*this, kTimeoutCrcSumRead, [&] {
    return PacketCrcSumRead(start, end - start + 1, algorithm);
  });
  const DWORD crc = FieldOfGoodReply(*this, 11, 4);
  theLogMessage.FormatCrcSumRead(m_status, Info(), crc, start, end, seconds);
  return Done(*this);
}

bool CProgrammerLink::SetTResetHiZ() {
  Exchange(*this, kTimeoutSystem,
           [&] { return PacketSystemWord(kSubPortOutput, kPortOutputTResetHiZ); });
  theLogMessage.FormatTResetOutput(m_status);
  return Done(*this);
}
