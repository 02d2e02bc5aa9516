#pragma once
// The application's settings over the profile: window placements, the
// three file histories, the dump font and the list of open windows. These
// are members of the application class that keep no state of their own; the
// application inherits them and supplies its open-window list.
#include <string>
#include <vector>

#include "platform/Types.h"
#include "settings/OpenWindowList.h"
#include "settings/ProfileSettings.h"
#include "settings/WindowRecords.h"

class CWinKVZAppSettings {
 public:
  virtual ~CWinKVZAppSettings() = default;

  // The settings store, made with the maker word "Korvan".
  static CProfileSettings& GetProfileSettings();

  // Placement of a frame under its key in "Resume". The load gives FALSE
  // (and leaves the record) when the record is null or the key is absent or
  // empty; the save gives the write result.
  static bool LoadWindowPlacement(const std::string& key, WindowPlacement* placement);
  static bool SaveWindowPlacement(const std::string& key, const WindowPlacement* placement);

  // Histories of five entries, keys "0" to "4". A load appends the entries
  // in order to what the list holds and stops at the first missing or empty
  // one (FALSE); TRUE after five. A save writes the first five non-empty
  // entries under the key of their index and gives the last write result
  // (FALSE when nothing was written); it stops at a failed write. The sound
  // history always delivers "NONE" as its first entry.
  static bool LoadDownloadHistory(std::vector<std::string>& history);
  static bool SaveDownloadHistory(const std::vector<std::string>& history);
  static bool LoadUploadHistory(std::vector<std::string>& history);
  static bool SaveUploadHistory(const std::vector<std::string>& history);
  static bool LoadSoundFileHistory(std::vector<std::string>& history);
  static bool SaveSoundFileHistory(const std::vector<std::string>& history);

  // The dump font from "Resume" / "Font"; always TRUE.
  static bool LoadDumpFont(LogFont& font);

  // "ResumeMenuID": each id in decimal followed by ", ". The load appends
  // the ids that a comma follows and gives TRUE when the key held text.
  static bool SaveOpenWindowList(const OpenWindowList& windows);
  static bool LoadOpenWindowList(std::vector<DWORD>& ids);
  // Saves the application's own list.
  bool SaveOpenWindowList() const { return SaveOpenWindowList(GetOpenWindowList()); }

 protected:
  // The application's list of open child windows.
  virtual const OpenWindowList& GetOpenWindowList() const = 0;
};
