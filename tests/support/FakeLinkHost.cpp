#include "support/FakeLinkHost.h"

FakeLinkHost::FakeLinkHost() : previous_(SetLinkHost(this)) {}

FakeLinkHost::~FakeLinkHost() { SetLinkHost(previous_); }

void FakeLinkHost::ShowMessage(const std::string& text, bool box, const std::string& caption) {
  messages.push_back({text, box, caption});
}

void FakeLinkHost::BuildBlockList(DWORD start, DWORD end, WORD command, int area,
                                  std::vector<BlockCommand>& list) {
  ++blockListCalls;
  list.clear();
  if (blockLists) {
    blockLists(start, end, command, area, list);
    return;
  }
  BlockCommand block;
  block.areaCode = static_cast<WORD>(area);
  block.start = start;
  block.end = end;
  block.command = command;
  list.push_back(block);
}

bool FakeLinkHost::Program(CommandParams&, bool, bool) {
  ++programCalls;
  return programResult;
}

bool FakeLinkHost::DownloadAt(const std::string& path, DWORD offset) {
  downloads.emplace_back(path, offset);
  return download ? download(path, offset) : true;
}

void FakeLinkHost::SetLinkStatus(DWORD status) {
  linkStatusWrites.push_back(status);
  if (onSetLinkStatus) onSetLinkStatus(status);
}

int FakeLinkHost::AddDevice(const CMcuDevice& device) {
  info.devices.push_back(device);
  info.selectedDevice = static_cast<int>(info.devices.size()) - 1;
  return info.selectedDevice;
}
