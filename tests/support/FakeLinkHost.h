#pragma once
// A stand-in for the document in the link tests: owns a device information
// object and records what the link asks of the document. A test hands it to
// the links it makes, and its device information to the result texts it
// builds itself.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "device/McuInfo.h"
#include "link/LinkHost.h"

class FakeLinkHost : public ILinkHost {
 public:
  struct Message {
    std::string text;
    bool box = false;
    std::string caption;
  };

  FakeLinkHost() = default;
  FakeLinkHost(const FakeLinkHost&) = delete;
  FakeLinkHost& operator=(const FakeLinkHost&) = delete;

  CMcuInfo& McuInfo() override { return info; }
  void ShowMessage(const std::string& text, bool box, const std::string& caption) override;
  // blockLists when set, else one block of the whole range for the command.
  void BuildBlockList(DWORD start, DWORD end, WORD command, int area,
                      std::vector<BlockCommand>& list) override;
  bool ZeroWriteProgram(CommandParams& params) override;
  bool DownloadAt(const std::string& path, DWORD offset) override;
  void SetLinkStatus(DWORD status) override;

  // Appends a device record and selects it; returns its index.
  int AddDevice(const CMcuDevice& device = CMcuDevice());

  CMcuInfo info;
  std::vector<Message> messages;

  std::function<void(DWORD, DWORD, WORD, int, std::vector<BlockCommand>&)> blockLists;
  int blockListCalls = 0;

  bool programResult = true;
  int programCalls = 0;
  std::vector<CommandParams> programs;  // the records of the calls

  // Makes BuildBlockList cut the range along the selected device's memory
  // areas as the document does: areas of the other kind are skipped (BOOT
  // for area 0, NORMAL for any other; OSD areas are taken); the first block
  // begins at the range start in the area that holds it (none: an empty
  // list), later areas follow up to the range end; the area's power flag
  // is the re-entry flag, its pin pattern the block's when it gives one;
  // the RAM address is the block start (no offsets, no voltages). A device
  // without memory areas gives one block of the whole range.
  void UseMemoryAreaBlocks();

  std::function<bool(const std::string&, DWORD)> download;  // default: true
  std::vector<std::pair<std::string, DWORD>> downloads;

  std::function<void(DWORD)> onSetLinkStatus;  // e.g. writes the link under test
  std::vector<DWORD> linkStatusWrites;
};
