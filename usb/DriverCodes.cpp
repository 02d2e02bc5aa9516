#include "usb/DriverCodes.h"

namespace usb {

std::optional<BYTE> UrbFunctionFor(RequestKind kind, BYTE recipient) {
  static constexpr BYTE kClass[4] = {kUrbClassDevice, kUrbClassInterface, kUrbClassEndpoint,
                                     kUrbClassOther};
  static constexpr BYTE kVendor[4] = {kUrbVendorDevice, kUrbVendorInterface, kUrbVendorEndpoint,
                                      kUrbVendorOther};
  if (recipient > 3) return std::nullopt;
  return kind == RequestKind::kClass ? kClass[recipient] : kVendor[recipient];
}

ControlHeaderBytes ControlRequestHeader::Encode() const {
  ControlHeaderBytes b{};
  PutWord(&b[0], urbFunction);
  PutDword(&b[4], transferFlags);
  b[9] = request;
  PutWord(&b[10], value);
  PutWord(&b[12], index);
  return b;
}

std::optional<ControlRequestHeader> ControlRequestHeader::Decode(std::span<const BYTE> bytes) {
  if (bytes.size() < kControlHeaderSize) return std::nullopt;
  ControlRequestHeader h;
  h.urbFunction = GetWord(&bytes[0]);
  h.transferFlags = GetDword(&bytes[4]);
  h.request = bytes[9];
  h.value = GetWord(&bytes[10]);
  h.index = GetWord(&bytes[12]);
  return h;
}

namespace {

void AppendThreeDigits(std::string& out, BYTE n) {
  out += static_cast<char>('0' + n / 100);
  out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

// Reads exactly three decimal digits at `pos`.
std::optional<BYTE> ThreeDigits(const std::string& s, std::size_t pos) {
  if (pos + 3 > s.size()) return std::nullopt;
  unsigned n = 0;
  for (std::size_t i = pos; i < pos + 3; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(s[i] - '0');
  }
  if (n > 255) return std::nullopt;
  return static_cast<BYTE>(n);
}

constexpr std::size_t kPipeSuffixSize = 13;  // \ifNNNpipeNNN

}  // namespace

std::string PipeName(const std::string& devicePath, BYTE interfaceNumber, BYTE pipe) {
  std::string name = devicePath;
  name.reserve(devicePath.size() + kPipeSuffixSize);
  name += "\\if";
  AppendThreeDigits(name, interfaceNumber);
  name += "pipe";
  AppendThreeDigits(name, pipe);
  return name;
}

std::optional<PipeNameParts> SplitPipeName(const std::string& name) {
  if (name.size() < kPipeSuffixSize) return std::nullopt;
  const std::size_t at = name.size() - kPipeSuffixSize;
  if (name.compare(at, 3, "\\if") != 0 || name.compare(at + 6, 4, "pipe") != 0) return std::nullopt;
  const auto interfaceNumber = ThreeDigits(name, at + 3);
  const auto pipe = ThreeDigits(name, at + 10);
  if (!interfaceNumber || !pipe) return std::nullopt;
  return PipeNameParts{name.substr(0, at), *interfaceNumber, *pipe};
}

}  // namespace usb
