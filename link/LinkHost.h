#pragma once
// What the programmer link needs of the document and the application. The
// document implements it and hands itself to the link it makes; tests hand
// their fake. The interface type and the device information are read anew on
// every command, and the result texts of the link's commands are built from
// that device information.
#include <string>
#include <vector>

#include "link/CommandParams.h"
#include "link/LinkStatus.h"
#include "platform/Types.h"

class CMcuInfo;

class ILinkHost {
 public:
  virtual ~ILinkHost() = default;

  // The document's live device information: interface type, USB product
  // id, pin-contact texts and masks; the link writes the programmer's
  // version texts, the contact-defect count and the measured target voltage
  // into it.
  virtual CMcuInfo& McuInfo() = 0;

  // A message for the user: a box with the caption and the error icon when
  // `box` is true, else the text and "\n" in the document's log.
  virtual void ShowMessage(const std::string& text, bool box, const std::string& caption) = 0;

  // The calls the link's walks make into the document.

  // The erase walks: the document's block list of a range.
  virtual void BuildBlockList(DWORD start, DWORD end, WORD command, int area,
                              std::vector<BlockCommand>& list) = 0;

  // The zero-write erase walk: the document's program of the record's
  // range, unprepared and unlogged; only the result is used.
  virtual bool ZeroWriteProgram(CommandParams& params) = 0;

  // The boot program download: a HEX file into programmer RAM through the
  // document's link, each data address plus the offset. Leaves the link's
  // status word 0 after success and not 0 after a failure.
  virtual bool DownloadAt(const std::string& path, DWORD offset) = 0;

  // Replaces the status word of the document's link (an erase that ends in
  // a program defect of its zero write leaves 0x5D00).
  virtual void SetLinkStatus(DWORD status) = 0;
};

// After the erase text of `status`: a program defect is one of the erase's
// zero write ("00h program defect"), and the host's link takes the status
// word kStatusZeroWriteDefect.
inline void CorrectEraseStatus(ILinkHost& host, DWORD status) {
  if (HasStatusClass(status, kStatusProgramDefect)) host.SetLinkStatus(kStatusZeroWriteDefect);
}
