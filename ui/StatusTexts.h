#pragma once
// The texts of the device status and the Com I/F status views, worked out
// from the device information and the line state without any window.
#include <string>

#include "device/McuInfo.h"
#include "platform/Types.h"

// Control ids of the device status form (form 1000).
namespace mcuview {
enum : int {
  UnitName = 1000,
  DeviceType = 1001,
  FirstAreaLabel = 1176,
  FirstArea = 1002,
  SecondAreaLabel = 1177,
  SecondArea = 1175,
  BootArea = 1003,
  ClockTiming = 1015,
  UartBps = 1020,
  LockType = 1014,
  McuClock = 1019,
  Vcc = 1017,
  Vpp = 1018,
};
}  // namespace mcuview

// Control ids of the Com I/F status form (form 1001).
namespace serialview {
enum : int {
  ComType = 1173,
  ComPort = 1015,
  Baudrate = 1022,
  ByteSize = 1010,
  Parity = 1011,
  StopBits = 1012,
};
}  // namespace serialview

struct McuStatusTexts {
  std::string unitName;
  std::string deviceType;
  std::string firstAreaLabel;
  std::string firstArea;
  std::string secondAreaLabel;
  std::string secondArea;
  std::string bootArea;
  std::string clockTiming;
  std::string uartBps;
  std::string lockType;
  std::string mcuClock;
  std::string vcc;
  std::string vpp;

  // The text of a value control (labels included); "" for another id.
  std::string Text(int id) const;
  bool operator==(const McuStatusTexts&) const = default;
};

// The selected device and the settings in force, as the device status view
// shows them.
McuStatusTexts BuildMcuStatus(const CMcuInfo& info);

struct SerialStatusTexts {
  std::string comType;
  std::string comPort;
  std::string baudrate;
  std::string byteSize;
  std::string parity;
  std::string stopBits;

  std::string Text(int id) const;
  bool operator==(const SerialStatusTexts&) const = default;
};

// The interface as the Com I/F status view shows it: `rs232c` the
// interface flag, `portOpen` whether the port is open, then its number and
// line speed.
SerialStatusTexts BuildSerialStatus(bool rs232c, bool portOpen, DWORD port, DWORD baudRate);
