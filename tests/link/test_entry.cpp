// Device entry, the single erase, ID texts and collation, the entry around an
// operation and the preparation: their frames and statuses against a
// programmer the test plays, and what they do to a simulated target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntryTestBed.h"
#include "platform/Strings.h"
#include "settings/SettingsConstants.h"

namespace {

using namespace entry_test;

// ---------------------------------------------------------------------------
// Against a programmer played by the test

using EntryCommands = ScriptedBed;

TEST_F(EntryCommands, EntryModeCarriesTheDeviceCheckAndManualEntryFlags) {
  struct Case {
    DWORD mode;
    int checkOff, manual;
    unsigned sent;
  };
  for (const Case& c : {Case{1, 1, 1, 0x15}, Case{0, 0, 0, 0x00}, Case{2, 1, 0, 0x06},
                        Case{2, 0, 1, 0x12}}) {
    host_.info.deviceCheckOff = c.checkOff;
    Device().deviceManualEntry = c.manual;
    programmer_.frames.clear();
    EXPECT_TRUE(link_.DeviceEntry(0x4000, 0x10, c.mode, true));
    ASSERT_EQ(Frames(0x80).size(), 1u);
    EXPECT_EQ(Frames(0x80)[0].First(), c.sent);
    EXPECT_EQ(Frames(0x80)[0].Field(1, 4), 0x4000u);
    EXPECT_EQ(Frames(0x80)[0].Field(5, 1), 0x10u);
  }
}

TEST_F(EntryCommands, EraseTakesAlgorithmAndLengthFromTheArea) {
  CMcuDevice& d = Device();
  d.normalStart = 0x4000, d.normalEnd = 0xFFFF, d.bootStart = 0x1000, d.bootEnd = 0x1FFF;
  d.eraseNormal.algorithm = 0x20, d.eraseNormal.blockAlgorithm = 0x23;
  d.eraseBoot.algorithm = 0x21, d.eraseBoot.blockAlgorithm = 0x24;
  d.eraseBoot.fqzErase = 1;
  struct Case {
    int area;
    BYTE type;
    const char* name;
    int manual, fqz;
    unsigned algorithm, length;
  };
  for (const Case& c : {Case{0, 0, "All Erase", 1, 0, 0x20, 0xC000},
                        Case{0, 0, "All Erase", 0, 0, 0x20, 0},
                        Case{0, 1, "00004000-00007FFF", 0, 1, 0x23, 0x4000},
                        Case{0, 1, "00004000-00007FFF", 0, 0, 0x23, 0},
                        Case{1, 0, "All Erase", 1, 0, 0x21, 0x1000},
                        Case{1, 1, "00001000-00001FFF", 0, 1, 0x24, 0}}) {
    d.eraseNormal.manualErase = d.eraseBoot.manualErase = c.manual;
    d.eraseNormal.fqzErase = c.fqz;
    programmer_.frames.clear();
    EXPECT_TRUE(link_.Erase(0x4000, c.type, c.name, c.area)) << c.name;
    ASSERT_EQ(Frames(0x81).size(), 1u);
    const SentFrame f = Frames(0x81)[0];
    EXPECT_EQ(f.First(), c.type);
    EXPECT_EQ(f.Field(5, 1), c.algorithm) << c.name;
    EXPECT_EQ(f.Field(6, 4), c.length) << c.name;
    EXPECT_TRUE(System(0x00).empty()) << "both erase voltages are 0";
  }
}

TEST_F(EntryCommands, EraseSetsItsVoltagesFirstAndStopsWhenTheyFail) {
  Device().eraseNormal.vdd = 50;
  answer = [](const SentFrame& f) {
    return f.code == 0x10 && f.First() == 0x00 ? Answer{0x0101} : Answer{};
  };
  theLogMessage.FormatRamClear(0, host_.info, 0);  // an earlier command's text
  EXPECT_FALSE(link_.Erase(0x4000, 0, "All Erase", 0));
  EXPECT_EQ(System(0x00).size(), 1u);
  EXPECT_TRUE(Frames(0x81).empty());
  EXPECT_EQ(theLogMessage.text, " System error (01)\n");
}

TEST_F(EntryCommands, EraseAfterAFailureSendsNothingAndReportsIt) {
  link_.m_status = 0x5301;
  EXPECT_FALSE(link_.Erase(0x4000, 0, "All Erase", 0));
  EXPECT_TRUE(programmer_.frames.empty());
  EXPECT_NE(theLogMessage.text.find(">Erase : 0 sec."), std::string::npos);
  EXPECT_NE(theLogMessage.text.find(" Erase Error (01)"), std::string::npos);
}

TEST_F(EntryCommands, IdTextsOfBytes) {
  struct Case {
    const char* typed;
    int format, defaultOnes, gbd, idType;
    DWORD size;
    const char* sent;
  };
  for (const Case& c : {Case{"", 0, 1, 0, 0, 3, "FFFFFF"}, Case{"", 1, 0, 0, 0, 3, "000000"},
                        Case{"AB", 0, 0, 0, 0, 2, "4142"}, Case{"A b", 0, 0, 0, 0, 2, "412062"},
                        Case{"abc", 1, 0, 0, 0, 3, "ABCFFF"}, Case{"abc", 1, 0, 1, 0, 3, "FFFABC"},
                        Case{"12", 1, 0, 0, 1, 3, "12"},
                        Case{"1234567890", 1, 0, 0, 0, 2, "1234567890"}}) {
    host_.info.idInputFormat = c.format;
    host_.info.defaultIdCode = c.defaultOnes;
    Device().gbdPresent = c.gbd;
    Device().idType = static_cast<BYTE>(c.idType);
    Device().idCodeSize = c.size;
    EXPECT_EQ(link_.BuildIdCodeText(c.typed), c.sent) << c.typed;
  }
}

TEST_F(EntryCommands, IdTextsOfTheTwoSeries) {
  struct Case {
    const char* typed;
    BYTE dumpMode;
    int defaultOnes;
    const char* sent;
  };
  Device().idCodeSize = 2;
  for (const Case& c : {Case{"", 3, 1, "01FF01FF"}, Case{"", 4, 1, "03FF03FF"},
                        Case{"", 3, 0, "00000000"}, Case{"1", 3, 0, "01000000"},
                        Case{"abcdef", 4, 0, "0ABC0DEF"}, Case{"123456789", 3, 0, "012304560789"}}) {
    host_.info.defaultIdCode = c.defaultOnes;
    EXPECT_EQ(link_.BuildIdCodeTextSeries(c.typed, c.dumpMode), c.sent) << c.typed;
  }
}

TEST_F(EntryCommands, TheForcedEraseCodeGoesWithItsOptionOnlyWhereTheDeviceAsks) {
  host_.info.idInputFormat = 1;
  Device().idCodeSize = 7;
  Device().id.algorithm = 0x60;
  for (int busyCheck : {1, 0}) {
    Device().idBusyTimeoutCheck = busyCheck;
    programmer_.frames.clear();
    EXPECT_TRUE(link_.IdCollation(0xFFDF, platform::ToLower(AllEraseIdCode)));
    ASSERT_EQ(Frames(0x85).size(), 1u);
    const std::string p = Frames(0x85)[0].params;
    EXPECT_EQ(p.substr(10, 4), "0007");
    EXPECT_EQ(p.substr(14, 14), AllEraseIdCode);
    EXPECT_EQ(p.substr(28), busyCheck ? "6020" : "6000");
  }
}

TEST_F(EntryCommands, AnIdTextTheFrameCannotCarryIsRefused) {
  host_.info.idInputFormat = 1;
  Device().idCodeSize = 7;
  const std::string fits(CProgrammerLink::kMaxIdTextChars, '1');
  EXPECT_TRUE(link_.IdCollation(0, fits));
  EXPECT_EQ(Frames(0x85).size(), 1u);
  EXPECT_FALSE(link_.IdCollation(0, fits + "11"));
  EXPECT_FALSE(link_.IdCollationSilent(0, fits + "11", false, false));
  EXPECT_EQ(Frames(0x85).size(), 1u);
  EXPECT_EQ(link_.m_status, kStatusEndBelowStart);
  EXPECT_EQ(theLogMessage.error, " Parameter error (04)\n");
}

TEST_F(EntryCommands, IdCollationRefusesWhileAnErrorStands) {
  link_.m_status = 0xB100;
  EXPECT_FALSE(link_.IdCollation(0, ""));
  EXPECT_TRUE(programmer_.frames.empty());
  EXPECT_EQ(link_.m_status, 0xB100u);
}

TEST_F(EntryCommands, AnExchangedUnitStopsEveryEntryBeforeAnyVoltage) {
  unitCode_ = 2;
  BlockCommand block;
  block.vdd = 50;
  EXPECT_FALSE(link_.DeviceEntryOnSequence(0, 0x3F00, 50, 50, 0, 0, 0x10, true, false));
  EXPECT_FALSE(link_.DeviceEntryOnSequenceReported(0, 0x3F00, 50, 50, 0, 0, 0x10, true, true));
  EXPECT_FALSE(link_.DeviceEntryOnShort(block, 0, 0x10, false));
  EXPECT_EQ(link_.m_status, kStatusUnitMismatch);
  EXPECT_EQ(programmer_.frames.size(), 3u) << "only the unit code reads";
  EXPECT_EQ(theLogMessage.text, " The unit code is not corresponding.\n");
}

TEST_F(EntryCommands, EntryForAnOperationEndsTheEntryAndAppliesVoltagesByItsPair) {
  CMcuDevice& d = Device();
  d.normalStart = 0x4000, d.bootStart = 0x1000, d.entryAlgorithm2 = 0x11;
  d.vddOutput = 50, d.vppOutput = 120;
  d.eraseNormal.vdd = 50;
  struct Case {
    DWORD operation;
    int area;
    bool voltages;
  };
  for (const Case& c : {Case{0x81, 0, true}, Case{0x81, 1, false}, Case{0x83, 0, false},
                        Case{0x85, 1, true}, Case{0x86, 0, true}, Case{0x86, 1, false},
                        Case{0x87, 0, false}, Case{0xFFFF, 1, true}, Case{0x8220, 0, false},
                        Case{0x1234, 0, true}}) {
    programmer_.frames.clear();
    EXPECT_TRUE(link_.EntryForOperation(c.operation, c.area));
    ASSERT_EQ(Frames(0x80).size(), 1u);
    EXPECT_EQ(Frames(0x80)[0].First(), 0x01u);
    EXPECT_EQ(Frames(0x80)[0].Field(1, 4), c.area == 1 ? 0x1000u : 0x4000u);
    EXPECT_EQ(Frames(0x80)[0].Field(5, 1), 0x11u);
    ASSERT_EQ(System(0x00).size(), c.voltages ? 1u : 0u) << std::hex << c.operation;
    if (c.voltages) {
      EXPECT_EQ(System(0x00)[0].params, "000364F0");
    }
  }
}

TEST_F(EntryCommands, ADeviceEnteredByHandIsLeftAlone) {
  Device().deviceManualEntry = 1;
  EXPECT_TRUE(link_.PrepareDevice(BlockCommand{}, 0x83));
  EXPECT_TRUE(link_.EntryForOperation(0x83, 0));
  EXPECT_TRUE(programmer_.frames.empty());
  EXPECT_TRUE(link_.EntryForOperationReported(0x85, 0, true));
  ASSERT_EQ(Frames(0x80).size(), 1u);
  EXPECT_EQ(Frames(0x80)[0].First(), 0x11u);
  EXPECT_NE(theLogMessage.text.find(">Device entry Off"), std::string::npos);
}

// Entry on answers a detail (0x16: an ID check is necessary; 6: all area
// erased). The preparation goes on from 0, so that its guarded steps run.
TEST_F(EntryCommands, APreparationGoesOnAfterAnEntryThatAnsweredADetail) {
  Device().protect4BitCheck = 1;
  Device().protect4BitAddress = 0x3FF00;
  Device().protect4BitBit = 0x000F;
  for (unsigned detail : {0x16u, 0x06u}) {
    answer = [detail](const SentFrame& f) {
      if (f.code == 0x80) return Answer{detail};
      if (f.code == 0x8C) return Answer{0, "000F"};
      return Answer{};
    };
    programmer_.frames.clear();
    EXPECT_TRUE(link_.PrepareDevice(BlockCommand{}, 0x83));
    EXPECT_EQ(Frames(0x8C).size(), 1u);
    EXPECT_EQ(link_.m_status, 0u);
  }
  // The user's entry keeps the text the detail selects.
  answer = [](const SentFrame& f) { return f.code == 0x80 ? Answer{0x06} : Answer{}; };
  EXPECT_TRUE(link_.DeviceEntryOn(1, 0, "", 0, true, true));
  EXPECT_NE(theLogMessage.text.find(" All area erased."), std::string::npos);
  EXPECT_EQ(host_.info.idCheckNeeded, 0);
}

TEST_F(EntryCommands, AFailureWithoutATextOfItsOwnLeavesItsErrorText) {
  answer = [](const SentFrame& f) { return f.code == 0x80 ? Answer{0x4101} : Answer{}; };
  theLogMessage.FormatRamClear(0, host_.info, 0);
  EXPECT_FALSE(link_.EntryForOperation(0x83, 0));
  EXPECT_EQ(theLogMessage.text, " Device error (01)\n");
  theLogMessage.FormatRamClear(0, host_.info, 0);
  EXPECT_FALSE(link_.PrepareDevice(BlockCommand{}, 0x83));
  EXPECT_EQ(theLogMessage.text, " Device error (01)\n");
}

// ---------------------------------------------------------------------------
// On the emulated programmer

using EntryOnTarget = EmulatedBed;

constexpr DWORD kIdAddress = 0xFFDF;  // KF8A100
const std::vector<std::uint8_t> kId{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};

// KF8A100 as prepared by the program (entry by the link, not by hand),
// holding data and the ID code 11 22 .. 77.
class IdDevice : public EntryOnTarget {
 protected:
  void SetUp() override {
    Start("FLASH8.TBL", "KF8A100", 1,
          {"device=KF8A100", "id-code=11223344556677", "word=4000:1234"});
    Device().deviceManualEntry = 0;
    host_.info.idInputFormat = 1;
    host_.info.tVddType = 1;
  }
  bool Readable() { return Link().CustomRead(0x4000, 0); }
};

TEST_F(IdDevice, CollationWithTheRightCodeOpensTheFlash) {
  EXPECT_TRUE(Link().IdCollationSilent(kIdAddress, "11223344556677", true, false));
  EXPECT_TRUE(OnTarget([](emu::TargetDevice& t) { return t.Entered() && t.IdCollated(); }));
  EXPECT_TRUE(Readable());
  EXPECT_NE(theLogMessage.text.find(" Read data       1234H"), std::string::npos);
}

TEST_F(IdDevice, CollationWithAWrongCodeKeepsTheFlashClosed) {
  EXPECT_FALSE(Link().IdCollationSilent(kIdAddress, "11223344556600", true, false));
  EXPECT_EQ(Link().m_status, 0x8201u);
  EXPECT_EQ(theLogMessage.text, " ID collation error (01)\n");
  Link().m_status = 0;
  EXPECT_FALSE(Readable());
  EXPECT_EQ(Link().m_status, 0x8301u);
  // The dialog's collation after the user's entry.
  Link().m_status = 0;
  EXPECT_TRUE(Link().DeviceEntryOn(1, kIdAddress, "", 0, true, true));
  EXPECT_EQ(host_.info.idCheckNeeded, 1);
  EXPECT_NE(theLogMessage.text.find(" An ID cord check is necessary."), std::string::npos);
  EXPECT_TRUE(Link().IdCollation(kIdAddress, "11223344556677"));
  EXPECT_EQ(host_.info.idCheckNeeded, 0);
  EXPECT_TRUE(Readable());
}

TEST_F(IdDevice, TheForcedEraseCodeErasesTheWholeDevice) {
  Device().idBusyTimeoutCheck = 1;
  EXPECT_TRUE(Link().IdCollationSilent(kIdAddress, AllEraseIdCode, true, false));
  EXPECT_EQ(Link().m_status, 0u);
  EXPECT_TRUE(OnTarget([](emu::TargetDevice& t) {
    return t.forcedErases == 1 && t.IsAllBlank() && t.IdCollated();
  }));
  EXPECT_TRUE(Readable());
  EXPECT_NE(theLogMessage.text.find(" Read data       FFFFH"), std::string::npos);
}

TEST_F(IdDevice, PreparationCollatesAndEntersAgainForEveryBlock) {
  host_.info.idAutoCheck = 1;
  host_.info.idCode = "11223344556677";
  const BlockCommand first = Block(0x4000, 0x7FFF), second = Block(0x8000, 0xFFFF);
  ASSERT_TRUE(Link().PrepareDevice(first, 0x83));
  ASSERT_TRUE(Link().PrepareBlockCommand(first));
  EXPECT_TRUE(Readable());
  // Re-entry before the second block.
  ASSERT_TRUE(Link().EntryForOperation(0x83, 0));
  EXPECT_FALSE(OnTarget([](emu::TargetDevice& t) { return t.Entered(); }));
  ASSERT_TRUE(Link().PrepareDevice(second, 0x83));
  EXPECT_TRUE(Readable());
  ASSERT_TRUE(Link().EntryForOperation(0x83, 0));
  // Each preparation: entry with the collation, its end, the entry proper.
  EXPECT_TRUE(OnTarget([](emu::TargetDevice& t) {
    return t.entriesOn == 4 && t.entriesOff == 4 && t.collations == 2 && !t.Entered();
  }));
}

TEST_F(EntryOnTarget, ADeviceWithoutAnIdIsPreparedWithoutACollation) {
  Start("FLASH8.TBL", "KF8B200", 1, {"word=00000010:ABCD"});
  host_.info.idAutoCheck = 1;  // nothing to collate: the device has no ID code
  ASSERT_TRUE(Link().PrepareDevice(Block(0, 0x1FFFF), 0x8200));
  EXPECT_TRUE(Link().CustomRead(0x10, 0));
  EXPECT_NE(theLogMessage.text.find(" Read data       ABCDH"), std::string::npos);
  EXPECT_TRUE(OnTarget([](emu::TargetDevice& t) {
    return t.Device().deviceName == "KF8B200" && t.Entered() && t.collations == 1;
  }));
}

}  // namespace
