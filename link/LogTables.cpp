// The three code tables of the result texts and their look-ups. The rows are
// kept in their documented order: a look-up walks from the first row and the
// first row of a code wins, so later rows of the same code are never used.
#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "platform/Format.h"

#include <string>
#include <utility>

// Turns result codes and status words into printable text. Each look-up scans one constant table
// and hands back a printf-style format, leaving the placeholders to the caller. The header and
// result look-ups fail with an empty text on an unknown code, whereas the error look-up falls back
// to a general row and still delivers a text. ErrorTextOfStatus goes further: it reduces a status
// word to its class, takes the row of that class, fills in the status detail itself and adds a
// stored reason when the status is a line failure. That reason is the only changeable state here,
// and SetLineFailureReason must have stored it before the text is asked for.
const CodeTextEntry LogHeaderTable[64] = {
    {0x10, ">Environment Setting\n [Use Device]\n  MCU unit        %s\n  Device type     %s\n  Clock timing    %s\n  Uart Bps        %s\n  Lock type       %s\n  Mcu clock       %s\n [Com I/F]\n  Com type        %s\n  Com port        %s\n  Com baudrate    %s\n\n"},
    {0x11, ">Generic Boot Device Setting\n  Clock Mode                     %s\n  Uart Bps                       %s\n  Clock Type                     %s\n  Input Clock                    %s\n  Main Clock Multiplier          %s\n  Peripheral Clock Multiplier    %s\n\n"},
    {0x0100, ">Offset Setting \n [RAM Offset] \n  %08XH -> %08XH\n  Offset Dump View : %s\n [MCU Offset] \n  %08XH -> %08XH\n"},
    {0x0101, ">Offset Setting \n [RAM Offset] \n  First : %08XH -> %08XH\n  Second: %08XH -> %08XH\n  Offset Dump Vew : %s\n [MCU Offset] \n  First : %08XH -> %08XH\n  Second: %08XH -> %08XH\n"},
    {0x108B, ">Version \n"},
    {0x108F, ">Pin Contact Info \n"},
    {0x30, ">Checksum : %d sec.\n Mode : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x3100, ">Copy : %d sec.\n Start address        %08XH\n End   address        %08XH\n Destination address  %08XH\n"},
    {0x3101, ">Move : %d sec.\n Start address        %08XH\n End   address        %08XH\n Destination address  %08XH\n"},
    {0x3200, ">DownLoad : %d sec.\n File name  %s\n"},
    {0x3201, ">UpLoad : %d sec.\n File name  %s\n Hex type : %s\n Start  address  %08XH\n End    address  %08XH\n"},
    {0x33, ">RAM Clear : %d sec.\n"},
    {0x34, ">Find : %d sec.\n Mode : %s\n Start address   %08XH\n End   address   %08XH\n Data            %s\n"},
    {0x35, ">Fill : %d sec.\n Mode : %s\n Start address   %08XH\n End   address   %08XH\n Data            %s\n"},
    {0x3600, ">Exchange : %d sec.\n Start address   %08XH\n End   address   %08XH\n"},
    {0xB000, ">Memory Set : %d sec.\n Mode : %s\n Address     %08XH\n Data        %s\n"},
    {0x80, ">Device entry %s \n Entry address   : %08XH\n Entry algorithm : %02XH\n"},
    {0x8001, ">Device entry On \n VCC Voltage    : %s \n VPP Voltage    : %s \n"},
    {0x8002, ">Device entry Off \n"},
    {0x81, ">Erase : %d sec.\n Flash type : %s\n Erase type : %s\n"},
    {0x81FF, ">Erase : %d sec.\n Flash type : %s\n Erase type : %s\n %s"},
    {0x8200, ">Read : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x8210, ">Blank : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x8211, ">Hi-Speed Blank : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x8212, ">All Block Blank : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x8220, ">Verify : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x8221, ">Checksum Verify : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x8222, ">CRC sum Verify Check : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x8223, ">1's conmplement of sum Verify : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x8224, ">All Block Checksum Verify : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x83, ">Program : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0xFFFF, ">Device Macro : %d sec.\n Flash type : %s\n Start address   %08XH\n End   address   %08XH\n"},
    {0x84, ">Block Set : %d sec.\n Flash type : %s\n Mode : %s\n Type : %s\n"},
    {0x86, ">Boot Read : %d sec.\n Start address   %08XH\n End   address   %08XH\n"},
    {0x88, ">Boot DownLoad : %d sec.\n File name       %s\n Ram  address    %08XH\n"},
    {0x87, ">Boot Version : %d sec.\n"},
    {0x89, ">Status Read : %d sec.\n"},
    {0xB012, ">Protection bit write\n"},
    {0xB014, ">Checksum Read : %d sec.\n"},
    {0xB015, ">Checksum Program : %d sec.\n Start address   %08XH\n End   address   %08XH\n"},
    {0x85, ">ID Collation : %d sec.\n"},
    {0xB01C, ">Sum Read : %d sec.\n"},
    {0x8B, ">Custom Program : %d sec.\n Write address   %08XH\n Write Data      %04XH\n"},
    {0x8C, ">Custom Read : %d sec.\n Read address    %08XH\n"},
    {0x8D, ">B.P. bit Set : %d sec.\n Flash type       %s\n B.P. bit address %08XH\n Type             %s\n"},
    {0x8D8D, ">B.P. protect set : %d sec.\n"},
    {0x8E, ">CRC Sum Read : %d sec.\n Start address   %08XH\n End   address   %08XH\n"},
    {0xFFFE, ">T_Reset output\n"},
    {0x108E, ">T_VDD Input Voltage : %d sec.\n"},
    {0x1000, ">Init output voltage \n T_Vdd output : %1.1fV\n T_Vpp output : %1.1fV\n"},
    {0x100D, ">Init PNC port output \n PNC1 output : %s\n PNC2 output : %s\n PNC3 output : %s\n PNC4 output : %s\n PNC5 output : %s\n ERES output : %s\n"},
    {0xB107, ">Erase : %d sec.\n Erase address   %08XH\n Erase algorithm %02XH\n Erase Mode      %s\n"},
    {0xB108, ">Read : %d sec.\n Start address   %08XH\n End   address   %08XH\n Ram   address   %08XH\n Read  algorithm %02XH\n"},
    {0xB109, ">Blank : %d sec.\n Start address   %08XH\n End   address   %08XH\n Ram   address   %08XH\n Read  algorithm %02XH\n"},
    {0xB10A, ">Verify : %d sec.\n Start address   %08XH\n End   address   %08XH\n Ram   address   %08XH\n Read  algorithm %02XH\n"},
    {0xB10B, ">Program : %d sec.\n Start address   %08XH\n End   address   %08XH\n Ram   address   %08XH\n Prog. algorithm %02XH\n"},
    {0xB10C, ">Block Set : %d sec.\n Block address   %08XH\n Block algorithm %02XH\n Com. Mode       %s\n"},
    {0xB10D, ">B.P. bit Set : %d sec.\n B.P. address    %08XH\n B.P. algorithm  %02XH\n Com. Mode       %s\n"},
    {0x5300, ">F/W Program : %d sec.\n Mode : %s\n"},
    {0xB018, ">Memory count setting\n Data length           %s\n Count method          %s\n Data address(D31-D24) %s\n Data address(D23-D16) %s\n Data address(D15-D8)  %s\n Data address(D7-D0)   %s\n Counter data          %s-%s-%s-%s\n"},
    {0xB110, ">Blank type Setting\n  Blank check type : %s\n *** finished ***\n"},
    {0xB111, ">Blank type Reference\n  Normal blank check command     : %s\n  Hi-Speed blank check command   : %s\n  All block Blank check command  : %s\n  Blank check type setting       : %s\n *** finished ***\n"},
    {0xB112, ">Verify type Setting\n  Verify check type : %s\n *** finished ***\n"},
    {0xB113, ">Verify type Reference\n  Normal Verify check command     : %s\n  Hi-Speed Verify check command   : %s\n  Verify check type setting       : %s\n *** finished ***\n"},
};

// These rows rely on GetLogResultFormat adding one line break. The 0x8200 text therefore ends with
// one break, while the 0x30 text, whose row already carries its own, ends with two. A code listed
// here need not have a heading: 0xB003, 0x8400 and 0x8D00 have no row in LogHeaderTable. Order
// matters for 0x06, which appears twice with different wording: the look-up gives "All area
// erased.", and swapping the two rows would change the printed text.
const CodeTextEntry LogResultTable[59] = {
    {0x10, " *** finished ***"},
    {0x0100, " *** finished ***"},
    {0x108B, " [KVZ-S2] \n  System  Version : %s\n  Monitor Version : %s\n [WinKvzS2] \n  WinKvzS2  Version : %s\n  KVZS2.INF Version : %s\n  %s Version : %s\n *** finished ***\n"},
    {0x108F, " [Data] \n%s [Address] \n%s [Ext. Address] \n%s *** finished ***\n"},
    {0x30, " Checksum        %sH\n *** finished ***\n"},
    {0x3100, " *** finished ***"},
    {0x3101, " *** finished ***"},
    {0x3200, " *** finished ***"},
    {0x3201, " *** finished ***"},
    {0x33, " *** finished ***"},
    {0x34, " Find address    %08XH\n *** finished ***"},
    {0x35, " *** finished ***"},
    {0x3600, " *** finished ***"},
    {0xB000, " *** finished ***"},
    {0xB003, " *** finished ***"},
    {0x3200, " *** finished ***"},
    {0x3201, " *** finished ***"},
    {0x80, " *** finished ***"},
    {0x81, " *** finished ***"},
    {0x81FF, " *** finished ***"},
    {0x8200, " Checksum        %sH\n *** finished ***"},
    {0x8210, " *** finished ***"},
    {0x8220, " Checksum        %sH\n *** finished ***"},
    {0x83, " Checksum        %sH\n *** finished ***"},
    {0xFFFF, " *** finished ***"},
    {0x84, " *** finished ***"},
    {0x8400, " Lock bit : %s\n *** finished ***"},
    {0x86, " Checksum        %04XH\n *** finished ***"},
    {0x88, " *** finished ***"},
    {0x87, " Version : Ver.%c.%c%c\n *** finished ***"},
    {0x89, " SRD : %04XH\n *** finished ***"},
    {0xB012, "Read protect : Enabled"},
    {0x8D, " *** finished ***"},
    {0x8D8D, " *** finished ***"},
    {0x8D00, " BP bit           %s\n *** finished ***"},
    {0xB014, " Data sum        %04XH\n *** finished ***"},
    {0xB015, " Data sum        %04XH\n *** finished ***"},
    {0x85, " *** finished ***"},
    {0xB01C, " Data sum        %sH\n *** finished ***"},
    {0x8B, " *** finished ***"},
    {0x8C, " Read data       %04XH\n *** finished ***"},
    {0x8E, " Checksum        %04XH\n *** finished ***"},
    {0xFFFE, " Output : Hiz -> Hiz"},
    {0x108E, " Voltage : %1.2fV\n *** finished ***"},
    {0x1000, " *** finished ***"},
    {0x100D, " *** finished ***"},
    {0xB107, " *** finished ***"},
    {0xB108, " Checksum        %sH\n *** finished ***"},
    {0xB109, " *** finished ***"},
    {0xB10A, " Checksum        %sH\n *** finished ***"},
    {0xB10B, " Checksum        %sH\n *** finished ***"},
    {0xB10C, " *** finished ***"},
    {0xB10D, " *** finished ***"},
    {0x5300, " *** finished ***"},
    {0xB018, " *** finished ***"},
    {0x06, " All area erased.\t\n *** finished ***"},
    {0x16, " An ID cord check is necessary.\t\n *** finished ***"},
    {0x06, " An ID cord matched.\t\n *** finished ***"},
    {0x26, " An ID cord matched.\t\n User boot mat Erase is possible.\t\n *** finished ***"},
};

// A row's placeholders decide how StatusText can use it. That function supplies one number at
// most, so in the 0x52 row only the first placeholder gets a value there; the address and data
// need a caller that takes the format and fills it in. The 0x99 row must stay, because unlisted
// codes are answered with it. The declared size equals the 73 rows; raising it without adding rows
// would leave default entries at the end, which the look-up would walk through as well.
const CodeTextEntry ErrorMessageTable[73] = {
    {0x20, " Parameter error (%02X)"},
    {0x21, " RAM offset parameter error (%02X)"},
    {0x22, " MCU offset parameter error (%02X)"},
    {0xA0, " %s was not found."},
    {0xA1, " A required part of the table file is missing."},
    {0xA2, "MCU is not found in a table or data is unjust."},
    {0xB0, " Opening of a port or setting is failed."},
    {0xB1, " Communication did time-out."},
    {0xB2, " An error occurred in transmission."},
    {0xB3, " An error occurred in reception."},
    {0xB4, " Injustice data is received."},
    {0xB5, " The length of received data is unjust. "},
    {0xB6, " The command code of received data is unjust."},
    {0xB7, " Checksum of received data is unjust."},
    {0x11, " Charactor error (%02X)"},
    {0x12, " Type error (%02X)"},
    {0x13, " Checksum error (%02X)"},
    {0x53, " Erase Error (%02X)"},
    {0x54, " Erase impossible (%02X)"},
    {0x52, " Blank defect (%02X) (address:%08XH, data:%sH)"},
    {0x51, " Verify defect (%02X) (address:%08XH, ram:%sH, rom:%sH)"},
    {0x50, " Program defect (%02X) (address:%08XH, ram:%sH, rom:%sH)"},
    {0x55, " Lock bit write defect (%02X)"},
    {0x56, " Read protect enabled."},
    {0x57, " B.P. Protect bit write defect"},
    {0x58, " Zero data defect"},
    {0x5F, " Contact defect error (Total contact defect pin: %d)"},
    {0x5E, " Checksum is not in agreement.(Set Checksum:%sH, Dev. Checksum:%sH)"},
    {0x5D, " 00h program defect"},
    {0x80, " Generic Boot Device Error (%02X)"},
    {0x8011, " A sum check error"},
    {0x8012, " A program size error"},
    {0x8021, " A device code disagreement error"},
    {0x8022, " A clock mode disagreement error"},
    {0x8023, " A clock mode choice-free error"},
    {0x8024, " An error impossible of baud rate setting"},
    {0x8025, " A clock error"},
    {0x8026, " A multiplier error"},
    {0x8027, " A movement frequency error"},
    {0x8028, " A control program download note address error"},
    {0x8029, " A block number error"},
    {0x802A, " An address error"},
    {0x802B, " Data length error"},
    {0x8051, " An erase error"},
    {0x8052, " Blank defect (%02X) (Not blank MCU)"},
    {0x8053, " Program defect (%02X) (address:%08XH, ram:%sH, rom:%sH)"},
    {0x8061, " ID collation error (%02X)"},
    {0x8063, " An ID cord disagreement erase error"},
    {0x8064, " A security level error"},
    {0x8080, " A command error"},
    {0x80FF, " Bit rate adjustment error"},
    {0x4000, " Opening of file is failed."},
    {0x01, " System error (%02X)"},
    {0x14, " Format error (%02X)"},
    {0x41, " Device error (%02X)"},
    {0x99, " The other error (%02X)"},
    {0xC0, " The unit code is not corresponding."},
    {0x43, " Data is not found."},
    {0xC000, " The invalid command is appointed."},
    {0xC001, " Argument is unjust."},
    {0xC002, " Command is not executed."},
    {0xC003, " The invalid command is selected."},
    {0xC004, " The address appointment is not correct."},
    {0xC005, " It is unjust environment setting file"},
    {0xC006, " The invalid format is appointed."},
    {0xC007, " Entry %s is completed."},
    {0x82, " ID collation error (%02X)"},
    {0x83, " ID uncollation error (%02X)"},
    {0x84, " Boot sum mismatch error (%02X)"},
    {0xD0, " Read protect enabled.\n\n [Protect Block]\n%s"},
    {0xD1, " Verify defect(CRC checksum is inharmonious. ram:%04XH, rom:%04XH)"},
    {0xD2, " Verify defect(Checksum is inharmonious. ram:%08XH, rom:%08XH)"},
    {0xD3, " Verify defect(Checksum is inharmonious. ram:%04XH, rom:%04XH)"},
};
namespace {

// Taking the array by reference lets the compiler deduce N, so the loop covers exactly the
// declared rows. The result points into the table itself: nothing has to be freed, and it is null
// when no row has the code. Callers must test for null unless the code is known to have a row.
template <std::size_t N>
const CodeTextEntry* Find(const CodeTextEntry (&table)[N], DWORD code) {
  // The scan returns at the first match. For 0x3200 in LogResultTable it stops at the eighth row
  // and does not reach the sixteenth, which has the same code.
  for (const CodeTextEntry& row : table)
    if (row.code == code) return &row;
  return nullptr;
}

// The class whose row stands in for unlisted codes. GetErrorMessageFormat uses that row without a
// null test, so this value and the 0x99 row of ErrorMessageTable have to change together.
constexpr DWORD kOtherErrorClass = 0x99;

}  // namespace

// Gives the heading format exactly as the table holds it; no line break is added, unlike in the
// result and error look-ups. For 0x3200 the caller has to supply the seconds for %d and then the
// file name for %s, in that order. 0xB003 has no heading row, so it gives false.
bool GetLogHeaderFormat(std::string& out, DWORD code) {
  // Clearing first means that a failed look-up leaves an empty text, so a string reused by the
  // caller cannot show the heading of another command.
  out.clear();
  const CodeTextEntry* row = Find(LogHeaderTable, code);
  if (!row) return false;
  out = row->text;
  return true;
}

// Works like GetLogHeaderFormat on LogResultTable. The return value matters because some codes
// have a heading but no result row, for example 0x8211 and 0xB110; the text then stays empty,
// without even the line break. The 0xB110 heading already contains its own finished line.
bool GetLogResultFormat(std::string& out, DWORD code) {
  out.clear();
  const CodeTextEntry* row = Find(LogResultTable, code);
  if (!row) return false;
  out = row->text;
  // The break goes onto the caller's copy, not into the table, so repeated look-ups of one code
  // give the same text.
  out += "\n";
  return true;
}

// Delivers a text for every code; the return value only tells whether the code has a row of its
// own. For 0x77, which has none, the text is " The other error (%02X)" with a line break and the
// result is false. A caller that just needs something to print may therefore ignore the result, as
// StatusText does.
bool GetErrorMessageFormat(std::string& out, DWORD code) {
  out.clear();
  const CodeTextEntry* row = Find(ErrorMessageTable, code);
  // Recorded before row can be redirected to the fallback; testing row afterwards would report
  // unlisted codes as found.
  bool found = row != nullptr;
  if (!found) row = Find(ErrorMessageTable, kOtherErrorClass);
  // No null test is needed: row is either the match or the 0x99 row, which the table contains.
  out = row->text;
  out += "\n";
  return found;
}

// Pointer form for callers that may not want the text: with a null out it only answers whether the
// code has a row. The call inside picks the reference form, because text is a string and not a
// pointer, so both forms give the same answer for a code.
bool GetErrorMessageFormat(std::string* out, DWORD code) {
  std::string text;
  bool found = GetErrorMessageFormat(text, code);
  // The fallback text is handed over too when the code is unlisted; the move avoids a copy of a
  // local that is not used again.
  if (out) *out = std::move(text);
  return found;
}

namespace {

// Holds the one reason text of the process, shared by all links. As a function-local static it is
// constructed on the first call, so it can be used even while other static objects are being
// initialised. Returning a reference lets the same function serve for reading and for assignment.
std::string& LineReason() {
  static std::string reason;
  return reason;
}

// Makes a finished line from a status word: StatusClass picks the row and StatusDetail gives the
// one number. Which Format call runs depends on the first placeholder of the row, so editing a
// text in ErrorMessageTable can move it to the other branch.
std::string StatusText(DWORD status) {
  std::string format;
  // The result can be ignored here, because format is filled even when the class has no row.
  GetErrorMessageFormat(format, StatusClass(status));
  // The detail is a number: it goes only into a number placeholder; a class
  // whose first placeholder is a text prints that text empty.
  switch (platform::FirstConversion(format)) {
    // With class 0x53 and detail 0x05 the text becomes " Erase Error (05)"; with class 0x5F and
    // detail 3 the %d prints 3 as the pin total.
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
      return platform::Format(format, {StatusDetail(status)});
    default:
      // Rows without a placeholder, such as 0xB1, also come here, since they have no place for the
      // detail.
      return platform::Format(format);
  }
}

}  // namespace

// Appends the stored reason only for a line failure, so a reason left from an earlier failure does
// not show up under other errors. Reading does not clear it: two calls with the same line failure
// print the same reason twice.
std::string ErrorTextOfStatus(DWORD status) {
  std::string text = StatusText(status);
  // The status text already ends with a line break, so the reason gets a line of its own, indented
  // by one space. With the reason "port busy", the 0xB0 text is followed by the line " port busy".
  if (IsLineFailure(status) && !LineReason().empty()) text += " " + LineReason() + "\n";
  return text;
}

// Stores a copy that stays in force for later line failures until the next call replaces it. An
// empty string removes the reason, because ErrorTextOfStatus skips an empty one.
void SetLineFailureReason(const std::string& reason) { LineReason() = reason; }
