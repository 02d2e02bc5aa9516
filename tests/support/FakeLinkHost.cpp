/*
 * Records the link's requests to its host and answers them from settable results or optional
 * callbacks. Each call is recorded before its callback runs, so a callback already sees itself in
 * the counts and lists. Block lists come from `blockLists` when it is set, which
 * UseMemoryAreaBlocks does with a splitter over the device information.
 */
#include "support/FakeLinkHost.h"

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

bool FakeLinkHost::ZeroWriteProgram(CommandParams& params) {
  ++programCalls;
  programs.push_back(params);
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

void FakeLinkHost::UseMemoryAreaBlocks() {
  // The lambda keeps `this`; the deleted copy operations stop it from ending up in another host.
  blockLists = [this](DWORD start, DWORD end, WORD command, int area,
                      std::vector<BlockCommand>& list) {
    BlockCommand block;
    block.command = command;
    std::vector<CMemArea> areas;
    if (!info.GetMemAreas(areas)) {
      block.areaCode = static_cast<WORD>(area);
      block.start = block.ramAddress = start;
      block.end = end;
      list.push_back(block);
      return;
    }
    bool started = false;
    for (const CMemArea& a : areas) {
      if (a.kind == (area == 0 ? MEMAREA_BOOT : MEMAREA_NORMAL)) continue;
      // Until a first block exists, areas that don't hold `start` are passed over; a start in a
      // gap therefore gives an empty list.
      if (!started && (start < a.start || start > a.end)) continue;
      if (started && a.start > end) break;
      block.areaCode = a.kind;
      block.start = block.ramAddress = started ? a.start : start;
      // With areas 0-FFF and 2000-2FFF (hex), the range 800-27FF gives 800-FFF and 2000-27FF; the
      // gap between them gets no block. This relies on the areas being listed in ascending order.
      block.end = end <= a.end ? end : a.end;
      block.reentry = a.power;
      block.pnc = a.pncGiven ? a.pncPins : kDefaultPins;
      list.push_back(block);
      started = true;
      if (end <= a.end) break;
    }
  };
}
