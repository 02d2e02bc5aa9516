// The command forms of the script editor.
#include "script/ScriptForms.h"

namespace {

constexpr char kRangeTemplate[] = "[Start Address],[End Address],[Flash Type(B/N)]\n";
constexpr char kMoveTemplate[] = "[Start Address],[End Address],[Destination Address]\n";
constexpr char kLabelTemplate[] = "[Goto label]\n";

}  // namespace

const ScriptForm ScriptFormTable[kScriptFormCount] = {
    {0x0010, "IT,", "[[Environment setting file name (*.kvi)]\n"},
    {0x8001, "DEVICE_ENTRY_ON\n", ""},
    {0x8002, "DEVICE_ENTRY_OFF\n", ""},
    {0x0081, "ER,", "[All/Block Start Address],[Flash Type(B/N)]\n"},
    {0x8200, "RD,", kRangeTemplate},
    {0x8210, "BL,", kRangeTemplate},
    {0x8220, "VE,", kRangeTemplate},
    {0x0083, "PR,", kRangeTemplate},
    {0x0084, "BS,", "[Block Start Address],[Attribute(R/W)],[Flash Type(B/N)]\n"},
    {0x0086, "BR,", "[Start Address],[End Address]\n"},
    {0xFFFF, "DM,", "[Start Address],[End Address],[Macro Type(1-6)],[Flash Type(B/N)]\n"},
    {0xB110, "BLANK TYPE,", "[Setting Blank check type(Normal/Hi-Speed/All block)]\n"},
    {0xB111, "BLANK TYPE\n", ""},
    {0xB112, "VERIFY TYPE,", "[Setting Verify check type(Normal/Hi-Speed)]\n"},
    {0xB113, "VERIFY TYPE\n", ""},
    {0x8D8D, "BP\n", ""},
    {0xB01C, "SUM READ\n", ""},
    {0x0033, "RC\n", ""},
    {0x0030, "CS,", "[Start Address],[End Address],[Mode(B/W)]\n"},
    {0x0035, "FL,", "[Start Address],[End Address],[Data],[Mode(B/W)]\n"},
    {0x3101, "MO,", kMoveTemplate},
    {0x3100, "CO,", kMoveTemplate},
    {0x0034, "FI,", "[Start Address],[Find Data],[Mode(B/W)]\n"},
    {0x3600, "EX,", "[Start Address],[End Address]\n"},
    {0x3200, "DL,", "[File Name (*.hex,*.mot,*.s)]\n"},
    {0x3201, "UL,", "[File Name (*.hex,*.mot,*.s)],[Start Address],[End Address],[File(I/M)]\n"},
    {0xB003, "DP,", "[Start Address(xxxxxxx0h)],[End Address(xxxxxxxFh)],[Mode(B/W/D)]\n"},
    {0xB001, "MW,", "[Address/+/-],[Data],[Mode(B/W)]\n"},
    {0xB002, "MR,", "[Address/+/-],[Mode(B/W)]\n"},
    {0xB004, "QT\n", ""},
    {0x108B, "AT\n", ""},
    {0xB005, "LOGON,", "[File Name]\n"},
    {0xB007, "LOGOFF\n", ""},
    {0xB00A, "PAUSE\n", ""},
    {0xB010, ":", kLabelTemplate},
    {0xB00F, "GOTO,", kLabelTemplate},
};

const ScriptForm* FindScriptForm(WORD code) {
  for (const ScriptForm& form : ScriptFormTable)
    if (form.code == code) return &form;
  return nullptr;
}

const ScriptFormCommand ScriptFormCommands[kScriptFormCommandCount] = {
    {32807, 0x0010, "Initial setting (IT)"},
    {32935, 0x8001, "Device entry on (DEVICE_ENTRY_ON)"},
    {32936, 0x8002, "Device entry off (DEVICE_ENTRY_OFF)"},
    {32809, 0x0081, "Erase (ER)"},
    {32810, 0x8210, "Blank check (BL)"},
    {32811, 0x8200, "Read (RD)"},
    {32812, 0x0083, "Program (PR)"},
    {32813, 0x8220, "Verify (VE)"},
    {32850, 0x0084, "Block set (BS)"},
    {32851, 0x0086, "Boot read (BR)"},
    {32941, 0x8D8D, "B.P. set (BP)"},
    {32942, 0xB01C, "Sum read (SUM READ)"},
    {32877, 0xFFFF, "Device macro (DM)"},
    {32937, 0xB110, "Blank check type setting (BLANK TYPE)"},
    {32939, 0xB111, "Blank check type reference (BLANK TYPE)"},
    {32938, 0xB112, "Verify check type setting (VERIFY TYPE)"},
    {32940, 0xB113, "Verify check type reference (VERIFY TYPE)"},
    {32817, 0x0030, "RAM checksum (CS)"},
    {32818, 0x0035, "RAM fill (FL)"},
    {32819, 0x3101, "RAM move (MO)"},
    {32878, 0x3100, "RAM copy (CO)"},
    {32822, 0x0033, "RAM clear (RC)"},
    {32852, 0x3600, "RAM exchange (EX)"},
    {32879, 0x0034, "RAM find (FI)"},
    {32820, 0xB001, "Memory write (MW)"},
    {32880, 0xB002, "Memory read (MR)"},
    {32821, 0xB003, "Dump (DP)"},
    {32823, 0x3200, "Download (DL)"},
    {32824, 0x3201, "Upload (UL)"},
    {32825, 0x108B, "Version (AT)"},
    {32826, 0xB004, "Quit (QT)"},
    {32863, 0xB005, "Log on (LOGON)"},
    {32862, 0xB007, "Log off (LOGOFF)"},
    {32864, 0xB00A, "Pause (PAUSE)"},
    {32913, 0xB010, "Label (:)"},
    {32912, 0xB00F, "Goto (GOTO)"},
};

bool ScriptFormCodeOf(DWORD id, WORD& code) {
  if (id == 32858) id = 32809;
  if (id == 32808) {
    code = 0x0031;
    return true;
  }
  for (const ScriptFormCommand& command : ScriptFormCommands) {
    if (command.id == id) {
      code = command.code;
      return true;
    }
  }
  return false;
}
