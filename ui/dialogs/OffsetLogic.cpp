#include "ui/dialogs/OffsetLogic.h"

#include "platform/Strings.h"
#include "settings/CurrentSettings.h"

using namespace offsetctl;

EnvOffsetBlock OffsetValues::ToEnvBlock() const {
  EnvOffsetBlock block;
  block.ramAddress1 = Text(RamAddress1);
  block.ramOffset1 = Text(RamOffset1);
  block.ramAddress2 = Text(RamAddress2);
  block.ramOffset2 = Text(RamOffset2);
  block.mcuAddress1 = Text(McuAddress1);
  block.mcuOffset1 = Text(McuOffset1);
  block.mcuAddress2 = Text(McuAddress2);
  block.mcuOffset2 = Text(McuOffset2);
  block.dumpView = dumpView;
  return block;
}

OffsetValues& RememberedOffsets() {
  static OffsetValues remembered;
  return remembered;
}

void SetOffsetDefaults(const std::string& ramAddress1, const std::string& ramAddress2,
                       const std::string& mcuAddress1, const std::string& mcuAddress2,
                       const std::string& ramOffset1, const std::string& ramOffset2,
                       const std::string& mcuOffset1, const std::string& mcuOffset2) {
  OffsetValues& r = RememberedOffsets();
  r.Text(RamAddress1) = ramAddress1;
  r.Text(RamAddress2) = ramAddress2;
  r.Text(McuAddress1) = mcuAddress1;
  r.Text(McuAddress2) = mcuAddress2;
  r.Text(RamOffset1) = ramOffset1;
  r.Text(RamOffset2) = ramOffset2;
  r.Text(McuOffset1) = mcuOffset1;
  r.Text(McuOffset2) = mcuOffset2;
  r.dumpView = 1;
}

OffsetValues DeviceOffsets(const CMcuInfo& info) {
  const int d = info.selectedDevice;
  OffsetValues values;
  values.Text(RamAddress1) = AddressText(info.GetRamOffsetFrom1(d));
  values.Text(RamOffset1) = AddressText(info.GetRamOffsetTo1(d));
  values.Text(RamAddress2) = AddressText(info.GetRamOffsetFrom2(d));
  values.Text(RamOffset2) = AddressText(info.GetRamOffsetTo2(d));
  values.Text(McuAddress1) = AddressText(info.GetMcuOffsetRam1(d));
  values.Text(McuOffset1) = AddressText(info.GetMcuOffsetMcu1(d));
  values.Text(McuAddress2) = AddressText(info.GetMcuOffsetRam2(d));
  values.Text(McuOffset2) = AddressText(info.GetMcuOffsetMcu2(d));
  values.dumpView = 1;
  return values;
}

void SetOffsetDefaultsFor(const CMcuInfo& info) {
  const OffsetValues v = DeviceOffsets(info);
  SetOffsetDefaults(v.Text(RamAddress1), v.Text(RamAddress2), v.Text(McuAddress1),
                    v.Text(McuAddress2), v.Text(RamOffset1), v.Text(RamOffset2),
                    v.Text(McuOffset1), v.Text(McuOffset2));
}

OffsetCheck CheckOffsetInput(const OffsetValues& values) {
  static constexpr int kOrder[] = {RamAddress1, RamAddress2, RamOffset1, RamOffset2,
                                   McuAddress1, McuAddress2, McuOffset1, McuOffset2};
  for (int id : kOrder) {
    const std::string& text = values.Text(id);
    if (text.empty()) return {OffsetCheck::kEmpty, id};
    DWORD value = 0;
    if (!ReadHexField(text, value)) return {OffsetCheck::kNotHex, id};
    if (value & 0xF) return {OffsetCheck::kNotAligned, id};
  }
  return {};
}

OffsetLogic::OffsetLogic(CMcuInfo& info, OffsetServices services)
    : m_info(info), m_services(std::move(services)) {}

bool OffsetLogic::SecondPairEnabled() const {
  return m_info.HasSecondOffsetPair(m_info.selectedDevice);
}

void OffsetLogic::Init() {
  LoadOffsetSettings(m_info.GetMcuUnitName(), m_info.GetDeviceName(m_info.selectedDevice));
  if (!platform::EqualsNoCase(CurrentSettings.ramBaseAddr1, "NONE")) {
    OffsetValues& r = RememberedOffsets();
    r.Text(RamAddress1) = CurrentSettings.ramBaseAddr1;
    r.Text(RamOffset1) = CurrentSettings.ramOffsetAddr1;
    r.Text(RamAddress2) = CurrentSettings.ramBaseAddr2;
    r.Text(RamOffset2) = CurrentSettings.ramOffsetAddr2;
    r.Text(McuAddress1) = CurrentSettings.mcuBaseAddr1;
    r.Text(McuOffset1) = CurrentSettings.mcuOffsetAddr1;
    r.Text(McuAddress2) = CurrentSettings.mcuBaseAddr2;
    r.Text(McuOffset2) = CurrentSettings.mcuOffsetAddr2;
    r.dumpView = CurrentSettings.offsetDumpView;
  }
  m_values = RememberedOffsets();
  m_shown = m_values;
}

void OffsetLogic::Default() {
  m_values = DeviceOffsets(m_info);
  m_shown = m_values;
}

bool OffsetLogic::Ok() {
  if (!CheckInput()) return false;
  RememberedOffsets() = m_values;
  std::array<DWORD, 8> addresses{};
  for (int id = RamAddress1; id <= McuOffset2; ++id) {
    // CheckInput has read every field.
    (void)ReadHexField(m_values.Text(id), addresses[static_cast<std::size_t>(id - RamAddress1)]);
  }
  if (!m_services.setOffset || !m_services.setOffset(addresses, m_values.dumpView)) return false;
  if (m_info.offsetBlockPending) {
    (void)AppendOffsetBlock(m_info.envFilePath, RememberedOffsets());  // an error shows its box
    m_info.offsetBlockPending = 0;
  }
  return true;
}

void OffsetLogic::Cancel() {
  if (m_info.offsetBlockPending) {
    (void)AppendOffsetBlock(m_info.envFilePath, m_shown);  // as above
    m_info.offsetBlockPending = 0;
  }
}

bool OffsetLogic::AppendOffsetBlock(const std::string& path, const OffsetValues& values) {
  std::string errorText;
  if (::AppendOffsetBlock(m_info, path, values.ToEnvBlock(), errorText)) return true;
  if (!errorText.empty() && m_services.showError) m_services.showError(errorText);
  return false;
}
