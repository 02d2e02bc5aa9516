/*
 * Moves window placements, file histories, the dump font and the open-window list between memory
 * and the profile. The functions reach one settings store through GetProfileSettings. The three
 * histories share two loops, LoadHistory and SaveHistory, which are handed the store's getter or
 * writer for that history as a member pointer. The open-window list travels as one comma-separated
 * text that the save builds and the load takes apart.
 */
#include "settings/AppSettings.h"

#include <cstddef>

#include "platform/Format.h"
#include "platform/Strings.h"
#include "settings/NextCommaToken.h"
#include "settings/SettingsConstants.h"

namespace {

constexpr std::size_t kHistorySize = 5;

using EntryGetter = bool (CProfileSettings::*)(int, std::string&) const;
using EntryWriter = bool (CProfileSettings::*)(int, const std::string&) const;

bool LoadHistory(EntryGetter get, std::vector<std::string>& history) {
  CProfileSettings& store = CWinKVZAppSettings::GetProfileSettings();
  for (std::size_t i = 0; i < kHistorySize; ++i) {
    std::string entry;
    // Entries read before the gap stay in the list: with keys "0" and "1" filled and "2" missing,
    // two are appended and the result is FALSE.
    if (!(store.*get)(static_cast<int>(i), entry)) return false;
    history.push_back(entry);
  }
  return true;
}

bool SaveHistory(EntryWriter write, const std::vector<std::string>& history) {
  CProfileSettings& store = CWinKVZAppSettings::GetProfileSettings();
  bool result = false;
  for (std::size_t i = 0; i < history.size() && i < kHistorySize; ++i) {
    // Skipping an entry keeps the index of the others: {"a", "", "c"} writes under keys "0" and
    // "2" and leaves key "1" as it was.
    if (history[i].empty()) continue;
    result = (store.*write)(static_cast<int>(i), history[i]);
    if (!result) break;
  }
  return result;
}

}  // namespace

CProfileSettings& CWinKVZAppSettings::GetProfileSettings() {
  return CProfileSettings::Instance(ProfileMakerWord);
}

bool CWinKVZAppSettings::LoadWindowPlacement(const std::string& key,
                                             WindowPlacement* placement) {
  return GetProfileSettings().GetWindowPlacement(key, placement);
}

bool CWinKVZAppSettings::SaveWindowPlacement(const std::string& key,
                                             const WindowPlacement* placement) {
  return GetProfileSettings().WriteWindowPlacement(key, placement);
}

bool CWinKVZAppSettings::LoadDownloadHistory(std::vector<std::string>& history) {
  return LoadHistory(&CProfileSettings::GetDownloadHistEntry, history);
}

bool CWinKVZAppSettings::SaveDownloadHistory(const std::vector<std::string>& history) {
  return SaveHistory(&CProfileSettings::WriteDownloadHistEntry, history);
}

bool CWinKVZAppSettings::LoadUploadHistory(std::vector<std::string>& history) {
  return LoadHistory(&CProfileSettings::GetUploadHistEntry, history);
}

bool CWinKVZAppSettings::SaveUploadHistory(const std::vector<std::string>& history) {
  return SaveHistory(&CProfileSettings::WriteUploadHistEntry, history);
}

bool CWinKVZAppSettings::LoadSoundFileHistory(std::vector<std::string>& history) {
  return LoadHistory(&CProfileSettings::GetSoundFileHistEntry, history);
}

bool CWinKVZAppSettings::SaveSoundFileHistory(const std::vector<std::string>& history) {
  return SaveHistory(&CProfileSettings::WriteSoundFileHistEntry, history);
}

bool CWinKVZAppSettings::LoadDumpFont(LogFont& font) {
  return GetProfileSettings().GetDumpFont(font);
}

bool CWinKVZAppSettings::SaveOpenWindowList(const OpenWindowList& windows) {
  std::string text;
  // Ids 3 and 7 give "3, 7, ". The comma after the last id is needed, since the load drops a token
  // that no comma follows.
  for (DWORD id : windows.Ids()) text += platform::Format("%d, ", {id});
  return GetProfileSettings().WriteResumeMenuId(text);
}

bool CWinKVZAppSettings::LoadOpenWindowList(std::vector<DWORD>& ids) {
  std::string text;
  bool result = GetProfileSettings().GetResumeMenuId(text);
  // NextCommaToken carries its place in the text here from call to call, so it starts at 0 and
  // lives outside the loop.
  int position = 0;
  std::string token;
  while (NextCommaToken(token, text, position)) {
    if (!token.empty()) ids.push_back(platform::ParseDec32(token));
  }
  return result;
}
