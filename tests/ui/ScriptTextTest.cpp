// The script editor's text of a file's bytes without a window: which files
// count as UTF-8, and that every byte string comes back from its text in
// either form, with none of the characters the editor cannot hold in a line.
#include <gtest/gtest.h>

#include <string>

#include "ui/ScriptText.h"

namespace {

using ui::ScriptTextForm;

bool HasCharacterTheEditorSplitsAt(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == 0x0D || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1) return true;
  }
  return false;
}

TEST(ScriptText, OnlyValidUtf8CountsAsUtf8) {
  const struct {
    std::string bytes;
    ScriptTextForm form;
  } cases[] = {
      {"", ScriptTextForm::kUtf8},
      {"caf\xC3\xA9 \xE6\x97\xA5 \xF4\x8F\xBF\xBF", ScriptTextForm::kUtf8},  // up to U+10FFFF
      {std::string("\xEF\xBB\xBF\r\0", 5), ScriptTextForm::kUtf8},
      {"caf\xE9", ScriptTextForm::kBytes},
      {"\x80", ScriptTextForm::kBytes},  // a continuation byte alone
      {"\xC3", ScriptTextForm::kBytes},  // cut short
      {"\xC3(", ScriptTextForm::kBytes},
      {"\xC0\x80", ScriptTextForm::kBytes},  // overlong
      {"\xE0\x9F\xBF", ScriptTextForm::kBytes},
      {"\xF0\x8F\xBF\xBF", ScriptTextForm::kBytes},
      {"\xED\xA0\x80", ScriptTextForm::kBytes},  // a surrogate
      {"\xED\xB3\xA9", ScriptTextForm::kBytes},
      {"\xF4\x90\x80\x80", ScriptTextForm::kBytes},  // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", ScriptTextForm::kBytes},
      {"\xFF", ScriptTextForm::kBytes},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::ScriptTextFormOf(c.bytes), c.form) << c.bytes;
}

TEST(ScriptText, EveryByteStringComesBackFromItsText) {
  // Every string of two bytes, in both forms.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      for (ScriptTextForm form : {ScriptTextForm::kUtf8, ScriptTextForm::kBytes}) {
        const QString text = ui::ScriptTextOf(bytes, form);
        ASSERT_EQ(ui::ScriptBytesOf(text, form), bytes) << first << " " << second;
        ASSERT_FALSE(HasCharacterTheEditorSplitsAt(text)) << first << " " << second;
      }
      if (first >= 0x80 && first != 0x0D) {  // byte for byte: the character of the byte
        EXPECT_EQ(ui::ScriptTextOf(bytes, ScriptTextForm::kBytes)[0], QChar(first));
      }
    }
  }
  // Every character of a UTF-8 file shows as itself, save those the editor
  // cannot hold in a line.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const QString character = QString::fromUcs4(&c, 1);
    const std::string bytes = "x" + character.toStdString();
    const QString text = ui::ScriptTextOf(bytes, ScriptTextForm::kUtf8);
    ASSERT_EQ(ui::ScriptBytesOf(text, ScriptTextForm::kUtf8), bytes) << static_cast<unsigned>(c);
    if (c != 0x0D && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1) {
      ASSERT_EQ(text, "x" + character) << static_cast<unsigned>(c);
    } else {
      ASSERT_FALSE(HasCharacterTheEditorSplitsAt(text)) << static_cast<unsigned>(c);
    }
  }
  // Typed into a byte-for-byte file, characters up to U+00FF are their
  // bytes, any other its UTF-8 bytes.
  EXPECT_EQ(ui::ScriptBytesOf(QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"), ScriptTextForm::kBytes),
            "\xE9\xE2\x82\xAC");
  EXPECT_EQ(ui::ScriptBytesOf(QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"), ScriptTextForm::kUtf8),
            "\xC3\xA9\xE2\x82\xAC");
}

}  // namespace
