#include "ui/ScriptText.h"

namespace ui {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // a held byte: U+DC00 + byte

bool HeldInALine(char32_t c) { return c != 0x0D && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1; }

// The length of the valid UTF-8 sequence at `at`, with its code point; 0 when
// the bytes there are no valid sequence.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 1;
  char32_t least = 0;
  if (lead < 0x80) {
    c = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, c = lead & 0x07;
  } else {
    return 0;
  }
  if (bytes.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

void AppendHeldBytes(QString& text, std::string_view bytes) {
  for (char b : bytes) text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(b)));
}

void AppendUtf8(std::string& bytes, char32_t c) {
  const auto put = [&](unsigned value) { bytes += static_cast<char>(value); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6)), put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12)), put(0x80 | ((c >> 6) & 0x3F)), put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18)), put(0x80 | ((c >> 12) & 0x3F)), put(0x80 | ((c >> 6) & 0x3F)),
        put(0x80 | (c & 0x3F));
  }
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
