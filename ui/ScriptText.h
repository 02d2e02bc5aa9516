#pragma once
// How the script editor holds the bytes of a script file as text, without
// losing one of them either way.
//
// A file that is valid UTF-8 shows as such; any other file shows byte for
// byte, each byte as the character of its code (0x00-0xFF). Text typed into
// it is written back the same way: in a byte-for-byte file a character up to
// U+00FF is its byte again, a character beyond that its UTF-8 bytes.
//
// The editor cannot hold a few characters inside a line (it splits the line
// there or drops them): CR, U+2029, U+FDD0 and U+FDD1. Their bytes are held
// as the lone surrogates U+DC00 + byte, which no decoded text holds
// otherwise, and become those bytes again.
#include <QString>
#include <string>
#include <string_view>

namespace ui {

enum class ScriptTextForm { kUtf8, kBytes };

// kUtf8 when the bytes are valid UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF), else kBytes.
ScriptTextForm ScriptTextFormOf(std::string_view bytes);

// The editor's text of the bytes, and the bytes of an editor text; the one
// undoes the other exactly.
QString ScriptTextOf(std::string_view bytes, ScriptTextForm form);
std::string ScriptBytesOf(const QString& text, ScriptTextForm form);

}  // namespace ui
