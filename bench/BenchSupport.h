#pragma once
// The document's part that a link benchmark needs: the device information.
// Messages go to stderr; block lists, programming and downloads are not
// asked for.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "link/LinkHost.h"

class BenchHostBase : public ILinkHost {
 public:
  CMcuInfo& McuInfo() override { return info; }
  void ShowMessage(const std::string& text, bool, const std::string&) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
  void BuildBlockList(DWORD, DWORD, WORD, int, std::vector<BlockCommand>&) override {}
  bool ZeroWriteProgram(CommandParams&) override { return false; }
  bool DownloadAt(const std::string&, DWORD) override { return false; }
  void SetLinkStatus(DWORD) override {}

  CMcuInfo info;
};

inline double SecondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
