#pragma once
// The script interpreter: turns one logical line of the script window into
// a command code and its argument texts, checks the argument count against
// the keyword table and runs the command's handler, which calls the same
// document operation as the command's dialog (every operation gets its log
// argument set, so the log shows the same header, parameters and result).
//
// A failed line leaves the document's status word; the texts of the
// interpreter's own errors (0xC000..0xC0FF) are in theLogMessage.error for
// the script window to write.
#include <string>
#include <vector>

#include "platform/Types.h"
#include "script/ScriptHost.h"
#include "script/ScriptKeywords.h"

class CWinKVZDoc;

// A script number: 1 to 8 hexadecimal digits, after "0x" or before one
// trailing "H".
[[nodiscard]] bool ParseScriptHex(const std::string& text, DWORD& value);
// A raw frame line in the form of the link's command frames: "(" LL CC P0
// ... SS ")" in hexadecimal pairs, LL the number of bytes after it, at
// least one parameter byte, SS the checksum, shorter than a frame buffer.
[[nodiscard]] bool IsRawFrameForm(const std::string& line);
// Width letter "W" (any case) is word mode.
[[nodiscard]] bool IsWordMode(const std::string& letter);
// Data mask of a width letter: 0xFF for none or "B", 0x1FF for "9", 0x3FF
// for "10", 0xFFFF for "W", 0xFF for any other text.
DWORD GetDataMask(const std::string& letter);
// A script's file name: a name with a folder is used as it is; a bare name
// is put into the script work folder (`basePath`), or stays bare (relative
// to the current folder) when that is "NONE".
std::string CompleteScriptPath(const std::string& name, const std::string& basePath);

inline constexpr char kNoGotoLabel[] = "NONE";
inline constexpr int kDefaultRawReplyTimeout = 5000;  // ms

class CBatchInterpreter {
 public:
  explicit CBatchInterpreter(CWinKVZDoc& document, IScriptHost* host = nullptr);

  void SetHost(IScriptHost* host) { m_host = host; }

  // Tokenizes one logical line (trimmed by the caller) and runs it; TRUE
  // on success. A successful command is followed by a pause of 10 ms.
  [[nodiscard]] bool ExecuteLine(const std::string& line);
  // No jump pending, abort flag clear.
  void ResetGotoLabel();

  // Read by the script window after each line.
  [[nodiscard]] bool AbortRequested() const { return m_abort != 0; }
  [[nodiscard]] bool HasGotoLabel() const;
  const std::string& GotoLabel() const { return m_gotoLabel; }
  int RawReplyTimeout() const { return m_rawReplyTimeout; }
  // TRUE once QT ran (the application is ending).
  [[nodiscard]] bool QuitRequested() const { return m_quitRequested; }

  int m_abort = 0;                          // set by PAUSE answered with Esc
  std::string m_gotoLabel = kNoGotoLabel;   // label named by the last GOTO
  int m_rawReplyTimeout = kDefaultRawReplyTimeout;

 private:
  [[nodiscard]] bool Dispatch_(std::vector<std::string>& tokens);
  [[nodiscard]] bool CheckArgCount(WORD code, const std::vector<std::string>& tokens);
  void PadArgs(WORD code, std::vector<std::string>& tokens);
  [[nodiscard]] bool RunHandler_(WORD code, const std::vector<std::string>& args);
  // The status and its text from the error table, "\n" appended.
  void SetScriptError_(DWORD status, const std::string& detail = "");
  [[nodiscard]] bool SetInvalidCommandError();  // 0xC000: the device has no such command
  // 0xC00000, the text of 0xC000 written to the log at once.
  [[nodiscard]] bool LogRefusal_();
  // A failure whose text the handler logs itself; the text is also the
  // line's error text. FALSE.
  [[nodiscard]] bool LogFailure_(const std::string& text);

  // Shared argument rules.
  int Area_(const std::string& text) const;
  [[nodiscard]] bool ParseAreaArgument(const std::string& text, int& area);
  DWORD GetAreaStart(int area) const;
  DWORD GetAreaEnd(int area) const;
  // Hexadecimal argument: empty gives the default; a text that is not
  // hexadecimal (a trailing "H" allowed) is 0xC001 and FALSE.
  [[nodiscard]] bool Hex_(const std::string& text, DWORD fallback, DWORD& value);
  [[nodiscard]] bool Decimal_(const std::string& text, DWORD fallback, DWORD& value);
  std::string CompletePath_(const std::string& name) const;

  // Handlers.
  [[nodiscard]] bool FlashCommand_(WORD code, const std::vector<std::string>& args);
  [[nodiscard]] bool Blank_(const std::vector<std::string>& args);
  [[nodiscard]] bool ShortCommand_(WORD code, const std::vector<std::string>& args);
  [[nodiscard]] bool DeviceMacro_(const std::vector<std::string>& args);
  [[nodiscard]] bool Erase_(const std::vector<std::string>& args);
  [[nodiscard]] bool BlockSet_(const std::vector<std::string>& args, bool bpSet);
  [[nodiscard]] bool BootRead_(const std::vector<std::string>& args);
  [[nodiscard]] bool BootDownload_(const std::vector<std::string>& args);
  [[nodiscard]] bool DeviceMemset_(const std::vector<std::string>& args);
  [[nodiscard]] bool DeviceMemread_(const std::vector<std::string>& args);
  [[nodiscard]] bool CrcSumRead_(const std::vector<std::string>& args);
  [[nodiscard]] bool DeviceEntry_(const std::vector<std::string>& args, DWORD mode);
  [[nodiscard]] bool InitVolt_(const std::vector<std::string>& args);
  [[nodiscard]] bool InitPnc_(const std::vector<std::string>& args);
  [[nodiscard]] bool DeviceEntryOn_();
  [[nodiscard]] bool DeviceEntryOff_();
  [[nodiscard]] bool PinContact_();
  [[nodiscard]] bool Versions_();
  [[nodiscard]] bool Debug_(WORD code, const std::vector<std::string>& args);
  [[nodiscard]] bool RamCommand_(WORD code, const std::vector<std::string>& args);
  [[nodiscard]] bool MemoryWrite_(const std::vector<std::string>& args);
  [[nodiscard]] bool MemoryRead_(const std::vector<std::string>& args);
  [[nodiscard]] bool Dump_(const std::vector<std::string>& args);
  [[nodiscard]] bool Download_(const std::vector<std::string>& args);
  [[nodiscard]] bool Upload_(const std::vector<std::string>& args);
  [[nodiscard]] bool Init_(const std::vector<std::string>& args);
  [[nodiscard]] bool Logon_(const std::vector<std::string>& args, bool stamp);
  [[nodiscard]] bool Logoff_(bool stamp);
  [[nodiscard]] bool Pause_();
  [[nodiscard]] bool Goto_(const std::vector<std::string>& args);
  [[nodiscard]] bool SetTimeout_(const std::vector<std::string>& args);
  [[nodiscard]] bool RawFrame_(const std::string& line);
  [[nodiscard]] bool BlankType_(const std::string& text);
  [[nodiscard]] bool VerifyType_(const std::string& text);
  [[nodiscard]] bool SumVerify_(const std::vector<std::string>& args);
  [[nodiscard]] bool BootVersion_();
  [[nodiscard]] bool ReadProtectWrite_();
  [[nodiscard]] bool BpProtectSet_();
  [[nodiscard]] bool TResetHiZ_();
  [[nodiscard]] bool ErrorMode_(WORD code);
  [[nodiscard]] bool QuitOnErrorMode_();
  [[nodiscard]] bool TimeMode_(WORD code);
  [[nodiscard]] bool DeviceCheckMode_(WORD code);
  [[nodiscard]] bool DumpWindow_(WORD code);
  [[nodiscard]] bool Quit_();
  // Walk address of MEMORY WRITE / READ: a value, "+", "-" or empty.
  [[nodiscard]] bool WalkAddress_(const std::string& text, DWORD unit, DWORD& address);
  // The data width of the selected device's cells: 9 or 10 bits, else 0.
  int CellBits_() const;

  CWinKVZDoc& m_doc;
  IScriptHost* m_host;
  bool m_quitRequested = false;
  // Remembered addresses of MEMORY WRITE, MEMORY READ and DUMP.
  DWORD m_memoryWriteAddress = 0;
  DWORD m_memoryReadAddress = 0;
  DWORD m_dumpStart = 0;
  DWORD m_dumpEnd = 0;
};
