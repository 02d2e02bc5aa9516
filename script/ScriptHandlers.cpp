// The handlers of the script commands. Each reads its arguments by the
// shared rules, fills the parameter block of the document's operation and
// calls it with its log argument set, exactly as the command's dialog does.
#include <algorithm>
#include <cstring>

#include "link/LogMessage.h"
#include "operations/DeviceOperations.h"
#include "operations/WinKVZDoc.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Strings.h"
#include "script/BatchInterpreter.h"
#include "settings/CurrentSettings.h"

namespace sc = script_code;

namespace {

// Upper bound for the copy of a raw frame line that is sent and logged: RawFrame_ keeps at most
// one character less than this, 299.
constexpr std::size_t kRawFrameBuffer = 300;

const char* EnableText(bool on) { return on ? "Enable" : "Disable"; }

// Step flags of a macro type.
DWORD MacroSteps(const std::string& type, bool canErase) {
  // The erase flag joins types 1 to 3 only when the device can erase; otherwise they shrink to
  // their plain step bits. Types 5 and 6 carry the same bits as 2 and 3 but leave erase out even
  // on a device that has it. With erase available "2" gives kMacroStepErase | 6 and "5" gives 6.
  // Other text, an empty one included, ends at 14 without erase, so an unknown type is not refused
  // here.
  const DWORD erase = canErase ? kMacroStepErase : 0;
  if (type == "1") return erase | 14;
  if (type == "2") return erase | 6;
  if (type == "3") return erase | 12;
  if (type == "5") return 6;
  if (type == "6") return 12;
  return 14;
}

// The six values go to the format in the order year, month, day, hour, minute, second, so the
// format must hold six integer conversions in that same order.
std::string TimeStamp(const char* format) {
  const platform::LocalTime t = platform::Now();
  return platform::Format(format, {t.year, t.month, t.day, t.hour, t.minute, t.second});
}

// Works on the low 16 bits and drops whatever lies above them: 0x1234 becomes 0x3412, and 0x12345
// becomes 0x4523.
WORD SwapBytes(DWORD value) {
  return static_cast<WORD>(((value & 0xFF) << 8) | ((value >> 8) & 0xFF));
}

// Argument `i`, or an empty text when the line has fewer.
const std::string& ArgumentAt(const std::vector<std::string>& args, std::size_t i) {
  // The empty text is static because the function returns a reference: it has to outlive the call.
  // A reference to an existing argument stays valid only as long as `args` does.
  static const std::string kEmpty;
  return i < args.size() ? args[i] : kEmpty;
}

}  // namespace

// Looks the code up in the table below and returns what its handler returns; false ends the line
// as failed, or, for QUIT, marks the requested end. Handlers such as FlashCommand_ index `args`
// without asking for its size, so the caller must pass a list padded to the command's full
// argument count. The rows that go through ArgumentAt accept a shorter one.
bool CBatchInterpreter::RunHandler_(WORD code, const std::vector<std::string>& args) {
  using Self = CBatchInterpreter;
  using Args = std::vector<std::string>;
  // One table row. The lambdas capture nothing, so they convert to plain function pointers and the
  // table can be constexpr. Being written inside a member function, they may also call the class's
  // non-public handlers. A handler shared by several codes gets the code passed on and branches on
  // it; the others drop it.
  struct HandlerRow {
    WORD code;
    bool (*run)(Self& self, WORD code, const Args& args);
  };
  // The handler of each command code; a code without a row is a keyword
  // that nothing carries out.
  static constexpr HandlerRow kHandlers[] = {
      {sc::kComment, [](Self&, WORD, const Args&) { return true; }},
      {sc::kLabel, [](Self&, WORD, const Args&) { return true; }},
      {sc::kRead, [](Self& s, WORD c, const Args& a) { return s.FlashCommand_(c, a); }},
      {sc::kVerify, [](Self& s, WORD c, const Args& a) { return s.FlashCommand_(c, a); }},
      {sc::kProgram, [](Self& s, WORD c, const Args& a) { return s.FlashCommand_(c, a); }},
      {sc::kSumRead, [](Self& s, WORD c, const Args& a) { return s.FlashCommand_(c, a); }},
      {sc::kBlank, [](Self& s, WORD, const Args& a) { return s.Blank_(a); }},
      {sc::kShortRead, [](Self& s, WORD c, const Args& a) { return s.ShortCommand_(c, a); }},
      {sc::kShortProgram, [](Self& s, WORD c, const Args& a) { return s.ShortCommand_(c, a); }},
      {sc::kDeviceMacro, [](Self& s, WORD, const Args& a) { return s.DeviceMacro_(a); }},
      {sc::kErase, [](Self& s, WORD, const Args& a) { return s.Erase_(a); }},
      {sc::kBlockSet, [](Self& s, WORD, const Args& a) { return s.BlockSet_(a, false); }},
      {sc::kBpSet, [](Self& s, WORD, const Args& a) { return s.BlockSet_(a, true); }},
      {sc::kBootRead, [](Self& s, WORD, const Args& a) { return s.BootRead_(a); }},
      {sc::kBootDownload, [](Self& s, WORD, const Args& a) { return s.BootDownload_(a); }},
      {sc::kBootVersion, [](Self& s, WORD, const Args&) { return s.BootVersion_(); }},
      {sc::kStatusRead, [](Self& s, WORD, const Args&) { return s.m_doc.StatusRead(true); }},
      {sc::kReadProtectWrite, [](Self& s, WORD, const Args&) { return s.ReadProtectWrite_(); }},
      {sc::kDeviceMemset, [](Self& s, WORD, const Args& a) { return s.DeviceMemset_(a); }},
      {sc::kDeviceMemread, [](Self& s, WORD, const Args& a) { return s.DeviceMemread_(a); }},
      {sc::kBp, [](Self& s, WORD, const Args&) { return s.BpProtectSet_(); }},
      {sc::kCrcSumRead, [](Self& s, WORD, const Args& a) { return s.CrcSumRead_(a); }},
      {sc::kTResetHiZ, [](Self& s, WORD, const Args&) { return s.TResetHiZ_(); }},
      {sc::kEntryOn, [](Self& s, WORD, const Args& a) { return s.DeviceEntry_(a, 0); }},
      {sc::kEntryOff, [](Self& s, WORD, const Args& a) { return s.DeviceEntry_(a, 1); }},
      {sc::kInitVolt, [](Self& s, WORD, const Args& a) { return s.InitVolt_(a); }},
      {sc::kInitPnc, [](Self& s, WORD, const Args& a) { return s.InitPnc_(a); }},
      {sc::kInitLock, [](Self& s, WORD, const Args&) { return s.m_doc.SetLockType(0); }},
      {sc::kInitUnlock, [](Self& s, WORD, const Args&) { return s.m_doc.SetLockType(1); }},
      {sc::kInitClear, [](Self& s, WORD, const Args&) { return s.m_doc.InitClearScript(); }},
      {sc::kDeviceEntryOn, [](Self& s, WORD, const Args&) { return s.DeviceEntryOn_(); }},
      {sc::kDeviceEntryOff, [](Self& s, WORD, const Args&) { return s.DeviceEntryOff_(); }},
      {sc::kVddInput,
       [](Self& s, WORD, const Args&) { return s.m_doc.ReadTargetVdd(nullptr, true); }},
      {sc::kPinContact, [](Self& s, WORD, const Args&) { return s.PinContact_(); }},
      {sc::kVersions, [](Self& s, WORD, const Args&) { return s.Versions_(); }},
      {sc::kFirmProgram,
       [](Self& s, WORD, const Args&) { return s.m_doc.FirmwareProgram(true, 0); }},
      {sc::kSystemProgram,
       [](Self& s, WORD, const Args&) { return s.m_doc.FirmwareProgram(true, 1); }},
      {sc::kDebugErase, [](Self& s, WORD c, const Args& a) { return s.Debug_(c, a); }},
      {sc::kDebugRead, [](Self& s, WORD c, const Args& a) { return s.Debug_(c, a); }},
      {sc::kDebugBlank, [](Self& s, WORD c, const Args& a) { return s.Debug_(c, a); }},
      {sc::kDebugVerify, [](Self& s, WORD c, const Args& a) { return s.Debug_(c, a); }},
      {sc::kDebugProgram, [](Self& s, WORD c, const Args& a) { return s.Debug_(c, a); }},
      {sc::kDebugBlock, [](Self& s, WORD c, const Args& a) { return s.Debug_(c, a); }},
      {sc::kDebugBp, [](Self& s, WORD c, const Args& a) { return s.Debug_(c, a); }},
      {sc::kCheckSum, [](Self& s, WORD c, const Args& a) { return s.RamCommand_(c, a); }},
      {sc::kCsCrc, [](Self& s, WORD c, const Args& a) { return s.RamCommand_(c, a); }},
      {sc::kFill, [](Self& s, WORD c, const Args& a) { return s.RamCommand_(c, a); }},
      {sc::kFind, [](Self& s, WORD c, const Args& a) { return s.RamCommand_(c, a); }},
      {sc::kCopy, [](Self& s, WORD c, const Args& a) { return s.RamCommand_(c, a); }},
      {sc::kMove, [](Self& s, WORD c, const Args& a) { return s.RamCommand_(c, a); }},
      {sc::kExchange, [](Self& s, WORD c, const Args& a) { return s.RamCommand_(c, a); }},
      {sc::kRamClear, [](Self& s, WORD c, const Args& a) { return s.RamCommand_(c, a); }},
      {sc::kMemoryWrite, [](Self& s, WORD, const Args& a) { return s.MemoryWrite_(a); }},
      {sc::kMemoryRead, [](Self& s, WORD, const Args& a) { return s.MemoryRead_(a); }},
      {sc::kDump, [](Self& s, WORD, const Args& a) { return s.Dump_(a); }},
      {sc::kDownload, [](Self& s, WORD, const Args& a) { return s.Download_(a); }},
      {sc::kUpload, [](Self& s, WORD, const Args& a) { return s.Upload_(a); }},
      {sc::kInit, [](Self& s, WORD, const Args& a) { return s.Init_(a); }},
      {sc::kLogon, [](Self& s, WORD, const Args& a) { return s.Logon_(a, false); }},
      {sc::kLogonTime, [](Self& s, WORD, const Args& a) { return s.Logon_(a, true); }},
      {sc::kLogoff, [](Self& s, WORD, const Args&) { return s.Logoff_(false); }},
      {sc::kLogoffTime, [](Self& s, WORD, const Args&) { return s.Logoff_(true); }},
      {sc::kPause, [](Self& s, WORD, const Args&) { return s.Pause_(); }},
      {sc::kGoto, [](Self& s, WORD, const Args& a) { return s.Goto_(a); }},
      {sc::kSetTimeout, [](Self& s, WORD, const Args& a) { return s.SetTimeout_(a); }},
      {sc::kRawFrame, [](Self& s, WORD, const Args& a) { return s.RawFrame_(ArgumentAt(a, 0)); }},
      {sc::kModeDisregard, [](Self& s, WORD c, const Args&) { return s.ErrorMode_(c); }},
      {sc::kModeDetect, [](Self& s, WORD c, const Args&) { return s.ErrorMode_(c); }},
      {sc::kModeDetectQuit, [](Self& s, WORD, const Args&) { return s.QuitOnErrorMode_(); }},
      {sc::kTimeOn, [](Self& s, WORD c, const Args&) { return s.TimeMode_(c); }},
      {sc::kTimeOff, [](Self& s, WORD c, const Args&) { return s.TimeMode_(c); }},
      {sc::kDeviceCheckOn, [](Self& s, WORD c, const Args&) { return s.DeviceCheckMode_(c); }},
      {sc::kDeviceCheckOff, [](Self& s, WORD c, const Args&) { return s.DeviceCheckMode_(c); }},
      {sc::kDumpWindowOff, [](Self& s, WORD c, const Args&) { return s.DumpWindow_(c); }},
      {sc::kDumpWindowOn, [](Self& s, WORD c, const Args&) { return s.DumpWindow_(c); }},
      {sc::kBlankType, [](Self& s, WORD, const Args& a) { return s.BlankType_(ArgumentAt(a, 0)); }},
      {sc::kVerifyType,
       [](Self& s, WORD, const Args& a) { return s.VerifyType_(ArgumentAt(a, 0)); }},
      {sc::kSumVerify, [](Self& s, WORD, const Args& a) { return s.SumVerify_(a); }},
      {sc::kQuit, [](Self& s, WORD, const Args&) { return s.Quit_(); }},
  };
  // A linear search in which the first row with the code wins, so a second row for the same code
  // would have no effect.
  for (const HandlerRow& row : kHandlers)
    if (row.code == code) return row.run(*this, code, args);
  return SetInvalidCommandError();  // VDD ROUNDUP: a keyword that nothing carries out
}

// ---- Commands the device may lack ----

bool CBatchInterpreter::BootVersion_() {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  // The capability comes from the selected device's record and is tested before anything is sent.
  // A device without it fails the line with the bad-argument error, not with the invalid-command
  // error that BootRead_ and ShortCommand_ raise.
  if (!info.GetDevice(info.selectedDevice).bootVersionPresent) {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  return m_doc.BootVersion(true);
}

bool CBatchInterpreter::ReadProtectWrite_() {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  // Either ability is enough: the line is refused only if the device has no protect-bit write and
  // the ROM protect bits are 0 as well.
  if (!info.HasProtectBitWrite(info.selectedDevice) && info.romProtectBits == 0) {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  return m_doc.ReadProtectWrite(true);
}

bool CBatchInterpreter::BpProtectSet_() {
  CMcuInfo& info = m_doc.m_mcuInfo;
  if (!info.CanBpSet(info.selectedDevice)) {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  // The NORMAL bits, as the B.P. protect set dialog sets them.
  std::vector<CProtect4Bit> list;
  // The list is filled from the device data at the time of the command, so the script line itself
  // needs no arguments.
  info.GetProtect4Bit(list);
  return m_doc.BpProtectSet(list, 0, true);
}

bool CBatchInterpreter::TResetHiZ_() {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  if (!info.HasTResetOutput(info.selectedDevice)) {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  return m_doc.SetTResetHiZ(true);
}

// ---- Modes of the run ----

bool CBatchInterpreter::ErrorMode_(WORD code) {
  CMcuInfo& info = m_doc.m_mcuInfo;
  // Two codes lead here, and whichever is not kModeDetect switches detection off. Unlike the other
  // modes of the run this one outlives it: the value goes into the MCU data, into CurrentSettings
  // and into the saved settings, and the three must stay equal.
  info.errorProcess = code == sc::kModeDetect ? 1 : 0;
  CurrentSettings.errorProcess = info.errorProcess;
  SaveScriptErrorProcessSettings(info.errorProcess);
  return true;
}

bool CBatchInterpreter::QuitOnErrorMode_() {
  // Sets the flag and nothing else: errorProcess keeps its value, and ErrorMode_ in turn does not
  // clear this flag.
  m_doc.m_mcuInfo.quitOnError = 1;
  return true;
}

bool CBatchInterpreter::TimeMode_(WORD code) {
  m_doc.m_mcuInfo.timeOn = code == sc::kTimeOn ? 1 : 0;
  return true;
}

bool CBatchInterpreter::DeviceCheckMode_(WORD code) {
  // The flag has the inverse sense of the command pair: 1 means that the check is off, so DEVICE
  // CHECK ON stores 0.
  m_doc.m_mcuInfo.deviceCheckOff = code == sc::kDeviceCheckOff ? 1 : 0;
  return true;
}

bool CBatchInterpreter::DumpWindow_(WORD code) {
  // OFF sets the close request: the Dump Window command closes the
  // window and, until DUMP WINDOW ON clears the request, only closes it.
  m_doc.m_mcuInfo.closeDumpRequest = code == sc::kDumpWindowOff ? 1 : 0;
  // Called after the request has been stored, so that a host reading it here finds the new value.
  // Without a host the flag is still set.
  if (m_host) m_host->OnDumpWindow();
  return true;
}

bool CBatchInterpreter::Quit_() {
  // Returns false although nothing has failed, which stops the run at this line; m_quitRequested
  // is what tells a wanted end from an error. It is set before the host is asked for, so it also
  // holds when there is no host.
  m_quitRequested = true;
  if (m_host) m_host->PostQuit(0);
  return false;
}

// Checks the text alone and sends nothing. The size test comes first because front() and back()
// must not be called on an empty string. The length must also stay below the link's frame size.
bool IsRawFrameForm(const std::string& line) {
  if (line.size() < 2 || line.front() != '(' || line.back() != ')' ||
      line.size() >= CProgrammerLink::kFrameSize)
    return false;
  const std::string inner = line.substr(1, line.size() - 2);
  // Four bytes are the minimum, that is 8 digits between the parentheses. Parity and digits are
  // tested before the fields are read, so that GetHexField below meets nothing but whole
  // hexadecimal pairs.
  if (inner.size() < 8 || inner.size() % 2 != 0 ||
      inner.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return false;
  // The length byte does not count itself: 12 digits are 6 bytes, so the first pair must read 05.
  // The checksum is taken over everything between the parentheses except the last pair, which must
  // equal it.
  return CProgrammerLink::GetHexField(inner, 0, 2) == inner.size() / 2 - 1 &&
         CProgrammerLink::FrameChecksum(inner.substr(0, inner.size() - 2)) ==
             CProgrammerLink::GetHexField(inner, inner.size() - 2, 2);
}

// ---- Flash commands ----

bool CBatchInterpreter::FlashCommand_(WORD code, const std::vector<std::string>& args) {
  int area = 0;
  // The area is parsed before the addresses, although it comes last on the line, because the
  // fallbacks for start and end are the bounds of that area.
  if (!ParseAreaArgument(args[2], area)) return false;
  CommandParams params;
  params.area = area;
  if (!Hex_(args[0], GetAreaStart(area), params.rangeStart) ||
      !Hex_(args[1], GetAreaEnd(area), params.rangeEnd))
    return false;
  switch (code) {
    case sc::kRead:
      params.command = kOpRead;
      return m_doc.Read(params, true);
    case sc::kVerify:
      params.command = kOpVerify;
      return m_doc.Verify(params, true, true);
    case sc::kProgram:
      params.command = kOpProgram;
      return m_doc.Program(params, true, true);
    // Sum read is the one remaining code that the handler table sends here. Another code routed to
    // this handler would silently run as a sum read, so it needs a case of its own.
    default:
      params.command = kOpSumRead;
      return m_doc.SumRead(params, true);
  }
}

bool CBatchInterpreter::ShortCommand_(WORD code, const std::vector<std::string>& args) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  const CMcuDevice device = info.GetDevice(info.selectedDevice);
  const bool reads = code == sc::kShortRead;
  // Read and program are separate abilities of a device, so only the one asked for is tested; a
  // device may accept the first command and refuse the second.
  if (!(reads ? device.shortReadPresent : device.shortProgramPresent)) return SetInvalidCommandError();
  CommandParams params;
  params.command = reads ? kOpShortRead : kOpShortProgram;
  // The fallback for the end is relative to the start just parsed, not to the area: a line with
  // start 1000 and no end gets 0x10FD. This relies on || evaluating its left side first, so the
  // two calls must keep their order. The short commands work on area 0.
  if (!Hex_(args[0], GetAreaStart(0), params.rangeStart) ||
      !Hex_(args[1], params.rangeStart + 0xFD, params.rangeEnd))
    return false;
  return reads ? m_doc.Read(params, true) : m_doc.Program(params, true, true);
}

bool CBatchInterpreter::Blank_(const std::vector<std::string>& args) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  const int d = info.selectedDevice;
  int area = 0;
  if (!ParseAreaArgument(args[2], area)) return false;
  CommandParams params;
  params.area = area;
  if (!Hex_(args[0], GetAreaStart(area), params.rangeStart) ||
      !Hex_(args[1], GetAreaEnd(area), params.rangeEnd))
    return false;
  // The two modes come from BLANK TYPE. A special command is chosen only if its mode is the sole
  // one set, the area is 0 and the device has the command. With both modes set, in another area,
  // or without the ability, the plain kOpBlank remains.
  const bool hiSpeed = info.hiSpeedBlank == 1;
  const bool allBlock = info.allBlockBlank == 1;
  WORD command = kOpBlank;
  if (area == 0 && hiSpeed && !allBlock && info.CanBootBlank(d)) command = kOpBlankHiSpeed;
  if (area == 0 && !hiSpeed && allBlock && info.CanAllBlockBlank(d)) command = kOpBlankAllBlock;
  params.command = command;
  // The low byte of the chosen command travels separately as the type, so it must be taken after
  // the choice above.
  const BYTE type = static_cast<BYTE>(command & 0xFF);
  // All-block mode overrides the range on the line with the whole area, and it does so even where
  // the command has stayed kOpBlank for lack of the device's ability. The arguments were parsed
  // all the same, so a malformed one still fails the line. Area 0 goes block by block through
  // BlankAllBlocks; other areas fall through to the ordinary blank check with the widened range.
  if (!hiSpeed && allBlock) {
    params.rangeStart = GetAreaStart(area);
    params.rangeEnd = GetAreaEnd(area);
    if (area == 0)
      return m_doc.BlankAllBlocks(params, params.rangeStart, params.rangeEnd, true, true, type);
  }
  return m_doc.Blank(params, true, true, type);
}

bool CBatchInterpreter::DeviceMacro_(const std::vector<std::string>& args) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  int area = 0;
  if (!ParseAreaArgument(args[3], area)) return false;
  CommandParams params;
  params.command = kOpDeviceMacro;
  params.area = area;
  if (!Hex_(args[0], GetAreaStart(area), params.rangeStart) ||
      !Hex_(args[1], GetAreaEnd(area), params.rangeEnd))
    return false;
  // The third argument selects the steps and is not validated: text unknown to MacroSteps runs the
  // default set without erase.
  params.options = MacroSteps(args[2], info.CanErase(info.selectedDevice));
  return m_doc.DeviceMacro(params, true);
}

// ---- Other device commands ----

bool CBatchInterpreter::Erase_(const std::vector<std::string>& args) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  int area = 0;
  if (!ParseAreaArgument(args[1], area)) return false;
  std::string name = args[0];
  // Short names are expanded to the full names that the device's block list uses, because the
  // comparison below needs the whole name. Text that is none of the three stays as written and may
  // still be a block name or an address.
  if (platform::EqualsNoCase(name, "All")) name = "All Erase";
  else if (platform::EqualsNoCase(name, "OSD")) name = "All Erase(OSD)";
  else if (platform::EqualsNoCase(name, "NORMAL")) name = "All Erase(NORMAL)";

  // The argument as an address (a trailing "H" allowed), for the blocks
  // named by their range.
  DWORD address = 0;
  // Parsed after the expansion. When the text is no hexadecimal number, isAddress is false and the
  // blocks named by a range cannot match.
  const bool isAddress = ParseScriptHex(name, address);

  std::vector<CEraseBlock> blocks;
  info.GetEraseBlocks(blocks);
  CEraseBlock request;
  bool found = false;
  // An empty argument selects no block at all, so leaving it out does not fall back to erasing
  // everything.
  if (!name.empty()) {
    for (const CEraseBlock& block : blocks) {
      // The same name or start address may occur in more than one area; only blocks of the area on
      // the line are candidates.
      if (block.area != area) continue;
      const std::string& blockName = block.eraseTypeName;
      // A dash marks a block named by its range. Such a block is matched by the number before the
      // dash, compared as a value: 4000 and 4000H both select a block named "4000-7FFF", while
      // 5000, an address inside it, does not. Names without a dash are compared as text, ignoring
      // case.
      const std::size_t dash = blockName.find('-');
      bool match;
      if (dash == std::string::npos) {
        match = platform::EqualsNoCase(blockName, name);
      } else {
        DWORD blockAddress = 0;
        match = isAddress && ParseScriptHex(blockName.substr(0, dash), blockAddress) &&
                blockAddress == address;
      }
      // The first match in the order of the device's list wins.
      if (match) {
        request = block;
        found = true;
        break;
      }
    }
  }
  // No match does not end the handler: a fresh request with the area and the name NONE is still
  // handed to Erase, with the status set beforehand. The result of the line is then what Erase
  // returns.
  if (!found) {
    request = CEraseBlock();
    request.area = area;
    request.eraseTypeName = "NONE";
    m_doc.m_link.m_status = kStatusAddressNotCorrect;
  }
  return m_doc.Erase(request, true);
}

bool CBatchInterpreter::BlockSet_(const std::vector<std::string>& args, bool bpSet) {
  int area = 0;
  if (!ParseAreaArgument(args[2], area)) return false;
  DWORD address = 0;
  if (!Hex_(args[0], GetAreaStart(area), address)) return false;
  // The second argument is a mode and not a number: 1 when IsWordMode accepts it, 0 for other
  // text. BLOCK SET and BP SET share this parsing and differ only in the operation called.
  const int write = IsWordMode(args[1]) ? 1 : 0;
  return bpSet ? m_doc.BpSet(address, write, area) : m_doc.BlockSet(address, write, area);
}

bool CBatchInterpreter::BootRead_(const std::vector<std::string>& args) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  if (!info.CanBootRead(info.selectedDevice)) return SetInvalidCommandError();
  DWORD first = 0;
  DWORD last = 0;
  // The boot read has no area argument; its fallbacks are the bounds of area 1, whereas the flash
  // commands take theirs from the area on the line.
  if (!Hex_(args[0], GetAreaStart(1), first) || !Hex_(args[1], GetAreaEnd(1), last)) return false;
  return m_doc.BootRead(first, last, true);
}

bool CBatchInterpreter::BootDownload_(const std::vector<std::string>& args) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  const int d = info.selectedDevice;
  // Without a name or an address on the line, the values stored for the selected device are used,
  // each independently of the other. A name from the line is passed on as written, without
  // CompletePath_.
  const std::string file = args[0].empty() ? info.GetBootDownloadFile(d) : args[0];
  DWORD address = 0;
  if (!Hex_(args[1], info.GetBootDownloadAddress(d), address)) return false;
  return m_doc.BootDownload(file, address, true);
}

bool CBatchInterpreter::DeviceMemset_(const std::vector<std::string>& args) {
  int area = 0;
  DWORD address = 0;
  DWORD data = 0;
  // The fallback address is 0 whatever the area is, not the area's start as in the range commands,
  // and the fallback data is 0xFFFF.
  if (!ParseAreaArgument(args[2], area) || !Hex_(args[0], 0, address) || !Hex_(args[1], 0xFFFF, data))
    return false;
  return m_doc.CustomProgram(address, data, area, true);
}

bool CBatchInterpreter::DeviceMemread_(const std::vector<std::string>& args) {
  int area = 0;
  DWORD address = 0;
  if (!ParseAreaArgument(args[1], area) || !Hex_(args[0], 0, address)) return false;
  return m_doc.CustomRead(address, area, true);
}

bool CBatchInterpreter::CrcSumRead_(const std::vector<std::string>& args) {
  DWORD start = 0;
  DWORD end = 0;
  if (!Hex_(args[0], GetAreaStart(0), start) || !Hex_(args[1], GetAreaEnd(0), end)) return false;
  return m_doc.CrcSumRead(start, end, true);
}

bool CBatchInterpreter::DeviceEntry_(const std::vector<std::string>& args, DWORD mode) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  DWORD address = 0;
  DWORD algorithm = 0;
  // The table supplies the mode: 0 for ENTRY ON and 1 for ENTRY OFF. The algorithm falls back to
  // the device's own. info.deviceEntryOn is not touched here; that state belongs to DeviceEntryOn_
  // and DeviceEntryOff_.
  if (!Hex_(args[0], 0, address) ||
      !Hex_(args[1], info.GetEntryAlgorithm1(info.selectedDevice), algorithm))
    return false;
  return m_doc.DeviceEntry(address, algorithm, mode, true);
}

bool CBatchInterpreter::InitVolt_(const std::vector<std::string>& args) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  const int d = info.selectedDevice;
  DWORD vdd = 0;
  DWORD vpp = 0;
  // The voltages are read as decimal numbers, unlike the addresses. Each falls back to the
  // device's present output setting, so a line can change one and leave the other as it is.
  if (!Decimal_(args[0], static_cast<DWORD>(info.GetVddOutput(d)), vdd) ||
      !Decimal_(args[1], static_cast<DWORD>(info.GetVppOutput(d)), vpp))
    return false;
  return m_doc.SetOutputVoltage(static_cast<int>(vdd), static_cast<int>(vpp), true);
}

bool CBatchInterpreter::InitPnc_(const std::vector<std::string>& args) {
  const std::string& text = args[0];
  DWORD word = 0;
  // Each of the six characters owns two bits, one in each byte of the word: character i maps to
  // bits 13 - i and 5 - i. H sets both, L the upper one, and * neither. "H*L***" gives 0x2020 +
  // (0x2000 >> 2) = 0x2820. No two characters share a bit, so adding works like OR.
  if (text.size() == 6) {
    for (std::size_t i = 0; i < 6; ++i) {
      const char c = text[i];
      DWORD bits;
      if (c == '*') bits = 0;
      else if (c == 'H' || c == 'h') bits = 0x2000 | 0x20;
      else if (c == 'L' || c == 'l') bits = 0x2000;
      else {
        // One bad character discards the bits gathered so far. The word is then 0, the same as for
        // text of another length, and the command still goes out with it.
        word = 0;
        break;
      }
      word += bits >> i;
    }
  }
  return m_doc.SetPncOutput(word, true);
}

bool CBatchInterpreter::DeviceEntryOn_() {
  CMcuInfo& info = m_doc.m_mcuInfo;
  const int d = info.selectedDevice;
  if (!info.CanDeviceEntry(d)) return SetInvalidCommandError();
  // The flag mirrors the entry state of the device, so a second ON without an OFF between them is
  // an error and reaches no operation.
  if (info.deviceEntryOn == 1) {
    SetScriptError_(kScriptEntryCompleted, "on");
    return false;
  }
  // Fetched once and used for both the entry and the collation, so that the two work with the same
  // ID.
  const std::string idCode = info.GetIdCode();
  if (!m_doc.DeviceEntryOn(info.HasIdCode(d) ? 1 : 0, info.GetIdCodeAddress(d), idCode,
                           info.HasGenericBootDevice(d) ? 1 : 0, true))
    return false;
  // Set as soon as the entry has succeeded and before the ID check, because from here on the
  // device has to be taken out of entry again, whatever the check says.
  info.deviceEntryOn = 1;
  // The collation needs both a device that supports it and the user's setting. Its own logging is
  // switched off, and the result is written by the OutputLogMessage call below.
  if (info.HasIdAutoCheck(d) && info.idAutoCheck) {
    const bool collated = m_doc.CollateId(info.GetIdCodeAddress(d), idCode, false);
    // The log of the collation clears the status word: taken first.
    const DWORD status = m_doc.m_link.m_status;
    const std::string error = theLogMessage.error;
    m_doc.OutputLogMessage(true);
    // The flag drops to 0 only if ending the entry works; otherwise it stays 1 and the script can
    // still issue the OFF command.
    if (!collated) {
      // The device refused its ID: the line fails with the collation's
      // status and text, after the entry has been ended.
      if (m_doc.DeviceEntryOff(true)) info.deviceEntryOn = 0;
      // Ending the entry runs an operation with its own status and message, so the saved ones are
      // put back last; set earlier, they could be overwritten.
      m_doc.m_link.m_status = status;
      theLogMessage.error = error;
      return false;
    }
  }
  return true;
}

bool CBatchInterpreter::DeviceEntryOff_() {
  CMcuInfo& info = m_doc.m_mcuInfo;
  if (!info.CanDeviceEntry(info.selectedDevice)) return SetInvalidCommandError();
  // OFF without a preceding successful ON is an error, the counterpart of the test in
  // DeviceEntryOn_.
  if (info.deviceEntryOn != 1) {
    SetScriptError_(kScriptEntryCompleted, "off");
    return false;
  }
  if (!m_doc.DeviceEntryOff(true)) return false;
  // Cleared only after the device has left entry, so a failed OFF can be repeated.
  info.deviceEntryOn = 0;
  return true;
}

// Returns false without exception, so that a handler can log its reason and fail in a single
// return statement.
bool CBatchInterpreter::LogFailure_(const std::string& text) {
  m_doc.OutputLog(text, false);
  theLogMessage.error = text;  // the reason of the run's error, in the log already
  return false;
}

bool CBatchInterpreter::LogRefusal_() {
  // The status is kScriptRefused while the text is that of kScriptInvalidCommand: the log reads
  // like an invalid command, but the status tells the two cases apart.
  m_doc.m_link.m_status = kScriptRefused;
  std::string text;
  GetErrorMessageFormat(text, kScriptInvalidCommand);
  return LogFailure_(text);
}

bool CBatchInterpreter::PinContact_() {
  // The ability is a property of the connected programmer data, not of the selected device, and
  // its absence is logged at once through LogRefusal_.
  if (m_doc.m_mcuInfo.hasPinContact) return m_doc.CheckPinContact(true);
  return LogRefusal_();
}

bool CBatchInterpreter::Versions_() {
  bool ok;
  {
    // The inner block ends the cursor scope as soon as the versions are read, before the log is
    // written. `ok` is declared outside so that it survives the block.
    WaitCursorScope cursor(m_doc.Ui().waitCursor);
    ok = m_doc.m_link.ReadVersions();
  }
  // Logged in both cases; the message covers a failed read as well as the versions.
  m_doc.OutputLogMessage(true);
  return ok;
}

bool CBatchInterpreter::Debug_(WORD code, const std::vector<std::string>& args) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  const int d = info.selectedDevice;
  const CMcuDevice device = info.GetDevice(d);
  switch (code) {
    case sc::kDebugErase: {
      DebugEraseParams params;
      DWORD algorithm = 0;
      if (!Hex_(args[0], GetAreaStart(0), params.address) ||
          !Hex_(args[2], info.GetEraseNormalAllAlgorithm(d), algorithm))
        return false;
      // Only the word BLOCK, in any case, selects type 1. Other text, an empty one included, gives
      // 0.
      params.eraseType = platform::EqualsNoCase(args[1], "BLOCK") ? 1 : 0;
      params.algorithm = static_cast<BYTE>(algorithm);
      return m_doc.DebugErase(params, true);
    }
    case sc::kDebugBlock:
    case sc::kDebugBp: {
      DebugBitSetParams params;
      DWORD algorithm = 0;
      // The commands share their arguments, but each has its own algorithm on the device, which is
      // used when the line names none.
      const DWORD fallback = code == sc::kDebugBlock ? info.GetBlockSetNormalAlgorithm(d)
                                                     : info.GetBpSetNormalAlgorithm(d);
      if (!Hex_(args[0], GetAreaStart(0), params.address) || !Hex_(args[2], fallback, algorithm))
        return false;
      params.mode = IsWordMode(args[1]) ? 1 : 0;
      params.algorithm = static_cast<BYTE>(algorithm);
      return code == sc::kDebugBlock ? m_doc.DebugBlockSet(params, true)
                                     : m_doc.DebugBpSet(params, true);
    }
    // Serves the four remaining debug codes of the handler table: read, blank, verify and program.
    // They share one argument layout, with program taken as the last one.
    default: {
      DebugCommandParams params;
      DWORD offset = 0;
      DWORD algorithm = 0;
      // Blank and verify fall back to the read algorithm just as read does; program alone has a
      // different one.
      const DWORD fallback = code == sc::kDebugProgram ? info.GetProgramNormalAlgorithm(d)
                                                       : info.GetReadNormalAlgorithm(d);
      if (!Hex_(args[0], GetAreaStart(0), params.start) || !Hex_(args[1], GetAreaEnd(0), params.end) ||
          !Hex_(args[2], 0, offset) || !Hex_(args[3], fallback, algorithm))
        return false;
      // The third argument is an offset from the device's map RAM address and not an absolute one:
      // with a base of 0x8000, an argument of 100 gives 0x8100, and leaving it out gives the base
      // itself.
      params.ramAddress = offset + info.GetMapRamAddress(d);
      params.algorithm = static_cast<BYTE>(algorithm);
      (void)device;
      if (code == sc::kDebugRead) return m_doc.DebugRead(params, true);
      if (code == sc::kDebugBlank) return m_doc.DebugBlank(params, true);
      if (code == sc::kDebugVerify) return m_doc.DebugVerify(params, true);
      return m_doc.DebugProgram(params, true);
    }
  }
}

// ---- Programmer-RAM commands ----

bool CBatchInterpreter::RamCommand_(WORD code, const std::vector<std::string>& args) {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  const int d = info.selectedDevice;
  const bool bigEndian = info.GetEndianMode(d) == 1;
  // Handled before the range is parsed, because RAM clear takes nothing from the line. Whether a
  // map file exists for the device decides between clearing its range and clearing the RAM.
  if (code == sc::kRamClear)
    return info.HasMapFile(d) ? m_doc.RamClearRange(true) : m_doc.RamClear(true);
  DWORD start = 0;
  DWORD end = 0;
  // The fallbacks give the smallest useful range, 0 to 1, so a forgotten argument does not touch
  // the whole RAM.
  if (!Hex_(args[0], 0, start) || !Hex_(args[1], 1, end)) return false;
  switch (code) {
    case sc::kCheckSum:
      // The plain checksum passes a constant for the data and 0 or 1 for the width. The CRC
      // command below uses the same operation, with type 4 and the data from the line.
      return m_doc.RamChecksum(start, end, 0xFFFF, IsWordMode(args[2]) ? 1 : 0, true);
    case sc::kCsCrc: {
      DWORD data = 0;
      if (!Hex_(args[2], 0, data)) return false;
      return m_doc.RamChecksum(start, end, data, 4, true);
    }
    case sc::kFill:
    case sc::kFind: {
      const bool fill = code == sc::kFill;
      const bool word = IsWordMode(args[3]);
      DWORD data = 0;
      // FILL adapts its fallback to the width, 0xFFFF for words and 0xFF for bytes; FIND falls
      // back to 0xFF in both.
      if (!Hex_(args[2], fill ? (word ? 0xFFFF : 0xFF) : 0xFF, data)) return false;
      // Words for a big-endian device are swapped before they go to the programmer: 1234 on the
      // line is passed as 0x3412. Single bytes need no swap. It must follow the parsing, since it
      // also applies to the fallback.
      if (word && bigEndian) data = SwapBytes(data);
      const BYTE type = word ? 1 : 0;
      return fill ? m_doc.RamFill(type, start, end, data, true)
                  : m_doc.RamFind(type, start, end, data, true);
    }
    case sc::kCopy:
    case sc::kMove: {
      DWORD destination = 0;
      // The fallback destination, 2, lies directly behind the fallback range of 0 to 1.
      if (!Hex_(args[2], 2, destination)) return false;
      return code == sc::kCopy ? m_doc.RamCopy(start, end, destination, true)
                               : m_doc.RamMove(start, end, destination, true);
    }
    default:  // EXCHANGE
      return m_doc.RamExchange(start, end, true);
  }
}

bool CBatchInterpreter::WalkAddress_(const std::string& text, DWORD unit, DWORD& address) {
  // "+" and "-" step from the address passed in; other text is parsed with that address as its
  // fallback, so an empty argument stays where it was. The arithmetic is unsigned: "-" at 0 wraps
  // to 0xFFFFFFFF.
  if (text == "+") {
    address += unit;
    return true;
  }
  if (text == "-") {
    address -= unit;
    return true;
  }
  return Hex_(text, address, address);
}

bool CBatchInterpreter::MemoryWrite_(const std::vector<std::string>& args) {
  // A nonzero cell width of the device overrides the width on the line, which is then ignored. The
  // step is 2 only for word mode without such a width; with fixed cells an address counts cells
  // and the step is 1. From 0x100, "+" thus leads to 0x102 in word mode and to 0x101 otherwise.
  const int bits = CellBits_();
  const std::string width = bits ? std::to_string(bits) : args[2];
  const DWORD unit = !bits && IsWordMode(width) ? 2 : 1;
  // A working copy: the remembered address changes only after the arguments have been accepted, so
  // a refused line does not move the position of the next "+".
  DWORD address = m_memoryWriteAddress;
  DWORD data = 0;
  if (!WalkAddress_(args[0], unit, address) || !Hex_(args[1], 0, data)) return false;
  const DWORD mask = GetDataMask(width);
  // With a mask of 0xFF, data of 0x1FF leaves 0x100 outside it and is refused rather than cut to
  // 0xFF.
  if ((data & ~mask) != 0) {
    // Wider than its width: nothing is written.
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  // Stored before the write, so the position advances even when the operation itself fails.
  m_memoryWriteAddress = address;
  return m_doc.MemoryWrite(address, data, mask, true);
}

bool CBatchInterpreter::MemoryRead_(const std::vector<std::string>& args) {
  const int bits = CellBits_();
  const std::string width = bits ? std::to_string(bits) : args[1];
  const DWORD unit = !bits && IsWordMode(width) ? 2 : 1;
  // Reading keeps a position of its own, so "+" in a read continues from the last read and not
  // from the last write.
  DWORD address = m_memoryReadAddress;
  if (!WalkAddress_(args[0], unit, address)) return false;
  m_memoryReadAddress = address;
  // The operation delivers the value here too, but a script line has no use for it: what the user
  // sees is the logged result.
  std::string value;
  return m_doc.MemoryRead(address, GetDataMask(width), value, true);
}

bool CBatchInterpreter::Init_(const std::vector<std::string>& args) {
  // An omitted name is passed on empty rather than completed to a path, so LoadEnvironmentFile can
  // tell it from a named file.
  return m_doc.LoadEnvironmentFile(args[0].empty() ? std::string() : CompletePath_(args[0]));
}

// ---- Script, log and window commands ----

bool CBatchInterpreter::Logon_(const std::vector<std::string>& args, bool stamp) {
  // The file is opened before the stamp is written, so that the stamp lands in the new log. When
  // opening fails, no stamp is written.
  if (!m_doc.StartLogFile(false, args[0])) return LogFailure_("Failed in setting of log file.\n");
  if (stamp) m_doc.OutputLog(TimeStamp(" [Logon %04d/%02d/%02d %02d:%02d:%02d]"), true);
  return true;
}

bool CBatchInterpreter::Logoff_(bool stamp) {
  // The reverse order of Logon_: the stamp has to be written while the log file is still open.
  if (stamp) m_doc.OutputLog(TimeStamp(" [Logoff %04d/%02d/%02d %02d:%02d:%02d]"), true);
  if (!m_doc.StopLogFile()) return LogFailure_("Log file is not opened.\n");
  return true;
}

bool CBatchInterpreter::Pause_() {
  m_doc.OutputLog(" Push Enter key!\n", false);
  // Without a host nobody can press a key, so the pause counts as Enter and the run goes on.
  const int key = m_host ? m_host->WaitForKey() : kKeyEnter;
  // Escape only raises the abort flag. The handler still returns true, so the line does not count
  // as failed, and the run has to check the flag to stop.
  if (key == kKeyEscape) m_abort = 1;
  return true;
}

bool CBatchInterpreter::Goto_(const std::vector<std::string>& args) {
  if (args[0].empty()) {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  // Only records the label; the jump is made later by the run, and the label's existence is not
  // checked here.
  m_gotoLabel = args[0];
  return true;
}

bool CBatchInterpreter::SetTimeout_(const std::vector<std::string>& args) {
  std::uint32_t seconds = 0;
  // Seconds on the line, milliseconds in the member: 30 is stored as 30000. Text that is not a
  // decimal number from 1 to 300 leaves the previous timeout in force, and the line still
  // succeeds.
  if (platform::ParseDec32Strict(args[0], seconds) && seconds >= 1 && seconds <= 300)
    m_rawReplyTimeout = static_cast<int>(seconds * 1000);
  return true;
}

// A raw frame goes out only in the form of the link's frames: "(" LL CC P0
// ... SS ")" in hexadecimal pairs, LL the number of bytes after it, SS the
// checksum; its reply is checked like every reply.
bool CBatchInterpreter::RawFrame_(const std::string& line) {
  CProgrammerLink& link = m_doc.m_link;
  const std::string frame = line.substr(0, std::min(line.size(), kRawFrameBuffer - 1));
  // The check looks at the whole line, not at the shortened copy, so an overlong line is not made
  // valid by the cut. A refused line never reaches the link; its copy is logged after ">" together
  // with the error.
  if (!IsRawFrameForm(line)) {
    link.m_status = kStatusEndBelowStart;
    theLogMessage.FormatError(link.m_status);
    m_doc.OutputLog(">" + frame, true);
    m_doc.OutputLogMessage(true);
    return false;
  }
  // Four digits from position 3: position 0 is the parenthesis and 1 to 2 are the length, so these
  // are CC and P0. The value must be in place before the exchange, since the reply is checked
  // against it.
  link.m_expectedEcho = CProgrammerLink::GetHexField(frame, 3, 4);
  // Applies the timeout of SET TIMEOUT to this exchange, before the frame goes out.
  link.SetTimeouts(0, 0, static_cast<DWORD>(m_rawReplyTimeout), 0, 0);
  bool ok = link.SendFrame(frame, frame.size());
  // The log shows the reply if there was one, even one that failed its check, and otherwise the
  // frame that was sent.
  std::string shown = frame;
  if (ok) {
    std::string reply;
    ok = link.ReceiveReply(reply, true);
    if (!reply.empty()) shown = reply;
  }
  m_doc.OutputLog(">" + shown, true);
  if (!ok) {
    theLogMessage.FormatError(link.m_status);
    m_doc.OutputLogMessage(true);
  }
  return ok;
}

bool CBatchInterpreter::BlankType_(const std::string& text) {
  CMcuInfo& info = m_doc.m_mcuInfo;
  const int d = info.selectedDevice;
  const bool normalCmd = info.CanReadBlankVerify(d);
  const bool hiCmd = info.CanBootBlank(d);
  const bool allCmd = info.CanAllBlockBlank(d);
  // Names the mode from the current flags. Both set reads as normal, in line with Blank_, which
  // then uses the plain command. It captures `info` by reference, so the call at the end of the
  // handler reports the values just stored.
  const auto typeText = [&info]() -> const char* {
    if (info.hiSpeedBlank && !info.allBlockBlank) return "Hi-Speed blank check";
    if (info.allBlockBlank && !info.hiSpeedBlank) return "All block blank check";
    return "Normal blank check";
  };
  // A command without an argument is a query: it logs which types the device supports and which
  // one is active, and changes nothing.
  if (text.empty()) {
    std::string format;
    GetLogHeaderFormat(format, sc::kBlankTypeReference);
    m_doc.OutputLog(platform::Format(format, {EnableText(normalCmd), EnableText(hiCmd),
                                              EnableText(allCmd), typeText()}),
                    false);
    return true;
  }
  // At most one of the two becomes 1, so this command cannot leave both modes set; NORMAL is both
  // at 0. They are locals so that a refused type leaves the old choice intact.
  int hi = 0;
  int all = 0;
  if (platform::EqualsNoCase(text, "HI-SPEED") || platform::EqualsNoCase(text, "HI")) {
    if (!hiCmd) return SetInvalidCommandError();
    hi = 1;
  } else if (platform::EqualsNoCase(text, "All Block") || platform::EqualsNoCase(text, "All")) {
    if (!allCmd) return SetInvalidCommandError();
    all = 1;
  } else if (platform::EqualsNoCase(text, "NORMAL")) {
    if (!normalCmd) return SetInvalidCommandError();
  } else {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  // Blank_ reads the flags in the MCU data, while the settings keep them for later sessions. The
  // save calls below receive only the unit and device names, not the values, so the new values
  // must be stored before them.
  info.hiSpeedBlank = hi;
  info.allBlockBlank = all;
  CurrentSettings.highSpeedBlankCheck = hi;
  CurrentSettings.allBlockBlankCheck = all;
  const std::string deviceName = info.GetDeviceName(d);
  SaveHiSpeedBlankSettings(info.GetMcuUnitName(), deviceName);
  SaveAllBlockBlankSettings(info.GetMcuUnitName(), deviceName);
  std::string format;
  GetLogHeaderFormat(format, sc::kBlankType);
  m_doc.OutputLog(platform::Format(format, {typeText()}), false);
  return true;
}

bool CBatchInterpreter::VerifyType_(const std::string& text) {
  CMcuInfo& info = m_doc.m_mcuInfo;
  const int d = info.selectedDevice;
  const bool normalCmd = info.CanReadBlankVerify(d);
  const bool hiCmd = info.CanHiSpeedVerify(d);
  // As with the blank type, an empty argument only reports the supported types and the active one.
  if (text.empty()) {
    std::string format;
    GetLogHeaderFormat(format, sc::kVerifyTypeReference);
    m_doc.OutputLog(
        platform::Format(format, {EnableText(normalCmd), EnableText(hiCmd),
                                  info.hiSpeedVerify ? "Hi-Speed Verify check"
                                                     : "Normal verify check"}),
        false);
    return true;
  }
  // Collected in a local first: a type that the device lacks, or that is unknown, returns before
  // anything is changed.
  int hi = 0;
  if (platform::EqualsNoCase(text, "HI-SPEED") || platform::EqualsNoCase(text, "HI")) {
    if (!hiCmd) return SetInvalidCommandError();
    hi = 1;
  } else if (platform::EqualsNoCase(text, "NORMAL")) {
    if (!normalCmd) return SetInvalidCommandError();
  } else {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  // The same order as in BlankType_: the values are stored first, then saved under the names of
  // the unit and the device.
  info.hiSpeedVerify = hi;
  CurrentSettings.highSpeedVerifyCheck = hi;
  SaveHiSpeedVerifySettings(info.GetMcuUnitName(), info.GetDeviceName(d));
  std::string format;
  GetLogHeaderFormat(format, sc::kVerifyType);
  m_doc.OutputLog(
      platform::Format(format, {hi ? "Hi-Speed verify check" : "Normal verify check"}), false);
  return true;
}

bool CBatchInterpreter::SumVerify_(const std::vector<std::string>& args) {
  CMcuInfo& info = m_doc.m_mcuInfo;
  // One sum to compare: the device has one memory area, or the flash
  // commands log one line per block (the checksums are not compounded).
  if (info.memAreas.size() < 2 || info.checksumCompound == 0) {
    DWORD sum = 0;
    // Parsed before anything is stored, so a malformed argument leaves an earlier expected sum,
    // and its pending flag, as they were. The handler compares nothing itself; it records the
    // value and marks it as waiting for a later comparison.
    if (!Hex_(args[0], 0, sum)) return false;
    info.sumVerifyValue = static_cast<int>(sum);
    info.sumVerifyPending = 1;
    return true;
  }
  // Reached with two or more areas whose checksums are compounded, where a single expected value
  // does not fit.
  return LogRefusal_();
}

// ---- Data transfer ----

bool CBatchInterpreter::Dump_(const std::vector<std::string>& args) {
  // The last range is the fallback, so DUMP without arguments repeats it. The members are updated
  // only after both arguments have been accepted; a bad end address does not leave a new start
  // behind.
  DWORD start = m_dumpStart;
  DWORD end = m_dumpEnd;
  if (!Hex_(args[0], start, start) || !Hex_(args[1], end, end)) return false;
  m_dumpStart = start;
  m_dumpEnd = end;
  const CMcuInfo& info = m_doc.m_mcuInfo;
  const int bits = CellBits_();
  // With a fixed cell width the device's dump mode decides the layout and the third argument is
  // ignored. Otherwise that argument chooses between word (1) and byte (0).
  const BYTE layout = bits ? info.GetDumpMode(info.selectedDevice) : (IsWordMode(args[2]) ? 1 : 0);
  return m_doc.Dump(start, end, layout, true);
}

bool CBatchInterpreter::Download_(const std::vector<std::string>& args) {
  // The name is completed to a path first, as in Upload_, so both commands resolve the same name
  // to the same file.
  return m_doc.Download(CompletePath_(args[0]), true);
}

bool CBatchInterpreter::Upload_(const std::vector<std::string>& args) {
  DWORD start = 0;
  DWORD end = 0;
  if (!Hex_(args[1], 0, start) || !Hex_(args[2], 1, end)) return false;
  // The letter I, in either case, selects format 0. Other text, and a missing argument, gives
  // format 1.
  const int format = platform::EqualsNoCase(args[3], "I") ? 0 : 1;
  return m_doc.Upload(CompletePath_(args[0]), start, end, format, true);
}
