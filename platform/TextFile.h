#pragma once
// Text files read as bytes, line by line, with one trailing CR removed from
// each line (every other character kept); text written with CR LF.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Next line without its LF and one trailing CR; FALSE at the end of the file.
  bool ReadLine(std::string& line);
  // Back to the start of the file.
  void Rewind();
  void Close();

 private:
  std::FILE* file_ = nullptr;
};

// Reads the whole file as lines; FALSE when it cannot be opened.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

// Writes text, turning every LF that is not already preceded by CR into CR LF.
class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  bool Open(const std::string& path, bool append = false);
  bool IsOpen() const { return file_ != nullptr; }
  bool Write(std::string_view text);
  bool WriteLine(std::string_view text) { return Write(text) && Write("\n"); }
  bool Flush();
  // Forgets a failed write, so that the next one tells again whether it
  // reached the file (the file stays open).
  void ClearError();
  // FALSE when a write or the close failed.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool lastWasCR_ = false;
};

// Writes a whole file atomically (temporary file in the same folder, then
// rename). The bytes are written as given. A new file gets newFileMode
// (less the umask); a file that existed keeps its permissions.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, unsigned newFileMode = 0666);

// Writes a text file (LF line ends written as CR LF, as TextWriter writes
// them) atomically; with `append` the file's present bytes come first. A
// failed write leaves the file exactly as it was (FALSE, errno set).
bool WriteCrLfTextAtomic(const std::string& path, std::string_view text, bool append,
                         unsigned newFileMode = 0666);

// The same in steps, for files written piece by piece: Open makes the
// temporary file (FALSE, errno set, when the target may not be written),
// Write appends, Commit renames it over the target. A writer that is not
// committed (Abandon, or its end) removes its temporary file and leaves the
// target exactly as it was.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter() { Abandon(); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  bool Open(const std::string& path, unsigned newFileMode = 0666);
  bool Write(std::string_view bytes);
  bool Commit();
  void Abandon();

 private:
  std::string target_, folder_, temp_;
  int fd_ = -1;
  bool ok_ = false;
};

}  // namespace platform
