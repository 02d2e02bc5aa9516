#include "device/McuDevice.h"

CMcuDevice::CMcuDevice() {
  // Reply time-outs of the groups that have one (ms); the link keeps the
  // same values as its own constants.
  eraseNormal.timeout = 60000;
  eraseBoot.timeout = 60000;
  readNormal.timeout = 60000;
  readBoot.timeout = 60000;
  programNormal.timeout = 60000;
  programBoot.timeout = 60000;
  blockSetNormal.timeout = 30000;
  blockSetBoot.timeout = 30000;
  id.timeout = 30000;
  bootRead.timeout = 30000;
  bootDownload.timeout = 30000;
  bootVersion.timeout = 15000;
  bpSetNormal.timeout = 15000;
  bpSetBoot.timeout = 15000;
  crcSumRead.timeout = 15000;
  bootSumRead.timeout = 15000;
  onesCompSumRead.timeout = 15000;
  bootBlank.timeout = 15000;
  allBlockBlank.timeout = 15000;
}

const CMcuCommand* CMcuDevice::CommandGroup(int sectionId) const {
  switch (sectionId) {
    case SECTION_ERASE_NORMAL: return &eraseNormal;
    case SECTION_ERASE_BOOT: return &eraseBoot;
    case SECTION_READ_NORMAL: return &readNormal;
    case SECTION_READ_BOOT: return &readBoot;
    case SECTION_PROGRAM_NORMAL: return &programNormal;
    case SECTION_PROGRAM_BOOT: return &programBoot;
    case SECTION_BLOCKSET_NORMAL: return &blockSetNormal;
    case SECTION_BLOCKSET_BOOT: return &blockSetBoot;
    case SECTION_ID: return &id;
    case SECTION_BOOT_READ: return &bootRead;
    case SECTION_BOOT_VERSION: return &bootVersion;
    case SECTION_BOOT_DOWNLOAD: return &bootDownload;
    case SECTION_BPSET_NORMAL: return &bpSetNormal;
    case SECTION_BPSET_BOOT: return &bpSetBoot;
    case SECTION_CRC_SUM_READ: return &crcSumRead;
    case SECTION_BOOT_BLANK: return &bootBlank;
    case SECTION_SHORT_READ: return &shortRead;
    case SECTION_SHORT_PROGRAM: return &shortProgram;
    case SECTION_ALL_BLOCK_BLANK: return &allBlockBlank;
    case SECTION_BOOT_SUM_READ: return &bootSumRead;
    case SECTION_ONES_COMP_SUM_READ: return &onesCompSumRead;
    default: return nullptr;
  }
}

CMcuCommand* CMcuDevice::CommandGroup(int sectionId) {
  return const_cast<CMcuCommand*>(static_cast<const CMcuDevice&>(*this).CommandGroup(sectionId));
}
