// The device-record accessors of CMcuInfo: each reads one field of record
// `device` (in place; text results are copies) and converts nothing beyond
// the width of its result. An index outside the device list reads a record
// with the reset defaults.
#include "device/McuInfo.h"

// Defines `Type CMcuInfo::Name(int device) const` returning one record field.
#define DEVICE_FIELD(Type, Name, field) \
  Type CMcuInfo::Name(int device) const { return static_cast<Type>(DeviceAt_(device).field); }

// ---- Device part ----
DEVICE_FIELD(std::string, GetDeviceName, deviceName)
DEVICE_FIELD(std::string, GetRomType, romType)
DEVICE_FIELD(std::string, GetAreaKind, areaKind)
DEVICE_FIELD(bool, HasVddInput, vddInput)
DEVICE_FIELD(int, GetVddOutput, vddOutput)
DEVICE_FIELD(int, GetVppOutput, vppOutput)
DEVICE_FIELD(int, GetVddIndex, vddIndex)
DEVICE_FIELD(int, GetVppIndex, vppIndex)
DEVICE_FIELD(DWORD, GetNormalStart, normalStart)
DEVICE_FIELD(DWORD, GetNormalEnd, normalEnd)
DEVICE_FIELD(DWORD, GetNormal2Start, normal2Start)
DEVICE_FIELD(DWORD, GetNormal2End, normal2End)
DEVICE_FIELD(DWORD, GetBootStart, bootStart)
DEVICE_FIELD(DWORD, GetBootEnd, bootEnd)
DEVICE_FIELD(DWORD, GetOsdStart, osdStart)
DEVICE_FIELD(DWORD, GetOsdEnd, osdEnd)
DEVICE_FIELD(DWORD, GetNormalOffset, normalOffset)
DEVICE_FIELD(DWORD, GetBootOffset, bootOffset)
DEVICE_FIELD(bool, HasSecondOffsetPair, offsetExt)
DEVICE_FIELD(DWORD, GetRamOffsetFrom1, ramOffset1)
DEVICE_FIELD(DWORD, GetRamOffsetTo1, ramOffset2)
DEVICE_FIELD(DWORD, GetRamOffsetFrom2, ramOffsetExt1)
DEVICE_FIELD(DWORD, GetRamOffsetTo2, ramOffsetExt2)
DEVICE_FIELD(DWORD, GetMcuOffsetRam1, mcuOffset1)
DEVICE_FIELD(DWORD, GetMcuOffsetMcu1, mcuOffset2)
DEVICE_FIELD(DWORD, GetMcuOffsetRam2, mcuOffsetExt1)
DEVICE_FIELD(DWORD, GetMcuOffsetMcu2, mcuOffsetExt2)
DEVICE_FIELD(DWORD, GetEntryAlgorithm1, entryAlgorithm1)
DEVICE_FIELD(DWORD, GetEntryAlgorithm2, entryAlgorithm2)
DEVICE_FIELD(bool, HasClockTiming, clockTiming)
DEVICE_FIELD(bool, HasClockTimingHL, clockTimingHL)
DEVICE_FIELD(BYTE, GetDefaultClockTiming, defaultClockTiming)
DEVICE_FIELD(BYTE, GetMaxClockSpeed, maxClockSpeed)
DEVICE_FIELD(bool, HasClockAtmMode, clockAtmMode)
DEVICE_FIELD(BYTE, GetMaxAtmBps, maxAtmBps)
DEVICE_FIELD(int, GetLockType, lockType)
DEVICE_FIELD(bool, HasMcuClock, mcuClock)
DEVICE_FIELD(bool, HasIdWritingCheck, idWritingCheck)
DEVICE_FIELD(bool, HasParallelCheck, parallelCheck)
DEVICE_FIELD(BYTE, GetDumpMode, dumpMode)
DEVICE_FIELD(int, GetEndianMode, endianMode)
DEVICE_FIELD(bool, HasTResetOutput, tResetOutputMode)
DEVICE_FIELD(BYTE, GetUploadHexType, uploadHexType)
DEVICE_FIELD(bool, HasMacroEntryCtrl, macroEntryCtrl)
DEVICE_FIELD(bool, GetAutoExchange, autoExchange)
DEVICE_FIELD(bool, CanRamExchange, exchangeComm)
DEVICE_FIELD(BYTE, GetChecksumType, checksumType)
DEVICE_FIELD(bool, CanCompoundChecksums, checksumCompCtrl)
DEVICE_FIELD(BYTE, GetVddInOutType, vddInOutType)
DEVICE_FIELD(bool, CanDeviceEntry, deviceManualEntry)
DEVICE_FIELD(bool, HasProtectBitWrite, readProtectCheck)
DEVICE_FIELD(DWORD, GetReadProtectAddress, readProtectAddress)
DEVICE_FIELD(WORD, GetReadProtectBit, readProtectBit)
DEVICE_FIELD(bool, Has4BitProtectCheck, protect4BitCheck)
DEVICE_FIELD(bool, Has4BitProtectCheck2, protect4BitCheck2)
DEVICE_FIELD(DWORD, Get4BitProtectAddress, protect4BitAddress)
DEVICE_FIELD(DWORD, Get4BitProtectAddress2, protect4BitAddress2)
DEVICE_FIELD(BYTE, Get4BitProtectAlgorithm, protect4BitAlgorithm)
DEVICE_FIELD(WORD, Get4BitProtectBit, protect4BitBit)
DEVICE_FIELD(bool, HasMapFile, mapFilePresent)
DEVICE_FIELD(std::string, GetMapFileName, mapFileName)
DEVICE_FIELD(DWORD, GetMapRamAddress, mapRamAddress)
DEVICE_FIELD(DWORD, GetMapRamEnd, mapRamEnd)
DEVICE_FIELD(bool, HasMemoryCount, memoryCountComm)
DEVICE_FIELD(DWORD, GetMemoryCountAddressD31_24, memoryCountAddress32)
DEVICE_FIELD(DWORD, GetMemoryCountAddressD23_16, memoryCountAddress24)
DEVICE_FIELD(DWORD, GetMemoryCountAddressD15_8, memoryCountAddress16)
DEVICE_FIELD(DWORD, GetMemoryCountAddressD7_0, memoryCountAddress8)
DEVICE_FIELD(std::string, GetPnc1Label, pnc1Label)
DEVICE_FIELD(std::string, GetPnc2Label, pnc2Label)
DEVICE_FIELD(std::string, GetPnc3Label, pnc3Label)
DEVICE_FIELD(std::string, GetPnc4Label, pnc4Label)
DEVICE_FIELD(std::string, GetPnc5Label, pnc5Label)
DEVICE_FIELD(std::string, GetEresLabel, eresLabel)

// ---- "[Generic Boot Device]" ----
DEVICE_FIELD(bool, HasGenericBootDevice, gbdPresent)
DEVICE_FIELD(DWORD, GetGbdDeviceCode, gbdDeviceCode)
DEVICE_FIELD(BYTE, GetGbdClockType, gbdClockType)
DEVICE_FIELD(BYTE, GetGbdClockMode1, gbdClockMode1)
DEVICE_FIELD(BYTE, GetGbdClockMode2, gbdClockMode2)
DEVICE_FIELD(bool, HasGbdMainMultiplier, gbdMainMultiplierPresent)
DEVICE_FIELD(std::string, GetGbdMainMultiplier, gbdMainMultiplier)
DEVICE_FIELD(bool, HasGbdPeripheralMultiplier, gbdPeripheralMultiplierPresent)
DEVICE_FIELD(std::string, GetGbdPeripheralMultiplier, gbdPeripheralMultiplier)
DEVICE_FIELD(bool, HasGbdClockAtmMode, gbdClockAtmMode)
DEVICE_FIELD(BYTE, GetGbdMaxAtmBps, gbdMaxAtmBps)

// ---- Command sections: presence, algorithm, mode and extras ----
DEVICE_FIELD(bool, CanErase, erasePresent)
DEVICE_FIELD(DWORD, GetEraseNormalAllAlgorithm, eraseNormal.algorithm)
DEVICE_FIELD(DWORD, GetEraseNormalBlockAlgorithm, eraseNormal.blockAlgorithm)
DEVICE_FIELD(DWORD, GetEraseBootBlockAlgorithm, eraseBoot.blockAlgorithm)

DEVICE_FIELD(bool, CanReadBlankVerify, readPresent)
DEVICE_FIELD(DWORD, GetReadNormalAlgorithm, readNormal.algorithm)
DEVICE_FIELD(std::string, GetReadNormalMode, readNormal.mode)
DEVICE_FIELD(BYTE, GetReadNormalQzRomMode, readNormal.qzRomMode)
DEVICE_FIELD(BYTE, GetReadNormalUnit1Algorithm, readNormal.unit1Algorithm)
DEVICE_FIELD(BYTE, GetReadNormalUnit4Algorithm, readNormal.unit4Algorithm)
DEVICE_FIELD(BYTE, GetReadNormalUnit8Algorithm, readNormal.unit8Algorithm)
DEVICE_FIELD(std::string, GetReadBootMode, readBoot.mode)
DEVICE_FIELD(BYTE, GetReadBootQzRomMode, readBoot.qzRomMode)
DEVICE_FIELD(BYTE, GetReadBootUnit1Algorithm, readBoot.unit1Algorithm)
DEVICE_FIELD(BYTE, GetReadBootUnit4Algorithm, readBoot.unit4Algorithm)
DEVICE_FIELD(BYTE, GetReadBootUnit8Algorithm, readBoot.unit8Algorithm)

DEVICE_FIELD(bool, CanProgram, programPresent)
DEVICE_FIELD(DWORD, GetProgramNormalAlgorithm, programNormal.algorithm)
DEVICE_FIELD(std::string, GetProgramNormalMode, programNormal.mode)
DEVICE_FIELD(BYTE, GetProgramNormalQzRomMode, programNormal.qzRomMode)
DEVICE_FIELD(BYTE, GetProgramNormalUnit1Algorithm, programNormal.unit1Algorithm)
DEVICE_FIELD(BYTE, GetProgramNormalUnit4Algorithm, programNormal.unit4Algorithm)
DEVICE_FIELD(BYTE, GetProgramNormalUnit8Algorithm, programNormal.unit8Algorithm)
DEVICE_FIELD(std::string, GetProgramBootMode, programBoot.mode)
DEVICE_FIELD(BYTE, GetProgramBootQzRomMode, programBoot.qzRomMode)
DEVICE_FIELD(BYTE, GetProgramBootUnit1Algorithm, programBoot.unit1Algorithm)
DEVICE_FIELD(BYTE, GetProgramBootUnit4Algorithm, programBoot.unit4Algorithm)
DEVICE_FIELD(BYTE, GetProgramBootUnit8Algorithm, programBoot.unit8Algorithm)

DEVICE_FIELD(std::string, GetShortReadMode, shortRead.mode)
DEVICE_FIELD(BYTE, GetShortProgramAlgorithm, shortProgram.algorithm)
DEVICE_FIELD(std::string, GetShortProgramMode, shortProgram.mode)
DEVICE_FIELD(BYTE, GetMemSetNormalAlgorithm, memSetNormalAlgorithm)

DEVICE_FIELD(bool, CanBlockSet, blockSetPresent)
DEVICE_FIELD(DWORD, GetBlockSetNormalAlgorithm, blockSetNormal.algorithm)
DEVICE_FIELD(DWORD, GetBlockSetBootAlgorithm, blockSetBoot.algorithm)

DEVICE_FIELD(bool, CanBpSet, bpSetPresent)
DEVICE_FIELD(BYTE, GetBpSetNormalAlgorithm, bpSetNormal.algorithm)
DEVICE_FIELD(BYTE, GetBpSetBootAlgorithm, bpSetBoot.algorithm)

DEVICE_FIELD(bool, HasIdCode, idPresent)
DEVICE_FIELD(DWORD, GetIdCodeAddress, idCodeAddress)
DEVICE_FIELD(DWORD, GetIdCodeSize, idCodeSize)
DEVICE_FIELD(BYTE, GetIdType, idType)
DEVICE_FIELD(bool, HasIdAutoCheck, idAutoCheck)
DEVICE_FIELD(bool, HasIdBusyTimeoutCheck, idBusyTimeoutCheck)

DEVICE_FIELD(bool, CanBootRead, bootReadPresent)
DEVICE_FIELD(DWORD, GetBootReadAlgorithm, bootRead.algorithm)
DEVICE_FIELD(std::string, GetBootReadMode, bootRead.mode)

DEVICE_FIELD(DWORD, GetBootDownloadAddress, downloadAddress)
DEVICE_FIELD(std::string, GetBootDownloadFile, downloadFile)

DEVICE_FIELD(bool, CanCheckSumRead, checkSumReadPresent)
DEVICE_FIELD(DWORD, GetCheckSumReadAddress, checkSumReadAddress)
DEVICE_FIELD(bool, CanChecksumProgram, checkSumProgramPresent)
DEVICE_FIELD(DWORD, GetCheckSumProgramAddress, checkSumProgramAddress)

DEVICE_FIELD(bool, CanCrcSumRead, crcSumReadPresent)
DEVICE_FIELD(std::string, GetCrcSumReadMode, crcSumRead.mode)
DEVICE_FIELD(bool, CanBootSumRead, bootSumReadPresent)
DEVICE_FIELD(WORD, GetBootSumReadAlgorithm, bootSumRead.algorithm)
DEVICE_FIELD(std::string, GetBootSumReadMode, bootSumRead.mode)
DEVICE_FIELD(std::string, GetOnesCompSumReadMode, onesCompSumRead.mode)

DEVICE_FIELD(bool, CanHiSpeedVerify, hiSpeedVerifyPresent)
DEVICE_FIELD(BYTE, GetHiSpeedVerifyType, hiSpeedVerifyType)

DEVICE_FIELD(bool, CanBootBlank, bootBlankPresent)
DEVICE_FIELD(std::string, GetBootBlankMode, bootBlank.mode)
DEVICE_FIELD(bool, CanAllBlockBlank, allBlockBlankPresent)
DEVICE_FIELD(std::string, GetAllBlockBlankMode, allBlockBlank.mode)

// ---- Command sections: pins and voltages ----
DEVICE_FIELD(DWORD, GetEraseNormalPins, eraseNormal.pins)
DEVICE_FIELD(int, GetEraseNormalVdd, eraseNormal.vdd)
DEVICE_FIELD(int, GetEraseNormalVpp, eraseNormal.vpp)
DEVICE_FIELD(int, GetEraseNormalVdd2, eraseNormal.vdd2)
DEVICE_FIELD(int, GetEraseNormalVpp2, eraseNormal.vpp2)
DEVICE_FIELD(DWORD, GetEraseBootPins, eraseBoot.pins)
DEVICE_FIELD(int, GetEraseBootVdd, eraseBoot.vdd)
DEVICE_FIELD(int, GetEraseBootVpp, eraseBoot.vpp)
DEVICE_FIELD(int, GetEraseBootVdd2, eraseBoot.vdd2)
DEVICE_FIELD(int, GetEraseBootVpp2, eraseBoot.vpp2)
DEVICE_FIELD(DWORD, GetReadNormalPins, readNormal.pins)
DEVICE_FIELD(int, GetReadNormalVdd, readNormal.vdd)
DEVICE_FIELD(int, GetReadNormalVpp, readNormal.vpp)
DEVICE_FIELD(int, GetReadNormalVdd2, readNormal.vdd2)
DEVICE_FIELD(int, GetReadNormalVpp2, readNormal.vpp2)
DEVICE_FIELD(DWORD, GetReadBootPins, readBoot.pins)
DEVICE_FIELD(int, GetReadBootVdd, readBoot.vdd)
DEVICE_FIELD(int, GetReadBootVpp, readBoot.vpp)
DEVICE_FIELD(int, GetReadBootVdd2, readBoot.vdd2)
DEVICE_FIELD(int, GetReadBootVpp2, readBoot.vpp2)
DEVICE_FIELD(DWORD, GetProgramNormalPins, programNormal.pins)
DEVICE_FIELD(int, GetProgramNormalVdd, programNormal.vdd)
DEVICE_FIELD(int, GetProgramNormalVpp, programNormal.vpp)
DEVICE_FIELD(int, GetProgramNormalVdd2, programNormal.vdd2)
DEVICE_FIELD(int, GetProgramNormalVpp2, programNormal.vpp2)
DEVICE_FIELD(DWORD, GetProgramBootPins, programBoot.pins)
DEVICE_FIELD(int, GetProgramBootVdd, programBoot.vdd)
DEVICE_FIELD(int, GetProgramBootVpp, programBoot.vpp)
DEVICE_FIELD(int, GetProgramBootVdd2, programBoot.vdd2)
DEVICE_FIELD(int, GetProgramBootVpp2, programBoot.vpp2)
DEVICE_FIELD(DWORD, GetBlockSetNormalPins, blockSetNormal.pins)
DEVICE_FIELD(int, GetBlockSetNormalVdd, blockSetNormal.vdd)
DEVICE_FIELD(int, GetBlockSetNormalVpp, blockSetNormal.vpp)
DEVICE_FIELD(int, GetBlockSetNormalVdd2, blockSetNormal.vdd2)
DEVICE_FIELD(int, GetBlockSetNormalVpp2, blockSetNormal.vpp2)
DEVICE_FIELD(DWORD, GetBlockSetBootPins, blockSetBoot.pins)
DEVICE_FIELD(int, GetBlockSetBootVdd, blockSetBoot.vdd)
DEVICE_FIELD(int, GetBlockSetBootVpp, blockSetBoot.vpp)
DEVICE_FIELD(int, GetBlockSetBootVdd2, blockSetBoot.vdd2)
DEVICE_FIELD(int, GetBlockSetBootVpp2, blockSetBoot.vpp2)
DEVICE_FIELD(DWORD, GetBpSetNormalPins, bpSetNormal.pins)
DEVICE_FIELD(int, GetBpSetNormalVdd, bpSetNormal.vdd)
DEVICE_FIELD(int, GetBpSetNormalVpp, bpSetNormal.vpp)
DEVICE_FIELD(int, GetBpSetNormalVdd2, bpSetNormal.vdd2)
DEVICE_FIELD(int, GetBpSetNormalVpp2, bpSetNormal.vpp2)
DEVICE_FIELD(DWORD, GetBpSetBootPins, bpSetBoot.pins)
DEVICE_FIELD(int, GetBpSetBootVdd, bpSetBoot.vdd)
DEVICE_FIELD(int, GetBpSetBootVpp, bpSetBoot.vpp)
DEVICE_FIELD(int, GetBpSetBootVdd2, bpSetBoot.vdd2)
DEVICE_FIELD(int, GetBpSetBootVpp2, bpSetBoot.vpp2)
DEVICE_FIELD(int, GetIdVdd, id.vdd)
DEVICE_FIELD(int, GetIdVpp, id.vpp)
DEVICE_FIELD(int, GetBootReadVdd, bootRead.vdd)
DEVICE_FIELD(int, GetBootReadVpp, bootRead.vpp)
DEVICE_FIELD(int, GetBootDownloadVdd, bootDownload.vdd)
DEVICE_FIELD(int, GetBootDownloadVpp, bootDownload.vpp)
DEVICE_FIELD(int, GetBootVersionVdd, bootVersion.vdd)
DEVICE_FIELD(int, GetBootVersionVpp, bootVersion.vpp)
DEVICE_FIELD(int, GetCrcSumReadVdd, crcSumRead.vdd)
DEVICE_FIELD(int, GetCrcSumReadVpp, crcSumRead.vpp)
DEVICE_FIELD(int, GetBootSumReadVdd, bootSumRead.vdd)
DEVICE_FIELD(int, GetBootSumReadVpp, bootSumRead.vpp)
DEVICE_FIELD(int, GetOnesCompSumReadVdd, onesCompSumRead.vdd)
DEVICE_FIELD(int, GetOnesCompSumReadVpp, onesCompSumRead.vpp)
DEVICE_FIELD(int, GetBootBlankVdd, bootBlank.vdd)
DEVICE_FIELD(int, GetBootBlankVpp, bootBlank.vpp)
DEVICE_FIELD(int, GetAllBlockBlankVdd, allBlockBlank.vdd)
DEVICE_FIELD(int, GetAllBlockBlankVpp, allBlockBlank.vpp)

#undef DEVICE_FIELD

// ---- Derived ranges ----
// The lower start and the higher end of two ranges, compared as unsigned
// 32-bit numbers; on equal bounds the NORMAL bound wins (same value).

DWORD CMcuInfo::GetNormalOsdStart(int device) const {
  const DWORD other = GetOsdStart(device);
  const DWORD normal = GetNormalStart(device);
  return normal <= other ? normal : other;
}

DWORD CMcuInfo::GetNormalOsdEnd(int device) const {
  const DWORD other = GetOsdEnd(device);
  const DWORD normal = GetNormalEnd(device);
  return normal >= other ? normal : other;
}

DWORD CMcuInfo::GetNormalAreaStart(int device) const {
  const DWORD other = GetNormal2Start(device);
  const DWORD normal = GetNormalStart(device);
  return normal <= other ? normal : other;
}

DWORD CMcuInfo::GetNormalAreaEnd(int device) const {
  const DWORD other = GetNormal2End(device);
  const DWORD normal = GetNormalEnd(device);
  return normal >= other ? normal : other;
}
