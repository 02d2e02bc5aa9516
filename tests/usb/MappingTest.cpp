// How driver codes and names map onto USB: request types, endpoints, paths,
// pipe names and the udev rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "usb/DriverCodes.h"
#include "usb/LibusbMapping.h"
#include "usb/ProgrammerUsbId.h"

namespace {

TEST(LibusbMapping, UrbFunctionGivesTheRequestType) {
  struct Case {
    WORD urb;
    int out, in;  // -1: no request type
  };
  // The IN value is the OUT value with the direction bit 0x80 set, as 0x20 and 0xA0. The last row
  // has a valid low byte, 0x18, and shows that the whole WORD is compared.
  const Case cases[] = {
      {0x1A, 0x20, 0xA0}, {0x1B, 0x21, 0xA1}, {0x1C, 0x22, 0xA2}, {0x1F, 0x23, 0xA3},
      {0x17, 0x40, 0xC0}, {0x18, 0x41, 0xC1}, {0x19, 0x42, 0xC2}, {0x20, 0x43, 0xC3},
      {0x00, -1, -1},     {0x1D, -1, -1},     {0x21, -1, -1},     {0x118, -1, -1},
  };
  for (const Case& c : cases) {
    const auto out = usb::RequestTypeForUrb(c.urb, false), in = usb::RequestTypeForUrb(c.urb, true);
    EXPECT_EQ(out ? *out : -1, c.out) << std::hex << c.urb;
    EXPECT_EQ(in ? *in : -1, c.in) << std::hex << c.urb;
  }
  // The recipients 0 to 3 go into the low bits, so recipient 2 gives 0x82; 4 is refused.
  for (WORD recipient = 0; recipient < 4; ++recipient)
    EXPECT_EQ(usb::StandardRequestType(recipient, true), 0x80 | recipient);
  EXPECT_FALSE(usb::StandardRequestType(4, true));
}

TEST(LibusbMapping, PipesAreTheBulkEndpointsByDirection) {
  // OUT listed first, an interrupt endpoint between: pipes still 0 IN, 1 OUT.
  const std::vector<usb::EndpointInfo> endpoints = {
      {0x02, 0x02}, {0x83, 0x03}, {0x81, 0x02}, {0x84, 0x02}, {0x05, 0x01}};
  struct Case {
    BYTE pipe;
    int endpoint;
  };
  // Even pipes count the bulk IN endpoints and odd pipes the bulk OUT ones, in listed order. Pipe
  // 2 is therefore 0x84, as 0x83 is an interrupt endpoint, and pipe 3 has none, as 0x05 is
  // isochronous.
  for (const Case& c : {Case{0, 0x81}, Case{1, 0x02}, Case{2, 0x84}, Case{3, -1}, Case{4, -1}}) {
    const auto e = usb::EndpointForPipe(endpoints, c.pipe);
    EXPECT_EQ(e ? *e : -1, c.endpoint) << int{c.pipe};
  }
}

TEST(LibusbMapping, DevicePathsNameBusAndPorts) {
  const BYTE ports[] = {2, 4, 11};
  // Only the first two of the three ports are passed. With no ports, as in the last check, the
  // dash goes too.
  EXPECT_EQ(usb::DevicePathFromPorts(1, std::span(ports, 2)), "usb:1-2.4");
  EXPECT_EQ(usb::DevicePathFromPorts(3, ports), "usb:3-2.4.11");
  EXPECT_EQ(usb::DevicePathFromPorts(2, {}), "usb:2");
}

TEST(DriverCodes, PipeNamesSplitBackIntoTheirParts) {
  const auto parts = usb::SplitPipeName(usb::PipeName("usb:1-2.4", 3, 201));
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->devicePath, "usb:1-2.4");
  EXPECT_EQ(parts->interfaceNumber, 3);
  EXPECT_EQ(parts->pipe, 201);
  // Each name breaks one part of the form: a number above 255, wrong digit counts, a slash for the
  // backslash, a hex digit string, nothing at all.
  for (const char* bad : {"usb:1-1\\if256pipe000", "usb:1-1\\if00pipe0001", "usb:1-1/if000pipe001",
                          "usb:1-1\\if000pipe01", "\\if0x0pipe001", ""})
    EXPECT_FALSE(usb::SplitPipeName(bad)) << bad;
}

TEST(UdevRule, GrantsTheProgrammersVendorId) {
  // If the rules file cannot be opened the text stays empty and both searches fail.
  std::ifstream in(std::string(WINKVZ_SOURCE_DIR) + "/usb/60-kvzs2.rules");
  std::stringstream text;
  text << in.rdbuf();
  char vendor[64];
  // The id is written as four lower-case hex digits with leading zeros, the form in which the
  // kernel shows idVendor.
  std::snprintf(vendor, sizeof vendor, "ATTR{idVendor}==\"%04x\"", kProgrammerUsbVendorId);
  EXPECT_NE(text.str().find(vendor), std::string::npos);
  EXPECT_NE(text.str().find("TAG+=\"uaccess\""), std::string::npos);
}

}  // namespace
