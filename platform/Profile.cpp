#include "platform/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"

namespace platform {

namespace {

// The longest value a read gives back (a 4096-byte buffer with its NUL).
constexpr std::size_t kMaxValue = 4095;

// What tells one state of a file on disk from another.
struct Stamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};

  bool operator==(const Stamp& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

Stamp MakeStamp(const struct stat& st) {
  Stamp s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  s.ctime = st.st_ctim;
  return s;
}

struct Section {
  std::size_t header = 0;  // line of "[name]"
  std::size_t end = 0;     // one past its last line
  std::unordered_map<std::string, std::size_t> keys;  // folded name -> first line
  std::vector<std::size_t> keyOrder;                   // first line of each name, in order
};

struct Document {
  Stamp stamp;
  bool readable = true;  // false: the file is there but could not be read
  std::vector<std::string> lines;
  std::vector<Section> sections;
  std::unordered_map<std::string, std::size_t> sectionIndex;  // folded name -> first section
};

enum class LineKind { Other, Section, Key };

// Classifies a line; `name` receives the trimmed section or key name.
LineKind ClassifyLine(std::string_view raw, std::string& name) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == ';') return LineKind::Other;
  if (line[0] == '[') {
    std::size_t close = line.rfind(']');
    if (close != std::string::npos) {
      name = Trim(std::string_view(line).substr(1, close - 1));
      return LineKind::Section;
    }
  }
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) return LineKind::Other;
  name = Trim(std::string_view(line).substr(0, eq));
  return name.empty() ? LineKind::Other : LineKind::Key;
}

std::string KeyValue(std::string_view raw) {
  std::size_t eq = raw.find('=');
  return eq == std::string_view::npos ? std::string() : Trim(raw.substr(eq + 1));
}

void Index(Document& doc) {
  doc.sections.clear();
  doc.sectionIndex.clear();
  Section* current = nullptr;
  std::string name;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    LineKind kind = ClassifyLine(doc.lines[i], name);
    if (kind == LineKind::Section) {
      if (current) current->end = i;
      doc.sections.emplace_back();
      current = &doc.sections.back();
      current->header = i;
      doc.sectionIndex.emplace(ToLower(name), doc.sections.size() - 1);
    } else if (kind == LineKind::Key && current) {
      if (current->keys.emplace(ToLower(name), i).second) current->keyOrder.push_back(i);
    }
  }
  if (current) current->end = doc.lines.size();
}

void SplitLines(std::string_view bytes, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t nl = bytes.find('\n', i);
    std::size_t stop = nl == std::string_view::npos ? bytes.size() : nl;
    std::string_view line = bytes.substr(i, stop - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    i = stop + 1;
  }
}

// Reads the file into `doc`, its stamp taken from the open file.
void Load(const std::string& path, Document& doc) {
  doc = Document{};
  // A FIFO, device or folder in its place is never opened for reading.
  int fd = OpenRegularFile(path);
  if (fd < 0) {
    struct stat st{};
    if (errno != ENOENT && stat(path.c_str(), &st) == 0) {
      doc.stamp = MakeStamp(st);
      doc.readable = false;
    }
    return;
  }
  struct stat st{};
  std::string bytes;
  bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  if (ok) {
    doc.stamp = MakeStamp(st);
    char buf[65536];
    for (;;) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      bytes.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  if (!ok) {
    doc.readable = false;
    return;
  }
  SplitLines(bytes, doc.lines);
  Index(doc);
}

std::mutex g_mutex;
std::map<std::string, Document> g_cache;

Stamp CurrentStamp(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 ? MakeStamp(st) : Stamp{};
}

// The parsed file, read again when it changed on disk. Caller holds g_mutex.
Document& Fetch(const std::string& path) {
  auto [it, inserted] = g_cache.try_emplace(path);
  if (inserted || !(it->second.stamp == CurrentStamp(path)) || !it->second.readable)
    Load(path, it->second);
  return it->second;
}

const Section* FindSection(const Document& doc, std::string_view section) {
  auto it = doc.sectionIndex.find(ToLower(Trim(section)));
  return it == doc.sectionIndex.end() ? nullptr : &doc.sections[it->second];
}

// Line of the first occurrence of the key, or npos.
std::size_t FindKey(const Document& doc, std::string_view section, std::string_view key) {
  const Section* s = FindSection(doc, section);
  if (!s) return std::string::npos;
  auto it = s->keys.find(ToLower(Trim(key)));
  return it == s->keys.end() ? std::string::npos : it->second;
}

// Writes the edited lines and takes them as the cached state of the file.
bool Save(const std::string& path, Document& doc) {
  std::string folder = FolderOf(path);
  if (!folder.empty() && !DirectoryExists(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
  }
  std::string bytes;
  std::size_t total = 0;
  for (const std::string& l : doc.lines) total += l.size() + 2;
  bytes.reserve(total);
  for (const std::string& l : doc.lines) {
    bytes += l;
    bytes += "\r\n";
  }
  if (!WriteFileAtomic(path, bytes)) {
    g_cache.erase(path);
    return false;
  }
  Index(doc);
  doc.stamp = CurrentStamp(path);
  return true;
}

std::string Unquote(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

// The value of the key, or false when the file, section or key is absent.
bool Lookup(std::string_view section, std::string_view key, const std::string& file,
            std::string& value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Document& doc = Fetch(file);
  std::size_t line = FindKey(doc, section, key);
  if (line == std::string::npos) return false;
  value = Unquote(KeyValue(doc.lines[line]));
  return true;
}

}  // namespace

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue, const std::string& file) {
  std::string value;
  if (!Lookup(section, key, file, value)) value = std::string(defaultValue);
  if (value.size() > kMaxValue) value.resize(kMaxValue);
  return value;
}

int GetProfileInt(std::string_view section, std::string_view key, int defaultValue,
                  const std::string& file) {
  std::string value;
  if (!Lookup(section, key, file, value)) return defaultValue;
  return ParseInt32(value);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& file) {
  if (file.empty()) return false;
  // A line feed (or NUL) inside a name or value would end its line and start
  // keys or sections of its own: such a text (a file name may hold one) is
  // refused and nothing is written. A carriage return alone ends no line.
  constexpr std::string_view kLineBreaks("\n\0", 2);
  for (std::string_view text : {section, key, value})
    if (text.find_first_of(kLineBreaks) != std::string_view::npos) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  Document& doc = Fetch(file);
  if (!doc.readable) return false;  // never replace a file that could not be read

  std::string keyName = Trim(key);
  std::size_t line = FindKey(doc, section, key);
  if (line != std::string::npos) {
    std::string existing;
    ClassifyLine(doc.lines[line], existing);  // keeps the key as the file spells it
    std::string text = existing + "=" + std::string(value);
    if (doc.lines[line] == text) return true;
    doc.lines[line] = std::move(text);
  } else if (const Section* s = FindSection(doc, section)) {
    std::size_t at = s->end;
    while (at > s->header + 1 && Trim(doc.lines[at - 1]).empty()) --at;
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at),
                     keyName + "=" + std::string(value));
  } else {
    doc.lines.push_back("[" + Trim(section) + "]");
    doc.lines.push_back(keyName + "=" + std::string(value));
  }
  return Save(file, doc);
}

bool WriteProfileInt(std::string_view section, std::string_view key, int value,
                     const std::string& file) {
  return WriteProfileString(section, key, std::to_string(value), file);
}

bool DeleteProfileKey(std::string_view section, std::string_view key, const std::string& file) {
  if (file.empty()) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  Document& doc = Fetch(file);
  std::size_t line = FindKey(doc, section, key);
  if (line == std::string::npos) return true;
  doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(line));
  return Save(file, doc);
}

std::vector<std::string> GetProfileKeys(std::string_view section, const std::string& file) {
  std::vector<std::string> names;
  std::lock_guard<std::mutex> lock(g_mutex);
  const Document& doc = Fetch(file);
  if (const Section* s = FindSection(doc, section)) {
    names.reserve(s->keyOrder.size());
    for (std::size_t line : s->keyOrder) {
      std::string name;
      ClassifyLine(doc.lines[line], name);
      names.push_back(std::move(name));
    }
  }
  return names;
}

void ForgetProfileCache(const std::string& file) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_cache.erase(file);
}

}  // namespace platform
