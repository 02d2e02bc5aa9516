// Script lines on arbitrary input: each line tokenized and looked up, its
// argument count checked, every token read as a number, a width letter and
// a file name, and the line checked as a raw frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/BatchInterpreter.h"
#include "script/ScriptKeywords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    std::vector<std::string> tokens;
    TokenizeScriptLine(line, tokens);
    WORD code = 0;
    if (!tokens.empty() && LookupKeyword(tokens.front(), code)) (void)ArgumentCountOf(code);
    for (const std::string& token : tokens) {
      DWORD value = 0;
      (void)ParseScriptHex(token, value);
      (void)GetDataMask(token);
      (void)CompleteScriptPath(token, "work");
    }
    (void)IsRawFrameForm(line);
    start = end + 1;
  }
  return 0;
}
