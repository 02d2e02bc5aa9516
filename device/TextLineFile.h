#pragma once
// An open text file for the line-oriented readers of the device files: its
// lines are read once and walked with a position that a section reader can
// move back by one line (so that the caller reads the header it stopped at).
// Lines arrive as the platform's text reader gives them (one trailing CR
// removed, every other character kept).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/TextFile.h"

class TextLineFile {
 public:
  // FALSE when the file cannot be opened; the object then holds no lines.
  bool Open(const std::string& path) {
    lines_.clear();
    position_ = 0;
    open_ = platform::ReadTextLines(path, lines_);
    if (!open_) lines_.clear();
    return open_;
  }
  bool IsOpen() const { return open_; }
  void Close() {
    lines_.clear();
    position_ = 0;
    open_ = false;
  }

  // Next line; FALSE at the end of the file.
  bool ReadLine(std::string& line) {
    if (position_ >= lines_.size()) return false;
    line = lines_[position_++];
    return true;
  }
  // Steps back over the line read last.
  void Unread() {
    if (position_ > 0) --position_;
  }
  void Rewind() { position_ = 0; }

  std::size_t Position() const { return position_; }
  void SetPosition(std::size_t position) { position_ = position < lines_.size() ? position : lines_.size(); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::size_t position_ = 0;
  bool open_ = false;
};
