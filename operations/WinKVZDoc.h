#pragma once
// The single document of the application. It owns the device information
// and the programmer link, holds the port-open state, writes every line of
// log text and the log file, and is the one place through which every
// device operation and programmer-RAM command passes. It is the host
// (ILinkHost) of its link, and the result texts it and its link build read
// its device information.
//
// The user interface reaches the document through the application object
// and hands it its parts (DocumentUi); without them the document runs
// headless: no window, no box, no dialog.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "link/CommandParams.h"
#include "link/LinkHost.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "operations/DeviceOperations.h"
#include "operations/DocumentUi.h"
#include "platform/SerialLine.h"
#include "platform/TextFile.h"
#include "platform/Types.h"
#include "settings/CurrentSettings.h"

// The message of the initial setting's question after a failed unit read.
inline constexpr char kCommunicationRetryQuestion[] =
    "Communication error occurred. Do you try it again?";

class CWinKVZDoc : public ILinkHost {
 public:
  // A document over the system's serial line; tests may give a line.
  CWinKVZDoc();
  explicit CWinKVZDoc(std::unique_ptr<platform::ISerialLine> line);
  // Does not close the port (the application does that first); closes an
  // open log file.
  ~CWinKVZDoc() override;
  CWinKVZDoc(const CWinKVZDoc&) = delete;
  CWinKVZDoc& operator=(const CWinKVZDoc&) = delete;

  // The user interface's parts (any may be null).
  void SetUi(const DocumentUi& ui) { m_ui = ui; }
  const DocumentUi& Ui() const { return m_ui; }

  [[nodiscard]] bool OnNewDocument() { return true; }

  // ---- Port ----

  // RS-232C: opens COM<"Com Port">, 9600 baud 8N2, reply time-out
  // 7000 ms, DTR raised; any failure closes the port again. USB: nothing
  // to open (the link opens the programmer for each exchange).
  [[nodiscard]] bool OpenPort(InterfaceType interfaceType);
  void ClosePort();
  // The port number (0 when none is open) and the line settings; FALSE with
  // zeros when no port is open. Every pointer may be null.
  [[nodiscard]] bool GetCommState(DWORD* port, DWORD* baudRate, BYTE* byteSize, BYTE* parity,
                                  BYTE* stopBits);
  [[nodiscard]] bool IsPortOpen() const { return m_bPortOpen; }
  // Giving up on the programmer: a data phase that may still be open is
  // left first (LeaveDataPhase), then the programmer is set back to
  // 9600 baud (RS-232C, when the line runs at another speed) and the port
  // is closed, so that the next open at 9600 reaches it. The status word
  // stays as it was.
  void HandBackPort();
  // After a RAM write whose exchange broke off inside its data phase the
  // programmer still takes every byte as data: the link's LeaveDataPhase
  // (which every frame on RS-232C runs first), under the wait cursor.
  // Nothing when no data phase may be open.
  void LeaveDataPhase();
  // A failure text of the line, with the reason the port or the USB
  // programmer could not be opened, when there is one, on a line of its own.
  std::string WithPortError(const std::string& message) const;

  // ---- Log ----

  // The one writer of log text: into the open log file, and into the Log
  // window, which is opened first when there is none (the text is dropped
  // from the window when none can be opened; the file still receives it).
  void OutputLog(const std::string& text, bool newline);
  // The composed text of theLogMessage, then the status word becomes 0.
  void OutputLogMessage(bool newline);
  // Opens the log file (created or emptied; CR LF line ends); an open file
  // is closed first; open errors are shown under "Error:". With askUser the
  // user chooses the file and the result is TRUE whatever happens.
  [[nodiscard]] bool StartLogFile(bool askUser, const std::string& path);
  // TRUE when a log file was open and has been closed.
  [[nodiscard]] bool StopLogFile();
  [[nodiscard]] bool IsLogFileOpen() const { return m_logFile.IsOpen(); }
  const std::string& GetLogFilePath() const { return m_logPath; }

  // A message for the user: a box with the error icon when `box`, else the
  // text and a blank line in the log.
  void ShowMessage(const std::string& text, bool box, const std::string& caption) override;

  // FALSE while device entry is on (with the message " Please do device
  // entry off." under "Error:" when `showError`).
  [[nodiscard]] bool CheckDeviceEntryOff(bool showError);

  // The update-all-views call.
  void UpdateAllViews(int hint);

  DWORD GetStatus() const { return m_link.m_status; }

  // ---- Link command wrappers (each logs its result text when `log`) ----

  [[nodiscard]] bool CollateId(DWORD address, const std::string& idCode, bool log);
  [[nodiscard]] bool SetLockType(DWORD lockType);
  [[nodiscard]] bool SetOutputVoltage(int vdd, int vpp, bool log);
  [[nodiscard]] bool ReadTargetVdd(double* volts, bool log);
  [[nodiscard]] bool CheckPinContact(bool log);
  [[nodiscard]] bool ReadMonitorVersion();
  [[nodiscard]] bool ReadSystemVersion();
  [[nodiscard]] bool ReadRamSizeId(BYTE& id);
  [[nodiscard]] bool ReadUnitCode(WORD& code);
  // Sub-command 7E for a serial unit, else 7F.
  [[nodiscard]] bool InitClear();
  // RS-232C only: the programmer's and the port's line speed; TRUE at once
  // over USB.
  [[nodiscard]] bool ChangeBaudRate(DWORD rate);
  [[nodiscard]] bool SetClockTiming(DWORD index, DWORD value);

  [[nodiscard]] bool RamChecksum(DWORD start, DWORD end, DWORD data, BYTE sumType, bool log,
                                 DWORD* sum = nullptr);
  [[nodiscard]] bool RamCopy(DWORD start, DWORD end, DWORD destination, bool log);
  [[nodiscard]] bool RamMove(DWORD start, DWORD end, DWORD destination, bool log);
  // n + 1 cells for n = end - start + 1 (two-plane devices: n words).
  [[nodiscard]] bool ReadRamData(DWORD start, DWORD end, WORD* cells, bool log);
  [[nodiscard]] bool RamClear(bool log);
  // The device's RAM range only (devices with a map file).
  [[nodiscard]] bool RamClearRange(bool log);
  [[nodiscard]] bool RamFind(BYTE type, DWORD start, DWORD end, DWORD data, bool log,
                             DWORD* found = nullptr);
  [[nodiscard]] bool RamFill(BYTE type, DWORD start, DWORD end, DWORD data, bool log);
  [[nodiscard]] bool RamExchange(DWORD start, DWORD end, bool log);
  // mode: 0x1FF 9-bit cell, 0x3FF 10-bit cell, 0xFFFF word, 0xFFFFFFFF
  // double word, any other a byte. `out` receives the value's digits.
  [[nodiscard]] bool MemoryRead(DWORD address, DWORD mode, std::string& out, bool log);
  [[nodiscard]] bool MemoryWrite(DWORD address, DWORD data, DWORD mode, bool log);
  [[nodiscard]] bool WriteMemoryCount(MemoryCountSettings counter, bool log);
  [[nodiscard]] bool FirmwareProgram(bool log, BYTE mode);
  // ID collation with entry (the initial setting's automatic collation);
  // the entry ends again when the collation succeeded. No log.
  [[nodiscard]] bool CollateIdAndEnter(DWORD idAddress, const std::string& idCode);

  // ---- HEX transfer and dump ----
  // Relative paths are taken from the program folder (made current first).
  // Download: the file into programmer RAM at its addresses plus the RAM
  // offset difference of pair 1 (always), with its progress window;
  // HINT_RAM_CHANGED after a success. Upload: start .. end (file
  // addresses; RAM is read at those plus the offset difference in offset
  // mode) into a file, format 0 Intel HEX, 1 Motorola S; no hint. With
  // `log` the result text goes to the log. FALSE with the link's status
  // (kStatusNotExecuted when the user cancelled).
  [[nodiscard]] bool Download(const std::string& path, bool log);
  [[nodiscard]] bool Upload(const std::string& path, DWORD start, DWORD end, int format, bool log);
  // The device dump of start .. end into the log (layout 0 bytes, 1 words,
  // 2 double words, 3 9-bit and 4 10-bit cells) under its Command Cancel
  // window over the main window.
  [[nodiscard]] bool Dump(DWORD start, DWORD end, BYTE layout, bool log);

  // ---- Offsets ----
  // Every pair is (programmer-RAM address, the address that stands for it:
  // the file's and the dump's for a RAM pair, the MCU's for an MCU pair);
  // its difference is the first minus the second (operations/Offsets.h).
  // Only pair 1 of each kind is checked.
  [[nodiscard]] bool CheckOffsets(DWORD ramAddress1, DWORD ramOffset1, DWORD ramAddress2,
                                  DWORD ramOffset2, DWORD mcuAddress1, DWORD mcuOffset1,
                                  DWORD mcuAddress2, DWORD mcuOffset2);
  [[nodiscard]] bool SetOffset(DWORD ramAddress1, DWORD ramOffset1, DWORD ramAddress2,
                               DWORD ramOffset2, DWORD mcuAddress1, DWORD mcuOffset1,
                               DWORD mcuAddress2, DWORD mcuOffset2, int dumpView, bool log);
  void LogOffsetSetting(DWORD code, DWORD ramAddress1, DWORD ramOffset1, DWORD ramAddress2,
                        DWORD ramOffset2, DWORD mcuAddress1, DWORD mcuOffset1,
                        DWORD mcuAddress2, DWORD mcuOffset2, int dumpView);

  // ---- Initial setting ----
  [[nodiscard]] bool InitialSetting(bool interactive);
  [[nodiscard]] bool CheckMcuUnit(bool interactive);
  // Loads "Input Parameter Save" and the selected device's option flags
  // into the settings in force and the device information.
  void LoadDeviceAuxOptions();
  // The firmware update (the firmware update dialog runs it on OK):
  // 115200 baud, RAM clear, the firmware file into RAM, the firmware write.
  // TRUE with status 0 when every step succeeded; otherwise FALSE with the
  // failing step's status, after an "Error:" box.
  [[nodiscard]] bool UpdateFirmware(ITransferProgress* progress);
  // A Motorola S file into programmer RAM at each record address plus
  // `offset`. `progressStep` (may be empty) receives 1, 2, ... as the lines
  // pass. FALSE with 0x400000 when the file cannot be opened, else with the
  // link's status.
  [[nodiscard]] bool DownloadSRecordFile(const std::string& path, DWORD offset,
                                         const std::function<void(int)>& progressStep);

  // ---- Environment setting file ----
  [[nodiscard]] bool LoadEnvironmentFile(const std::string& path);
  void ApplyEnvironmentFileSettings();

  // ---- Command counts ----
  // Counts one end of a counted command, saves the record for the selected
  // device and sends HINT_COUNT_CHANGED.
  void CountCommand(CommandCountIndex kind, int result);
  // The count window's Reset: the counts since the last reset become 0,
  // the totals stay; every record is saved.
  void ResetCommandCounts();

  // ---- Device operations ----
  // Block-wise flash commands, erase, device macro, lock and B.P. bits, boot
  // area, sums and the other device commands. Each returns TRUE on success
  // and leaves the link's status word; with `log` the result text goes to
  // the log (which clears the status word). Areas: 0 NORMAL, 1 BOOT.

  // The pins and voltages of a command for an area, from the selected device.
  void GetCommandParameters(CommandParameters& out, WORD command, int area) const;
  // Access-unit text and algorithm byte of a command from the selected
  // device; codes without a row leave both unchanged.
  void SelectUnitAndAlgorithm(CommandParams& params, WORD command) const;
  // Data sum, defect data, read sums and seconds back to zero.
  static void ClearResultFields(CommandParams& params);

  // The walks over the blocks of params.rangeStart .. rangeEnd. `prepare`
  // FALSE leaves out the common preparation, the final end of entry and
  // the tail (the device macro runs them inside one entry); such a walk
  // given a status word that holds an error sends nothing and reports it.
  [[nodiscard]] bool Read(CommandParams& params, bool log);  // 0x8200, 0xB019
  [[nodiscard]] bool Blank(CommandParams& params, bool prepare, bool log, BYTE blankType);
  // One blank check over start .. end, its block list over start .. end.
  [[nodiscard]] bool BlankAllBlocks(CommandParams& params, DWORD start, DWORD end, bool prepare,
                                    bool log, BYTE blankType);
  // Normal verify, or with "High speed Verify check" on the device's
  // checksum, CRC, complement or all-block checksum verify (NORMAL only).
  [[nodiscard]] bool Verify(CommandParams& params, bool prepare, bool log);
  [[nodiscard]] bool Program(CommandParams& params, bool prepare, bool log);  // 0x83, 0xB01A

  // The script's explicit-algorithm commands: not counted; their log line
  // is always written.
  [[nodiscard]] bool DebugErase(DebugEraseParams& params, bool log = true);
  [[nodiscard]] bool DebugRead(DebugCommandParams& params, bool log = true);
  [[nodiscard]] bool DebugBlank(DebugCommandParams& params, bool log = true);
  [[nodiscard]] bool DebugVerify(DebugCommandParams& params, bool log = true);
  [[nodiscard]] bool DebugProgram(DebugCommandParams& params, bool log = true);
  [[nodiscard]] bool DebugBlockSet(DebugBitSetParams& params, bool log = true);
  [[nodiscard]] bool DebugBpSet(DebugBitSetParams& params, bool log = true);

  // The erase variant of the record's erase type for the selected device.
  [[nodiscard]] bool Erase(const CEraseBlock& request, bool log);

  // Erase, blank check, program and verify (steps in params.options) over
  // one range inside one device entry.
  [[nodiscard]] bool DeviceMacro(CommandParams& params, bool log);
  [[nodiscard]] bool MacroErase(DWORD start, DWORD end, int area, bool prepare, bool log);
  [[nodiscard]] bool MacroSteps(CommandParams& params, bool prepare, bool log);

  // Lock bits of every lock block of the area: read into the list, or lock
  // the blocks whose wanted state is 1. No log.
  [[nodiscard]] bool ReadLockBits(std::vector<CLockBlock>& list, int area);
  [[nodiscard]] bool WriteLockBits(std::vector<CLockBlock>& list, int area);
  // The script's BLOCK SET: the lock block whose text names the address;
  // `write` 1 locks it, 0 reads it.
  [[nodiscard]] bool BlockSet(DWORD blockAddress, int write, int area);
  // Every B.P. bit of the list's records of the area.
  [[nodiscard]] bool BpProtectSet(const std::vector<CProtect4Bit>& list, int area, bool log);
  // The script's BP SET: one B.P. bit read (write 0) or set (write 1).
  [[nodiscard]] bool BpSet(DWORD address, int write, int area);

  [[nodiscard]] bool BootRead(DWORD first, DWORD last, bool log);
  [[nodiscard]] bool CrcSumRead(DWORD start, DWORD end, bool log);
  [[nodiscard]] bool ChecksumRead(bool log);
  // The sum of start .. end read from the device, written as its checksum.
  [[nodiscard]] bool ChecksumProgram(DWORD start, DWORD end, bool log);
  [[nodiscard]] bool SumRead(CommandParams& params, bool log);
  [[nodiscard]] bool CustomProgram(DWORD address, DWORD data, int area, bool log);
  [[nodiscard]] bool CustomRead(DWORD address, int area, bool log);
  [[nodiscard]] bool BootVersion(bool log);
  // `file` is completed with the program folder.
  [[nodiscard]] bool BootDownload(const std::string& file, DWORD ramAddress, bool log);
  [[nodiscard]] bool ReadProtectWrite(bool log);
  // The device's protect bit, or the user's ROM-protect selection; TRUE
  // without sending anything when neither asks for a write.
  [[nodiscard]] bool WriteReadProtect(bool log);
  // The user's Device Entry On and Off. The callers keep the entry-on flag.
  [[nodiscard]] bool DeviceEntryOn(int hasIdCode, DWORD idAddress, const std::string& idCode,
                                   int genericBoot, bool log);
  [[nodiscard]] bool DeviceEntryOff(bool log);
  // The script's ENTRY ON / ENTRY OFF: one 0x80 with the mode (0 on, 1 off).
  [[nodiscard]] bool DeviceEntry(DWORD address, DWORD algorithm, DWORD mode, bool log);
  [[nodiscard]] bool InitClearScript() { return InitClear(); }
  [[nodiscard]] bool SetPncOutput(DWORD outputWord, bool log);
  [[nodiscard]] bool SetTResetHiZ(bool log);
  [[nodiscard]] bool StatusRead(bool log);

  // ---- ILinkHost ----
  CMcuInfo& McuInfo() override { return m_mcuInfo; }
  void BuildBlockList(DWORD start, DWORD end, WORD command, int area,
                      std::vector<BlockCommand>& list) override;
  [[nodiscard]] bool ZeroWriteProgram(CommandParams& params) override {
    return Program(params, false, false);
  }
  [[nodiscard]] bool DownloadAt(const std::string& path, DWORD offset) override;
  void SetLinkStatus(DWORD status) override { m_link.m_status = status; }

  // ---- Members ----
  CMcuInfo m_mcuInfo;                 // device information and the state of the run
  CLogMessage* m_pLogMessage;         // always &theLogMessage
  bool m_bPortOpen = false;
  CProgrammerLink m_link;             // holds the status word of the last command
  bool m_firmwareUpdateTried = false; // the last initial setting ran a firmware update

 private:
  // Text of the status word's error class with its detail.
  static std::string StatusMessage(DWORD status);
  // Replaces theLogMessage with an error text and writes it to the log.
  void ReportError(const std::string& text);
  void ShowBox(const std::string& text, const std::string& caption, MessageIcon icon);
  [[nodiscard]] bool LoadEnvironmentFile_(platform::TextReader& file, const std::string& path);
  [[nodiscard]] bool ReadTwoPlaneCell_(DWORD address, DWORD mode, DWORD& value);
  [[nodiscard]] bool WriteTwoPlaneCell_(DWORD address, DWORD value, DWORD mode);
  [[nodiscard]] bool InitialSettingSteps_(bool interactive, std::string& message);
  void DeviceSetUp_(std::string& message);

  // Device operations.
  enum class WalkKind_ { kRead, kBlank, kVerify, kProgram };
  [[nodiscard]] bool Walk_(CommandParams& params, WalkKind_ kind, bool prepare, bool log,
                           BYTE blankType);
  [[nodiscard]] bool VerifyBlock_(CommandParams& params, const BlockCommand& first,
                                  DWORD mapAddress);
  void FormatWalk_(WalkKind_ kind, CommandParams& params, bool blockForm, DWORD verifyCode);
  [[nodiscard]] bool WalkTail_(CommandParams& params, WORD code, bool result, bool log);
  // The block list; FALSE with the parameter error 0x2001 when it is empty
  // (the range lies outside every memory area of the area).
  [[nodiscard]] bool BlockList_(DWORD start, DWORD end, WORD command, int area,
                                std::vector<BlockCommand>& list);
  // An end of entry whose result is ignored: it is sent, and the status
  // word and the result text stay as the operation left them.
  void EndEntryKeepingReport_(DWORD operation, int area);
  // PrepareDevice of the first block, then PrepareBlockCommand when it
  // succeeded; the result of PrepareDevice.
  [[nodiscard]] bool PrepareFirst_(const BlockCommand& first, DWORD operation);
  // One erase, with a function for each of its variants.
  struct EraseRun_;
  // The first block of a lock-bit walk at the record's address, prepared;
  // FALSE (nothing more to send) when there is none or the preparation failed.
  [[nodiscard]] bool StartLockWalk_(const CLockBlock& record, int area, BlockCommand& first);
  // Power re-entry before a later block of the lock-bit and B.P. walks.
  [[nodiscard]] bool ReEnter_(const BlockCommand& first, WORD code, int area, bool running,
                              bool& blockReady);
  [[nodiscard]] bool KeepsMacroEntry_() const;
  void PlayCompletionSound_(const std::string& wav);
  [[nodiscard]] bool BootDownload_(const std::string& path, DWORD ramAddress);

  DWORD m_operationSum_ = 0;  // the whole sum of the last program or verify walk

  DocumentUi m_ui;
  platform::TextWriter m_logFile;
  std::string m_logPath;
  bool m_logWriteFailed = false;  // the last write to the log file failed (reported)
};
