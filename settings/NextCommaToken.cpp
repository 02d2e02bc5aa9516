#include "settings/NextCommaToken.h"

#include "platform/Strings.h"

bool NextCommaToken(std::string& token, const std::string& text, int& position) {
  token.clear();
  if (position < 0 || static_cast<std::size_t>(position) >= text.size()) return false;
  std::size_t start = static_cast<std::size_t>(position);
  std::size_t comma = text.find(',', start);
  bool found = comma != std::string::npos;
  std::size_t end = found ? comma : text.size();
  token = platform::Trim(std::string_view(text).substr(start, end - start));
  position = static_cast<int>(found ? comma + 1 : text.size());
  return found;
}
