#pragma once
// The settings store: one named getter and one named setter for every key
// of the profile. The store keeps no values: every call goes to the profile
// file (platform::ProfilePath(), looked up anew at each call), so whatever
// another writer put there is seen at the next read.
//
// Per-device accessors take the section text (the callers form it: the MCU
// unit name alone for the Use Device keys, "unit device" for the others).
// Text getters fill the output text and return it; integer getters return
// the number; every setter returns the result of its last profile write.
#include <string>

#include "device/McuInfo.h"  // CommandCounts
#include "platform/Types.h"
#include "settings/WindowRecords.h"

class CProfileSettings {
 public:
  // The one store of the run. The first call creates it with the word given;
  // later calls return the same store and ignore their argument. After
  // Release the next call creates a new store.
  static CProfileSettings& Instance(const std::string& makerWord);
  static void Release();

  virtual ~CProfileSettings();
  CProfileSettings(const CProfileSettings&) = delete;
  CProfileSettings& operator=(const CProfileSettings&) = delete;

  // Word given to the first Instance call ("Korvan"); the main frame names
  // the control-bar state sections after it.
  const std::string makerWord;
  // The profile file in force when the store was built (informative only:
  // the accessors look the file up at each call).
  const std::string profileFileName;

  // --- Unit section: the MCU unit name ---------------------------------
  std::string& GetDeviceType(std::string& value, const std::string& section) const;
  bool WriteDeviceType(const std::string& section, const std::string& value) const;
  int GetClockTiming(const std::string& section) const;
  bool WriteClockTiming(const std::string& section, int value) const;
  int GetLockType(const std::string& section) const;
  bool WriteLockType(const std::string& section, int value) const;
  int GetMcuClock(const std::string& section) const;
  bool WriteMcuClock(const std::string& section, int value) const;

  // --- Device section: target voltage and clocks -----------------------
  int GetTVddInOutputType(const std::string& section) const;
  bool WriteTVddInOutputType(const std::string& section, int value) const;
  int GetTVddVoltage(const std::string& section) const;
  bool WriteTVddVoltage(const std::string& section, BYTE value) const;
  int GetClockTimingBps(const std::string& section) const;
  bool WriteClockTimingBps(const std::string& section, BYTE value) const;
  int GetClockTimingHL(const std::string& section) const;
  bool WriteClockTimingHL(const std::string& section, int value) const;
  int GetUartBps(const std::string& section) const;
  bool WriteUartBps(const std::string& section, BYTE value) const;

  // --- Device section: generic boot device -----------------------------
  int GetGBDClockMode(const std::string& section) const;
  bool WriteGBDClockMode(const std::string& section, BYTE value) const;
  WORD GetGBDUartBps(const std::string& section) const;  // "%04X"
  bool WriteGBDUartBps(const std::string& section, WORD value) const;
  int GetGBDClockType(const std::string& section) const;
  bool WriteGBDClockType(const std::string& section, int value) const;
  int GetGBDInputClock(const std::string& section) const;  // "%05d"
  bool WriteGBDInputClock(const std::string& section, int value) const;
  BYTE GetGBDMultiplierNumber(const std::string& section) const;  // "%01X"
  bool WriteGBDMultiplierNumber(const std::string& section, BYTE value) const;
  BYTE GetGBDMainMultiplier(const std::string& section) const;
  bool WriteGBDMainMultiplier(const std::string& section, BYTE value) const;
  BYTE GetGBDPeripheralMultiplier(const std::string& section) const;
  bool WriteGBDPeripheralMultiplier(const std::string& section, BYTE value) const;

  // --- Device section: ID collation and ROM protection -----------------
  std::string& GetIDStartAddr(std::string& value, const std::string& section) const;
  bool WriteIDStartAddr(const std::string& section, const std::string& value) const;
  int GetIDInputFormat(const std::string& section) const;
  bool WriteIDInputFormat(const std::string& section, int value) const;
  int GetDefaultIDCode(const std::string& section) const;
  bool WriteDefaultIDCode(const std::string& section, int value) const;
  int GetIDAutoCheck(const std::string& section) const;
  bool WriteIDAutoCheck(const std::string& section, int value) const;
  int GetROMProtectType(const std::string& section) const;
  bool WriteROMProtectType(const std::string& section, int value) const;
  DWORD GetROMProtectStatus(const std::string& section) const;  // "%08X"
  bool WriteROMProtectStatus(const std::string& section, DWORD value) const;

  // --- Device section: RAM and MCU offsets -----------------------------
  std::string& GetRamBaseAddr1(std::string& value, const std::string& section) const;
  bool WriteRamBaseAddr1(const std::string& section, const std::string& value) const;
  std::string& GetRamBaseAddr2(std::string& value, const std::string& section) const;
  bool WriteRamBaseAddr2(const std::string& section, const std::string& value) const;
  std::string& GetRamOffsetAddr1(std::string& value, const std::string& section) const;
  bool WriteRamOffsetAddr1(const std::string& section, const std::string& value) const;
  std::string& GetRamOffsetAddr2(std::string& value, const std::string& section) const;
  bool WriteRamOffsetAddr2(const std::string& section, const std::string& value) const;
  int GetOffsetDumpView(const std::string& section) const;  // key "Offset Dump Vew"
  bool WriteOffsetDumpView(const std::string& section, int value) const;
  std::string& GetMcuBaseAddr1(std::string& value, const std::string& section) const;
  bool WriteMcuBaseAddr1(const std::string& section, const std::string& value) const;
  std::string& GetMcuBaseAddr2(std::string& value, const std::string& section) const;
  bool WriteMcuBaseAddr2(const std::string& section, const std::string& value) const;
  std::string& GetMcuOffsetAddr1(std::string& value, const std::string& section) const;
  bool WriteMcuOffsetAddr1(const std::string& section, const std::string& value) const;
  std::string& GetMcuOffsetAddr2(std::string& value, const std::string& section) const;
  bool WriteMcuOffsetAddr2(const std::string& section, const std::string& value) const;

  // --- Device section: saved command ranges ("%08X-%08X" or "NONE") ---
  // The BOOT read, verify, program, macro and read-command keys hold a tab
  // between "BOOT" and the rest; "BOOT Blank Addr" holds a blank.
  std::string& GetNormalBlankAddr(std::string& value, const std::string& section) const;
  bool WriteNormalBlankAddr(const std::string& section, const std::string& value) const;
  std::string& GetBootBlankAddr(std::string& value, const std::string& section) const;
  bool WriteBootBlankAddr(const std::string& section, const std::string& value) const;
  std::string& GetNormalReadAddr(std::string& value, const std::string& section) const;
  bool WriteNormalReadAddr(const std::string& section, const std::string& value) const;
  std::string& GetBootReadAddr(std::string& value, const std::string& section) const;
  bool WriteBootReadAddr(const std::string& section, const std::string& value) const;
  std::string& GetNormalVerifyAddr(std::string& value, const std::string& section) const;
  bool WriteNormalVerifyAddr(const std::string& section, const std::string& value) const;
  std::string& GetBootVerifyAddr(std::string& value, const std::string& section) const;
  bool WriteBootVerifyAddr(const std::string& section, const std::string& value) const;
  int GetVerifyTResetOutput(const std::string& section) const;
  bool WriteVerifyTResetOutput(const std::string& section, int value) const;
  std::string& GetNormalProgramAddr(std::string& value, const std::string& section) const;
  bool WriteNormalProgramAddr(const std::string& section, const std::string& value) const;
  std::string& GetBootProgramAddr(std::string& value, const std::string& section) const;
  bool WriteBootProgramAddr(const std::string& section, const std::string& value) const;
  int GetProgramTResetOutput(const std::string& section) const;
  bool WriteProgramTResetOutput(const std::string& section, int value) const;
  std::string& GetNormalMacroAddr(std::string& value, const std::string& section) const;
  bool WriteNormalMacroAddr(const std::string& section, const std::string& value) const;
  std::string& GetBootMacroAddr(std::string& value, const std::string& section) const;
  bool WriteBootMacroAddr(const std::string& section, const std::string& value) const;
  int GetMacroTResetOutput(const std::string& section) const;
  bool WriteMacroTResetOutput(const std::string& section, int value) const;
  int GetMacroMemoryCountUse(const std::string& section) const;
  bool WriteMacroMemoryCountUse(const std::string& section, int value) const;
  std::string& GetBootReadComAddr(std::string& value, const std::string& section) const;
  bool WriteBootReadComAddr(const std::string& section, const std::string& value) const;
  std::string& GetChecksumProgramAddr(std::string& value, const std::string& section) const;
  bool WriteChecksumProgramAddr(const std::string& section, const std::string& value) const;

  // --- Device section: memory counter of the device macro -------------
  // The four data texts ("%08X-%02X") pass through unchanged.
  int GetMemoryCountDataLength(const std::string& section) const;
  bool WriteMemoryCountDataLength(const std::string& section, BYTE value) const;
  int GetMemoryCountMethod(const std::string& section) const;
  bool WriteMemoryCountMethod(const std::string& section, BYTE value) const;
  std::string& GetMemoryCountDataD31_24(std::string& value, const std::string& section) const;
  bool WriteMemoryCountDataD31_24(const std::string& section, std::string value) const;
  std::string& GetMemoryCountDataD23_16(std::string& value, const std::string& section) const;
  bool WriteMemoryCountDataD23_16(const std::string& section, std::string value) const;
  std::string& GetMemoryCountDataD15_8(std::string& value, const std::string& section) const;
  bool WriteMemoryCountDataD15_8(const std::string& section, std::string value) const;
  std::string& GetMemoryCountDataD7_0(std::string& value, const std::string& section) const;
  bool WriteMemoryCountDataD7_0(const std::string& section, std::string value) const;

  // --- Device section: command options ---------------------------------
  int GetHighSpeedBlankCheck(const std::string& section) const;
  bool WriteHighSpeedBlankCheck(const std::string& section, int value) const;
  int GetHighSpeedVerifyCheck(const std::string& section) const;
  bool WriteHighSpeedVerifyCheck(const std::string& section, int value) const;
  int GetAllBlockBlankCheck(const std::string& section) const;
  bool WriteAllBlockBlankCheck(const std::string& section, int value) const;
  int GetDwordCheckSum(const std::string& section) const;
  bool WriteDwordCheckSum(const std::string& section, int value) const;
  int GetChecksumCompType(const std::string& section) const;
  bool WriteChecksumCompType(const std::string& section, int value) const;

  // --- Device section: command counters ("%08d", six keys a command) ---
  CommandCounts GetEraseCounts(const std::string& section) const;
  bool WriteEraseCounts(const std::string& section, CommandCounts counts) const;
  CommandCounts GetReadCounts(const std::string& section) const;
  bool WriteReadCounts(const std::string& section, CommandCounts counts) const;
  CommandCounts GetBlankCounts(const std::string& section) const;
  bool WriteBlankCounts(const std::string& section, CommandCounts counts) const;
  CommandCounts GetProgramCounts(const std::string& section) const;
  bool WriteProgramCounts(const std::string& section, CommandCounts counts) const;
  CommandCounts GetVerifyCounts(const std::string& section) const;
  bool WriteVerifyCounts(const std::string& section, CommandCounts counts) const;

  // --- "COM I/F" ---------------------------------------------------------
  std::string& GetIfType(std::string& value) const;
  // TRUE when "I/F Type" is "RS-232C" without regard to case.
  bool GetIfTypeFlag() const;
  // 1 writes "RS-232C", 0 writes "USB"; any other value writes nothing
  // (and gives false).
  bool WriteIfType(int type) const;
  int GetComPort() const;
  bool WriteComPort(int value) const;
  int GetBaudRate() const;
  bool WriteBaudRate(int value) const;

  // --- "Script Setting" -------------------------------------------------
  std::string& GetWorkFolder(std::string& value) const;
  bool WriteWorkFolder(const std::string& value) const;
  int GetErrorProcess() const;
  bool WriteErrorProcess(int value) const;

  // --- "Device Command Aux." -------------------------------------------
  int GetInputParameterSave() const;
  bool WriteInputParameterSave(int value) const;  // writes the lowest bit

  // --- "Sound Setting" ---------------------------------------------------
  std::string& GetAplStartWav(std::string& value) const;
  bool WriteAplStartWav(const std::string& value) const;
  std::string& GetAplEndWav(std::string& value) const;
  bool WriteAplEndWav(const std::string& value) const;
  std::string& GetProgramEndWav(std::string& value) const;
  bool WriteProgramEndWav(const std::string& value) const;
  std::string& GetVerifyEndWav(std::string& value) const;
  bool WriteVerifyEndWav(const std::string& value) const;

  // --- "F/W Prog" (written only) -----------------------------------------
  bool WriteFwFileMTime(int value) const;
  bool WriteSystemFileMTime(int value) const;

  // --- File histories: keys "0" to "4" -----------------------------------
  // TRUE when the entry's text is not empty. The sound history's entry 0
  // always reads "NONE" (TRUE) without looking at the profile.
  bool GetDownloadHistEntry(int index, std::string& value) const;
  bool WriteDownloadHistEntry(int index, const std::string& value) const;
  bool GetUploadHistEntry(int index, std::string& value) const;
  bool WriteUploadHistEntry(int index, const std::string& value) const;
  bool GetSoundFileHistEntry(int index, std::string& value) const;
  bool WriteSoundFileHistEntry(int index, const std::string& value) const;

  // --- "Resume" ----------------------------------------------------------
  // FALSE when the record is null or the key is absent or empty (the record
  // then stays as it was); fields the text holds no number for keep the
  // caller's values.
  bool GetWindowPlacement(std::string key, WindowPlacement* placement) const;
  bool WriteWindowPlacement(std::string key, const WindowPlacement* placement) const;
  bool GetResumeMenuId(std::string& value) const;  // TRUE when not empty
  bool WriteResumeMenuId(const std::string& value) const;
  // "Font" (read only). Always TRUE. A text without a comma, or with fewer
  // than three numbers after the face name, leaves the preset font; a face
  // name is cut to 31 characters.
  bool GetDumpFont(LogFont& font) const;

 private:
  explicit CProfileSettings(const std::string& maker);
};
