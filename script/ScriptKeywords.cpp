// The keyword table of the script language and the tokenizer.
#include "script/ScriptKeywords.h"

#include "platform/Strings.h"

// Rows are searched in this order and compared as whole keywords.
const ScriptKeyword ScriptKeywordTable[kScriptKeywordCount] = {
    {"INIT", 0x0010, 1},
    {"IT", 0x0010, 1},
    {"ERASE", 0x0081, 2},
    {"ER", 0x0081, 2},
    {"BLANK", 0x8210, 3},
    {"BL", 0x8210, 3},
    {"READ", 0x8200, 3},
    {"RD", 0x8200, 3},
    {"VERIFY", 0x8220, 3},
    {"VE", 0x8220, 3},
    {"PROGRAM", 0x0083, 3},
    {"PR", 0x0083, 3},
    {"DEVICE MACRO", 0xFFFF, 4},
    {"DM", 0xFFFF, 4},
    {"BLOCK SET", 0x0084, 3},
    {"BS", 0x0084, 3},
    {"BOOT READ", 0x0086, 2},
    {"BR", 0x0086, 2},
    {"BOOT DOWNLOAD", 0x0088, 2},
    {"BD", 0x0088, 2},
    {"BOOT VERSION", 0x0087, 0},
    {"BV", 0x0087, 0},
    {"STATUS READ", 0x0089, 0},
    {"SR", 0x0089, 0},
    {"READ PROTECT WRITE", 0xB012, 0},
    {"PW", 0xB012, 0},
    {"DEVICE MEMSET", 0x008B, 3},
    {"CP", 0x008B, 3},
    {"DEVICE MEMREAD", 0x008C, 2},
    {"CR", 0x008C, 2},
    {"BP SET", 0x008D, 3},
    {"BPS", 0x008D, 3},
    {"BP", 0x8D8D, 0},
    {"CRC SUM READ", 0x008E, 2},
    {"CSR", 0x008E, 2},
    {"SHORT READ", 0xB019, 2},
    {"SREAD", 0xB019, 2},
    {"SHORT PROGRAM", 0xB01A, 2},
    {"SPROG", 0xB01A, 2},
    {"T_RESET OUTPUT HIZ", 0xFFFE, 0},
    {"RO", 0xFFFE, 0},
    {"DOWN LOAD", 0x3200, 1},
    {"DL", 0x3200, 1},
    {"UP LOAD", 0x3201, 4},
    {"UL", 0x3201, 4},
    {"RAM CLEAR", 0x0033, 0},
    {"RC", 0x0033, 0},
    {"CHECK SUM", 0x0030, 3},
    {"CS", 0x0030, 3},
    {"CS_CRC", 0x3004, 3},
    {"FILL", 0x0035, 4},
    {"FL", 0x0035, 4},
    {"COPY", 0x3100, 3},
    {"CO", 0x3100, 3},
    {"MOVE", 0x3101, 3},
    {"MO", 0x3101, 3},
    {"EXCHANGE", 0x3600, 2},
    {"EX", 0x3600, 2},
    {"FIND", 0x0034, 4},
    {"FI", 0x0034, 4},
    {"MEMORY WRITE", 0xB001, 3},
    {"MW", 0xB001, 3},
    {"MEMORY READ", 0xB002, 2},
    {"MR", 0xB002, 2},
    {"DUMP", 0xB003, 3},
    {"DP", 0xB003, 3},
    {"QT", 0xB004, 0},
    {"AT", 0x108B, 0},
    {"PIN CONTACT", 0x108F, 0},
    {"PC", 0x108F, 0},
    {"LOGON", 0xB005, 1},
    {"LOG ON", 0xB005, 1},
    {"LOGON_T", 0xB006, 1},
    {"LOG ON_T", 0xB006, 1},
    {"LOGOFF", 0xB007, 0},
    {"LOG OFF", 0xB007, 0},
    {"LOGOFF_T", 0xB008, 0},
    {"LOG OFF_T", 0xB008, 0},
    {";", 0xB009, -1},
    {"PAUSE", 0xB00A, 0},
    {"OPE MODE DISREGARD", 0xB00B, 0},
    {"OPE MODE DETECT", 0xB00C, 0},
    {"OPE MODE DETECT QUIT", 0xB01B, 0},
    {"TIMEON", 0xB00D, 0},
    {"TIMEOFF", 0xB00E, 0},
    {"GOTO", 0xB00F, 1},
    {":", 0xB010, -1},
    {"SV", 0xB013, 1},
    {"SUM VERIFY", 0xB013, 1},
    {"VDD ROUNDUP", 0xB011, 0},
    {"VDD INPUT", 0x108E, 0},
    {"ENTRY ON", 0xB101, 2},
    {"ENTRY OFF", 0xB102, 2},
    {"INIT VOLT", 0xB103, 2},
    {"INIT PNC", 0xB104, 1},
    {"INIT LOCK", 0xB105, 0},
    {"INIT UNLOCK", 0xB106, 0},
    {"BLANK TYPE", 0xB110, 1},
    {"VERIFY TYPE", 0xB112, 1},
    {"DEVICE_ENTRY_ON", 0x8001, 0},
    {"DEVICE_ENTRY_OFF", 0x8002, 0},
    {"SUM READ", 0xB01C, 3},
    {"DBG_ERASE", 0xB107, 3},
    {"DBG_READ", 0xB108, 4},
    {"DBG_BLANK", 0xB109, 4},
    {"DBG_VERIFY", 0xB10A, 4},
    {"DBG_PROGRAM", 0xB10B, 4},
    {"DBG_BLOCK", 0xB10C, 4},
    {"DBG_BP", 0xB10D, 4},
    {"DEVICE CHECK ON", 0xB10E, 0},
    {"DEVICE CHECK OFF", 0xB10F, 0},
    {"INIT CLEAR", 0xB100, 0},
    {"(", 0xA000, 1},
    {"SET TIMEOUT", 0xA001, 1},
    {"FIRM PROGRAM", 0x5300, 0},
    {"SYSTEM PROGRAM", 0x5301, 0},
    {"DUMP WINDOW OFF", 0xB016, 0},
    {"DUMP WINDOW ON", 0xB017, 0},
};

// Characters collect in one field until a comma closes it, so "FILL,0,1FF,FF" gives four tokens
// and "READ,,5" keeps an empty token in the middle. The caller's vector is cleared first, so the
// same one can serve line after line.
void TokenizeScriptLine(std::string_view line, std::vector<std::string>& tokens) {
  tokens.clear();
  // The length test comes first because front() and back() may not be called on an empty view. A
  // frame returns before the split, so commas inside it stay part of its one argument. A blank
  // outside either parenthesis makes the line an ordinary one, so the text has to arrive trimmed.
  if (line.size() >= 2 && line.front() == '(' && line.back() == ')') {
    tokens.emplace_back("(");
    tokens.emplace_back(line);
    return;
  }
  std::string field;
  for (const char c : line) {
    if (c == ',') {
      tokens.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no comma behind it to close it. "BP" is pushed because the field still
  // holds text; "GOTO," ends with an empty field, which the second test pushes as an empty
  // argument.
  if (!field.empty() || (!line.empty() && line.back() == ',')) tokens.push_back(field);
  // Trimming only after the split keeps the blanks inside a keyword: "BLOCK SET , 1" gives "BLOCK
  // SET" and "1".
  for (std::string& token : tokens) token = platform::Trim(token);
}

// The code is written only on a match, so the caller's value stands after FALSE.
bool LookupKeyword(std::string_view token, WORD& code) {
  // The ";" and ":" rows of the table match only the bare character, so a token such as ";note"
  // has to be caught here, before the search.
  if (!token.empty() && token.front() == ';') {
    code = script_code::kComment;
    return true;
  }
  if (!token.empty() && token.front() == ':') {
    code = script_code::kLabel;
    return true;
  }
  // Because whole keywords are compared, "BP" passes over the "BPS" row above it and still finds
  // its own.
  for (const ScriptKeyword& row : ScriptKeywordTable) {
    if (platform::EqualsNoCase(token, row.keyword)) {
      code = row.code;
      return true;
    }
  }
  return false;
}

// The search runs on past a match; for 0x0035 both "FILL" and "FL" give 4. The 0 for a code
// without a row, such as kBlankTypeReference, looks the same as the 0 of a keyword whose arguments
// are not checked.
int ArgumentCountOf(WORD code) {
  int count = 0;
  for (const ScriptKeyword& row : ScriptKeywordTable)
    if (row.code == code) count = row.argumentCount;
  return count;
}
