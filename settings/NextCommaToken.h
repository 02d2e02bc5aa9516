#pragma once
// Splitter of comma lists such as the saved open-window list.
#include <string>

// Empties `token`, then collects the characters of `text` from `position` up
// to the next comma or the end of the text, and trims the token of blanks on
// both sides. At a comma the position moves past it and the result is true;
// at the end of the text the result is false (the token holds the trimmed
// rest, possibly empty). A position outside the text gives an empty token
// and false, and stays as it is.
bool NextCommaToken(std::string& token, const std::string& text, int& position);
