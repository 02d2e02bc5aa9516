#include "ui/ScriptText.h"

namespace ui {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // a held byte: U+DC00 + byte

bool HeldInALine(char32_t c) { return c != 0x0D && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1; }

// The length of the valid UTF-8 sequence at `at`, with its code point; 0 when
// the bytes there are no valid sequence.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at, char32_t& c) {
  struct Lead {
    unsigned char first, last;  // the lead bytes of this length
    std::size_t length;
    char32_t least;  // the smallest code point not overlong
  };
  static constexpr Lead kLeads[] = {
      {0x00, 0x7F, 1, 0}, {0xC2, 0xDF, 2, 0x80}, {0xE0, 0xEF, 3, 0x800}, {0xF0, 0xF4, 4, 0x10000}};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  for (const Lead& lead : kLeads) {
    if (byte(at) < lead.first || byte(at) > lead.last) continue;
    if (bytes.size() - at < lead.length) return 0;
    c = byte(at) & (0xFF >> (lead.length == 1 ? 1 : lead.length + 1));
    for (std::size_t i = 1; i < lead.length; ++i) {
      if ((byte(at + i) & 0xC0) != 0x80) return 0;
      c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < lead.least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return lead.length;
  }
  return 0;
}

void AppendHeldBytes(QString& text, std::string_view bytes) {
  for (char b : bytes)
    text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(b)));
}

void AppendUtf8(std::string& bytes, char32_t c) {
  if (c < 0x80) {
    bytes += static_cast<char>(c);
    return;
  }
  static constexpr unsigned kLeadBits[] = {0, 0xC0, 0xE0, 0xF0};  // by continuation bytes
  const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  bytes += static_cast<char>(kLeadBits[continuations] | (c >> (6 * continuations)));
  for (int i = continuations - 1; i >= 0; --i)
    bytes += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

}  // namespace

ScriptTextForm ScriptTextFormOf(std::string_view bytes) {
  char32_t c = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8SequenceAt(bytes, at, c);
    if (length == 0) return ScriptTextForm::kBytes;
    at += length;
  }
  return ScriptTextForm::kUtf8;
}

QString ScriptTextOf(std::string_view bytes, ScriptTextForm form) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t c = static_cast<unsigned char>(bytes[at]);
    std::size_t length = form == ScriptTextForm::kUtf8 ? Utf8SequenceAt(bytes, at, c) : 1;
    const bool valid = length != 0;  // else no UTF-8 after all: the byte is held
    if (!valid) length = 1;
    if (!valid || !HeldInALine(c)) {
      AppendHeldBytes(text, bytes.substr(at, length));
    } else if (c < 0x10000) {
      text += QChar(static_cast<char16_t>(c));
    } else {
      text += QChar(QChar::highSurrogate(c));
      text += QChar(QChar::lowSurrogate(c));
    }
    at += length;
  }
  return text;
}

std::string ScriptBytesOf(const QString& text, ScriptTextForm form) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      AppendUtf8(bytes, QChar::surrogateToUcs4(u, text[++i].unicode()));
    } else if (u >= kEscapeBase && u <= kEscapeBase + 0xFF) {
      bytes += static_cast<char>(u - kEscapeBase);
    } else if (form == ScriptTextForm::kBytes && u <= 0xFF) {
      bytes += static_cast<char>(u);
    } else {
      AppendUtf8(bytes, QChar::isSurrogate(u) ? char32_t{0xFFFD} : char32_t{u});
    }
  }
  return bytes;
}

}  // namespace ui
