#pragma once
// An open text file for the line-oriented readers of the device files: its
// lines are read once and walked with a position that a section reader can
// move back by one line (so that the caller reads the header it stopped at).
// Lines arrive as the platform's text reader gives them (one trailing CR
// removed, every other character kept). The file is held as one buffer with
// the line boundaries beside it, so large tables load without a string per
// line.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegularFile.h"

class TextLineFile {
 public:
  // FALSE when the file cannot be opened; the object then holds no lines.
  bool Open(const std::string& path) {
    Close();
    std::FILE* f = platform::OpenRegularFileStream(path);
    if (!f) return false;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data_.append(chunk, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
      data_.clear();
      return false;
    }
    std::size_t start = 0;
    while (start < data_.size()) {
      std::size_t lf = data_.find('\n', start);
      std::size_t end = lf == std::string::npos ? data_.size() : lf;
      std::size_t len = end - start;
      if (len > 0 && data_[start + len - 1] == '\r') --len;  // one trailing CR
      spans_.push_back({start, len});
      start = lf == std::string::npos ? data_.size() : lf + 1;
    }
    open_ = true;
    return true;
  }
  bool IsOpen() const { return open_; }
  void Close() {
    data_.clear();
    spans_.clear();
    position_ = 0;
    open_ = false;
  }

  // Next line; FALSE at the end of the file.
  bool ReadLine(std::string& line) {
    if (position_ >= spans_.size()) return false;
    line.assign(LineAt(position_++));
    return true;
  }
  // Steps back over the line read last.
  void Unread() {
    if (position_ > 0) --position_;
  }
  void Rewind() { position_ = 0; }

  std::size_t Position() const { return position_; }
  void SetPosition(std::size_t position) { position_ = position < spans_.size() ? position : spans_.size(); }
  std::size_t LineCount() const { return spans_.size(); }
  std::string_view LineAt(std::size_t i) const {
    return std::string_view(data_).substr(spans_[i].start, spans_[i].length);
  }

 private:
  struct Span {
    std::size_t start;
    std::size_t length;
  };
  std::string data_;
  std::vector<Span> spans_;
  std::size_t position_ = 0;
  bool open_ = false;
};
