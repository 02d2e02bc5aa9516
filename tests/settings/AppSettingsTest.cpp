/*
 * Checks how window placements, file histories, the dump font and the open windows become profile
 * texts and come back, odd texts included. Most tests write raw texts with Put, call the static
 * loaders and savers, and look at the profile again with Raw, Keys or Lines. The download history
 * and window list loaders append to the caller's list. The last two tests work without a profile,
 * on the window list and the comma tokenizer alone.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "settings/AppSettings.h"
#include "settings/NextCommaToken.h"
#include "settings/SettingsTestSupport.h"

namespace {

using App = CWinKVZAppSettings;
using History = std::vector<std::string>;

// Supplies its own list through the virtual getter, so that SaveOpenWindowList without an argument
// saves what the test put into windows.
class TestApp : public CWinKVZAppSettings {
 public:
  OpenWindowList windows;

 protected:
  const OpenWindowList& GetOpenWindowList() const override { return windows; }
};

// Gives each field its own negative number, none of which occurs in the texts read over it, so a
// field the loader left alone is recognized.
WindowPlacement Preset() {
  WindowPlacement p;
  p.length = -1; p.flags = -2; p.showCmd = -3; p.minPositionX = -4; p.minPositionY = -5;
  p.maxPositionX = -6; p.maxPositionY = -7; p.normalLeft = -8; p.normalTop = -9;
  p.normalRight = -10; p.normalBottom = -11;
  return p;
}

}  // namespace

// The text order is left, right, top, bottom, unlike the left, top, right, bottom of a Windows
// RECT. The raw text is compared too, because a load and a save that swapped fields alike would
// still round trip.
TEST_F(SettingsTest, PlacementRoundTripKeepsRightBeforeTop) {
  WindowPlacement p;
  p.length = 44; p.flags = 1; p.showCmd = 2; p.minPositionX = 3; p.minPositionY = 4;
  p.maxPositionX = -5; p.maxPositionY = -6; p.normalLeft = 7; p.normalRight = 8;
  p.normalTop = 9; p.normalBottom = 10;
  EXPECT_TRUE(App::SaveWindowPlacement("LogWindow", &p));
  EXPECT_EQ(Raw("Resume", "LogWindow"), "44, 1, 2, 3, 4, -5, -6, 7, 8, 9, 10");

  WindowPlacement back = Preset();
  EXPECT_TRUE(App::LoadWindowPlacement("LogWindow", &back));
  EXPECT_EQ(back, p);
}

TEST_F(SettingsTest, PlacementTextsThatStopEarlyKeepTheCallersFields) {
  const struct {
    const char* text;  // nullptr: key absent
    // True means that the key held a text, not that a number was read: "x, 1" gives true and
    // changes no field.
    bool result;
    int fieldsRead;  // leading fields taken from the text
  } cases[] = {
      {nullptr, false, 0},
      {"", false, 0},
      {"44, 1, 3", true, 3},
      {"44,1,3,4", true, 4},
      {"44 , 1", true, 1},  // a comma must follow a number directly
      {"x, 1", true, 0},
      {"44, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11", true, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(absent)");
    platform::DeleteProfileKey("Resume", "MCUStatus", path_);
    if (c.text) Put("Resume", "MCUStatus", c.text);
    WindowPlacement p = Preset();
    EXPECT_EQ(App::LoadWindowPlacement("MCUStatus", &p), c.result);
    // Fields in text order: length, flags, show, min x/y, max x/y, left, right, top, bottom.
    const int got[11] = {p.length, p.flags, p.showCmd, p.minPositionX, p.minPositionY,
                         p.maxPositionX, p.maxPositionY, p.normalLeft, p.normalRight,
                         p.normalTop, p.normalBottom};
    const WindowPlacement q = Preset();
    const int preset[11] = {q.length, q.flags, q.showCmd, q.minPositionX, q.minPositionY,
                            q.maxPositionX, q.maxPositionY, q.normalLeft, q.normalRight,
                            q.normalTop, q.normalBottom};
    const int fromText[11] = {44, 1, 3, 4, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 11; ++i) {
      // The full text counts up after 44, so field i holds i; its twelfth number, 11, has no field
      // and is ignored.
      if (c.fieldsRead == 11) {
        EXPECT_EQ(got[i], i == 0 ? 44 : i) << i;
      } else {
        EXPECT_EQ(got[i], i < c.fieldsRead ? fromText[i] : preset[i]) << i;
      }
    }
  }
  EXPECT_FALSE(App::LoadWindowPlacement("MCUStatus", nullptr));
  EXPECT_FALSE(App::SaveWindowPlacement("MCUStatus", nullptr));
}

// Keys are read from "0" up to the first absent one, so "3" is not reached while "2" is missing.
// The entries before the gap are still appended, although the result is false.
TEST_F(SettingsTest, HistoryLoadStopsAtTheFirstGapAndAppends) {
  Put("DownLoad Hist", "0", "a.hex");
  Put("DownLoad Hist", "1", "b.hex");
  Put("DownLoad Hist", "3", "d.hex");
  History list = {"kept"};
  EXPECT_FALSE(App::LoadDownloadHistory(list));
  EXPECT_EQ(list, (History{"kept", "a.hex", "b.hex"}));

  Put("DownLoad Hist", "2", "c.hex");
  Put("DownLoad Hist", "4", "e.hex");
  list.clear();
  EXPECT_TRUE(App::LoadDownloadHistory(list));
  EXPECT_EQ(list, (History{"a.hex", "b.hex", "c.hex", "d.hex", "e.hex"}));
}

TEST_F(SettingsTest, HistorySaveWritesNonEmptyEntriesByIndex) {
  using Save = bool (*)(const History&);
  using Load = bool (*)(History&);
  const struct {
    const char* section;
    Save save;
    Load load;
  } histories[] = {
      {"DownLoad Hist", App::SaveDownloadHistory, App::LoadDownloadHistory},
      {"UpLoad Hist", App::SaveUploadHistory, App::LoadUploadHistory},
  };
  for (const auto& h : histories) {
    SCOPED_TRACE(h.section);
    EXPECT_FALSE(h.save({}));
    EXPECT_FALSE(h.save({"", ""}));
    // Only five entries are kept, under "0" to "4"; the sixth is dropped without failing the save.
    EXPECT_TRUE(h.save({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Raw(h.section, "5"), "<absent>");

    // Three entries over five: "3" and "4" stay, so a load gives five.
    EXPECT_TRUE(h.save({"x", "", "z"}));
    EXPECT_EQ(Raw(h.section, "1"), "2");  // the empty entry skipped its key
    History list;
    EXPECT_TRUE(h.load(list));
    EXPECT_EQ(list, (History{"x", "2", "z", "4", "5"}));
  }
}

// The name in slot 0 is stored as given, but a load puts NONE in its place. Two entries are fewer
// than five, so the load reports false although it filled the list.
TEST_F(SettingsTest, SoundHistoryAlwaysStartsWithNone) {
  EXPECT_TRUE(App::SaveSoundFileHistory({"first.wav", "second.wav"}));
  EXPECT_EQ(Raw("Sound File Hist", "0"), "first.wav");
  History list;
  EXPECT_FALSE(App::LoadSoundFileHistory(list));
  EXPECT_EQ(list, (History{"NONE", "second.wav"}));

  std::string entry;
  Put("Sound File Hist", "0", "");
  EXPECT_TRUE(Store().GetSoundFileHistEntry(0, entry));
  EXPECT_EQ(entry, "NONE");
}

// An absent key and a text that cannot be parsed give different fonts: the height is -14 for the
// first and 14 for the second.
TEST_F(SettingsTest, DumpFontFromTheFontText) {
  const std::string longName(40, 'F');
  const struct {
    const char* text;  // nullptr: key absent
    const char* face;
    int height, weight, italic;
  } cases[] = {
      {nullptr, "FixedSys", -14, 400, 0},
      {"Courier New,-12,700,1,0", "Courier New", -12, 700, 1},
      {"Mono,10,400,257", "Mono", 10, 400, 1},   // italic keeps its low 8 bits
      {"Terminal", "FixedSys", 14, 400, 0},      // no comma: the preset
      {"Mono,-12,700,1", "Mono", -12, 700, 1},   // the fourth number is not needed
      {"Mono,-12,700", "FixedSys", 14, 400, 0},  // fewer than three numbers
      {"Mono,-12,bold,0", "FixedSys", 14, 400, 0},
      {",-10,300,0", "", -10, 300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(absent)");
    // The key is not deleted between cases, so the absent case has to stay first in the table.
    if (c.text) Put("Resume", "Font", c.text);
    LogFont f;  // fields the font does not set must come out as preset
    f.lfWidth = 5;
    f.lfUnderline = 1;
    f.lfCharSet = 0;
    f.lfPitchAndFamily = 0;
    EXPECT_TRUE(App::LoadDumpFont(f));
    EXPECT_STREQ(f.lfFaceName, c.face);
    EXPECT_EQ(f.lfHeight, c.height);
    EXPECT_EQ(f.lfWeight, c.weight);
    EXPECT_EQ(f.lfItalic, c.italic);
    EXPECT_EQ(f.lfWidth, 0);
    EXPECT_EQ(f.lfUnderline, 0);
    EXPECT_EQ(f.lfCharSet, 1);
    EXPECT_EQ(f.lfPitchAndFamily, 0x31);
  }

  // The face name of a LOGFONT has 32 characters with the ending zero, so 31 of the 40 letters
  // remain, and the height behind the long name must still be read.
  Put("Resume", "Font", longName + ",-14,400,0,11");
  LogFont f;
  App::LoadDumpFont(f);
  EXPECT_EQ(std::string(f.lfFaceName), longName.substr(0, 31));
  EXPECT_EQ(f.lfHeight, -14);
  EXPECT_EQ(Keys("Resume").size(), 1u);  // the font is never written
}

TEST_F(SettingsTest, OpenWindowListIsSavedWithACommaAfterEveryId) {
  TestApp app;
  app.windows.Add(32784);
  app.windows.Add(32780);
  EXPECT_TRUE(app.SaveOpenWindowList());
  const std::vector<std::string> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ResumeMenuID=32784, 32780, "), lines.end());

  std::vector<DWORD> ids = {1};
  EXPECT_TRUE(App::LoadOpenWindowList(ids));
  EXPECT_EQ(ids, (std::vector<DWORD>{1, 32784, 32780}));

  EXPECT_TRUE(App::SaveOpenWindowList(OpenWindowList{}));
  ids.clear();
  EXPECT_FALSE(App::LoadOpenWindowList(ids));
  EXPECT_TRUE(ids.empty());
}

// An id with no comma behind it is dropped, so the saver's closing comma is needed to keep the
// last one. Empty places between commas are skipped, and a text without ids still gives true.
TEST_F(SettingsTest, OpenWindowListLoadTakesOnlyIdsThatACommaFollows) {
  const struct {
    const char* text;
    bool result;
    std::vector<DWORD> ids;
  } cases[] = {
      {"32802, 32784, ", true, {32802, 32784}},
      {"32802, 32784", true, {32802}},
      {"32802,,32784,", true, {32802, 32784}},
      {" , ", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Put("Resume", "ResumeMenuID", c.text);
    std::vector<DWORD> ids;
    EXPECT_EQ(App::LoadOpenWindowList(ids), c.result);
    EXPECT_EQ(ids, c.ids);
  }
}

// Adding 32780 again drops its earlier place, so the list holds no duplicates. Removing an id that
// is not listed changes nothing.
TEST(OpenWindowListTest, ReopeningMovesAnIdToTheEnd) {
  OpenWindowList list;
  for (DWORD id : {32780u, 32784u, 32802u, 32780u}) list.Add(id);
  EXPECT_EQ(list.Ids(), (std::vector<DWORD>{32784, 32802, 32780}));
  list.Remove(32802);
  list.Remove(11111);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(0), 32784u);
  EXPECT_EQ(list.GetAt(1), 32780u);
}

// True means that a comma ended the token, and the position then stands just behind it: in " 12
// ,34" the comma is at index 4, so it becomes 5. The last token gives false and moves the position
// to the text's length, 7.
TEST(NextCommaTokenTest, Cases) {
  const struct {
    const char* text;
    int start;
    const char* token;
    bool result;
    int position;
  } cases[] = {
      {" 12 ,34", 0, "12", true, 5},
      {" 12 ,34", 5, "34", false, 7},
      {"", 0, "", false, 0},
      {"a,", 0, "a", true, 2},
      {"a,", 2, "", false, 2},
      {",x", 0, "", true, 1},
      {"\t7\t, 8", 0, "7", true, 4},
      {"abc", 9, "", false, 9},
      {"abc", -1, "", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.start));
    // The old content shows that the token is emptied when nothing can be read, also for a start
    // outside the text, where the position stays unchanged.
    std::string token = "old";
    int position = c.start;
    EXPECT_EQ(NextCommaToken(token, c.text, position), c.result);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(position, c.position);
  }
}
