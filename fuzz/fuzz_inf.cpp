// The readers of the device information file and of the start-up script
// list on arbitrary input, and the key finder over the same text.
#include <cstddef>
#include <cstdint>

#include "device/DeviceText.h"
#include "device/McuInfo.h"
#include "fuzz/FuzzFile.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzfile::Write("KVZS2.INF", data, size);
  const std::string script = fuzzfile::Write("SCRIPT.INF", data, size);
  CMcuInfo info;
  if (info.ReadSystemInf()) {
    for (const CRamSizeEntry& e : info.ramSizeTable) info.SelectRamSize(e.id);
    for (const CTblFileEntry& e : info.tblFileList) info.GetTblFileName(e.unitCode);
    info.IsFirmwareSupported();
    info.IsFirmwareUpdatable();
  }
  info.ReadScriptInf();
  platform::TextReader file;
  if (file.Open(script)) {
    FindKeyValue(file, "Device Type");
    FindKeyValue(file, "");
  }
  return 0;
}
