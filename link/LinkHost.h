#pragma once
// What the programmer link and the result texts need of the document and the
// application. The document implements it; tests install a fake. Every call
// goes through the host in force, so the interface type and the device
// information are read anew on every command.
#include <string>
#include <vector>

#include "link/CommandParams.h"
#include "platform/Types.h"

class CMcuInfo;
class CProgrammerLink;

class ILinkHost {
 public:
  virtual ~ILinkHost() = default;

  // The document's live device information: interface type (1 RS-232C,
  // 0 USB), USB product id, pin-contact texts and masks; the link writes the
  // programmer's version texts, the contact-defect count and the measured
  // target voltage into it.
  virtual CMcuInfo& McuInfo() = 0;

  // A message for the user: a box with the caption and the error icon when
  // `box` is true, else the text and "\n" in the document's log.
  virtual void ShowMessage(const std::string& text, bool box, const std::string& caption) = 0;

  // The document's block-list builder.
  virtual void BuildBlockList(DWORD start, DWORD end, WORD command, int area,
                              std::vector<BlockCommand>& list) = 0;

  // The document's program operation (the zero-write erase walk calls it
  // with both flags false and uses only the result).
  virtual bool Program(CommandParams& params, bool prepare, bool log) = 0;

  // Downloads a HEX file into programmer RAM through the document's link,
  // each data address plus the offset. Leaves the link's status word 0 after
  // success and not 0 after a failure.
  virtual bool DownloadAt(const std::string& path, DWORD offset) = 0;

  // Replaces the status word of the document's link (the erase result text
  // turns a program defect of the zero write into 0x5D00).
  virtual void SetLinkStatus(DWORD status) = 0;
};

// The host in force; nullptr until the document (or a test) installs one.
ILinkHost* LinkHost();
// Installs a host; returns the previous one.
ILinkHost* SetLinkHost(ILinkHost* host);
