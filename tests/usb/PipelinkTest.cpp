// The exports of pipelink against the recording driver seam.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "usb/ProgrammerUsbId.h"
#include "usb/RecordingSeam.h"
#include "usb/pipelink.h"

namespace {

using usb::RecordingSeam;
using usb::SeamCall;
using Bytes = std::vector<BYTE>;

constexpr WORD kProduct = 0x0201;

class PipelinkTest : public ::testing::Test {
 protected:
  static RecordingSeam::Device Programmer(const std::string& path) {
    RecordingSeam::Device d;
    d.path = path;
    d.descriptor =
        RecordingSeam::DeviceDescriptor(0xFF, 0x01, kProgrammerUsbVendorId, kProduct, 0x0042);
    return d;
  }
  int OpenOne() {
    fake.devices = {Programmer("usb:1-1")};
    return Uusbd_Open();
  }
  // The device path of an open slot, read back from the pipe name it gives.
  std::string PathOf(int slot) {
    const UUSBD_PIPE pipe = Uusbd_OpenPipe(slot, 0, 0);
    if (pipe == UUSBD_INVALID_PIPE) return "";
    Uusbd_ClosePipe(pipe);
    const std::string name = fake.CallsOf(SeamCall::Kind::kOpenPipe).back().text;
    return name.substr(0, name.size() - 13);
  }
  bool Closed(usb::Handle h) const {
    for (const SeamCall& c : fake.CallsOf(SeamCall::Kind::kClose))
      if (c.handle == h) return true;
    return false;
  }
  usb::Handle HandleOpenedFor(const std::string& path) const {
    for (const SeamCall& c : fake.CallsOf(SeamCall::Kind::kOpenDevice))
      if (c.text == path) return c.handle;
    return usb::kInvalidHandle;
  }

  RecordingSeam fake;
  usb::ScopedSeam scoped{&fake};
};

TEST_F(PipelinkTest, MaskComparesOnlyTheSelectedDescriptorFields) {
  struct Case {
    DWORD mask;
    std::function<void(std::array<BYTE, 18>&)> differ;  // applied to the first member
    const char* opened;
  };
  const Case cases[] = {
      {0x0C, [](auto& d) { d[8] = 0x11; }, "usb:1-2"},   // vendor id
      {0x0C, [](auto& d) { d[10] = 0x99; }, "usb:1-2"},  // product id
      {0x0C, [](auto& d) { d[4] = 0x00; }, "usb:1-1"},   // class not compared
      {0x01, [](auto& d) { d[4] = 0x00; }, "usb:1-2"},   // class
      {0x02, [](auto& d) { d[5] = 0x07; }, "usb:1-2"},   // subclass
      {0x10, [](auto& d) { d[12] = 0x43; }, "usb:1-2"},  // bcd
      {0x10, [](auto& d) { d[13] = 0x01; }, "usb:1-2"},  // bcd compared as 16 bits
      {0x00,
       [](auto& d) {
         d[8] = 0x11;
         d[4] = 0;
       },
       "usb:1-1"},  // mask 0: first that answers
  };
  for (const Case& c : cases) {
    RecordingSeam seam;
    usb::ScopedSeam use(&seam);
    seam.devices = {Programmer("usb:1-1"), Programmer("usb:1-2")};
    c.differ(seam.devices[0].descriptor);
    const int slot = Uusbd_Open_mask(c.mask, 0xFF, 0x01, kProgrammerUsbVendorId, kProduct, 0x42);
    ASSERT_EQ(slot, 0) << c.mask;
    const auto opens = seam.CallsOf(SeamCall::Kind::kOpenDevice);
    const bool skippedFirst = std::string(c.opened) == "usb:1-2";
    EXPECT_EQ(opens.size(), skippedFirst ? 2u : 1u) << c.mask;
    EXPECT_EQ(opens.back().text, c.opened) << c.mask;
    EXPECT_EQ(seam.OpenHandleCount(), 1u) << "a skipped member is closed, mask " << c.mask;
    Uusbd_Close(slot);
  }
}

TEST_F(PipelinkTest, AllSlotsInUseGiveMinusOneAndTheLowestFreeSlotIsReused) {
  fake.devices = {Programmer("usb:1-1")};
  for (int i = 0; i < 128; ++i) ASSERT_EQ(Uusbd_Open(), i);
  EXPECT_EQ(Uusbd_Open(), -1);
  EXPECT_EQ(fake.OpenHandleCount(), 128u) << "the device opened for no slot is closed again";
  Uusbd_Close(5);
  Uusbd_Close(9);
  EXPECT_EQ(Uusbd_Open(), 5);
}

TEST_F(PipelinkTest, CheckTellsNotOpenAnswersAndSilence) {
  EXPECT_EQ(Uusbd_Check(-1), 1);
  EXPECT_EQ(Uusbd_Check(128), 1);
  EXPECT_EQ(Uusbd_Check(3), 1);  // free slot
  struct Case {
    DWORD word;
    bool callSucceeds;
    int expected;
  };
  for (const Case& c :
       {Case{1, true, 0}, Case{0x100, true, 0}, Case{0, true, 2}, Case{1, false, 2}}) {
    const int slot = OpenOne();
    fake.devices[0].checkWord = c.word;
    fake.ioControlResult = c.callSucceeds;
    EXPECT_EQ(Uusbd_Check(slot), c.expected) << c.word << " " << c.callSucceeds;
    EXPECT_EQ(fake.IoControls(0x220018).back().outputSize, 4u);
    Uusbd_Close(slot);
  }
}

TEST_F(PipelinkTest, RequestsThatCannotBeMadeNeverReachTheDriver) {
  const int slot = OpenOne();
  BYTE buffer[8] = {};
  const std::size_t before = fake.calls.size();
  EXPECT_EQ(Uusbd_ClassRequest(slot, 1, 4, 1, 0, 0, 8, buffer), 0);
  EXPECT_EQ(Uusbd_VendorRequest(slot, 0, 0xFF, 1, 0, 0, 8, buffer), 0);
  EXPECT_EQ(Uusbd_ClassRequest(-1, 1, 0, 1, 0, 0, 8, buffer), 0);
  EXPECT_EQ(Uusbd_SendData(7, 8, buffer), 0);
  EXPECT_EQ(Uusbd_ReceiveData(128, 8, buffer), 0);
  EXPECT_EQ(Uusbd_OpenPipe(-1, 0, 1), UUSBD_INVALID_PIPE);
  EXPECT_EQ(fake.calls.size(), before);
}

TEST_F(PipelinkTest, ControlTransfersCarryTheExactHeader) {
  struct Case {
    const char* what;
    std::function<BOOL(int, BYTE*)> call;
    DWORD code;
    Bytes header;
    std::size_t outputSize;
  };
  const Case cases[] = {
      {"ReceiveData",
       [](int s, BYTE* b) { return Uusbd_ReceiveData(s, 64, b); },
       0x22000C,
       {0x18, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       64},
      {"class IN other",
       [](int s, BYTE* b) { return Uusbd_ClassRequest(s, 1, 3, 0xA1, 0x1234, 0x5678, 9, b); },
       0x22000C,
       {0x1F, 0, 0, 0, 2, 0, 0, 0, 0, 0xA1, 0x34, 0x12, 0x78, 0x56, 0, 0},
       9},
      {"class IN device",
       [](int s, BYTE* b) { return Uusbd_ClassRequest(s, 1, 0, 1, 0, 0, 2, b); },
       0x22000C,
       {0x1A, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
       2},
      {"class IN interface",
       [](int s, BYTE* b) { return Uusbd_ClassRequest(s, 1, 1, 1, 0, 0, 2, b); },
       0x22000C,
       {0x1B, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
       2},
      {"class IN endpoint",
       [](int s, BYTE* b) { return Uusbd_ClassRequest(s, 1, 2, 1, 0, 0x81, 2, b); },
       0x22000C,
       {0x1C, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0x81, 0, 0, 0},
       2},
      {"vendor IN device",
       [](int s, BYTE* b) { return Uusbd_VendorRequest(s, 1, 0, 5, 0, 0, 2, b); },
       0x22000C,
       {0x17, 0, 0, 0, 2, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0},
       2},
      {"vendor IN endpoint",
       [](int s, BYTE* b) { return Uusbd_VendorRequest(s, 1, 2, 5, 0, 0, 2, b); },
       0x22000C,
       {0x19, 0, 0, 0, 2, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0},
       2},
      {"vendor OUT other",
       [](int s, BYTE* b) { return Uusbd_VendorRequest(s, 0, 3, 0x40, 0xBEEF, 2, 0, b); },
       0x220010,
       {0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0xEF, 0xBE, 2, 0, 0, 0},
       0},
  };
  const int slot = OpenOne();
  for (const Case& c : cases) {
    BYTE buffer[64] = {};
    EXPECT_EQ(c.call(slot, buffer), 1) << c.what;
    const SeamCall call = fake.CallsOf(SeamCall::Kind::kIoControl).back();
    EXPECT_EQ(call.number, c.code) << c.what;
    EXPECT_EQ(call.input, c.header) << c.what;
    EXPECT_EQ(call.outputSize, c.outputSize) << c.what;
  }
}

TEST_F(PipelinkTest, SendDataPassesHeaderAndDataAsOneInput) {
  const int slot = OpenOne();
  Bytes data(64);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i + 1);
  EXPECT_EQ(Uusbd_SendData(slot, 64, data.data()), 1);
  const SeamCall call = fake.IoControls(0x220010).back();
  ASSERT_EQ(call.input.size(), 80u);
  EXPECT_EQ(Bytes(call.input.begin(), call.input.begin() + 16),
            (Bytes{0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(call.input.begin() + 16, call.input.end()), data);
  EXPECT_EQ(call.outputSize, 0u);

  fake.ioControlResult = false;
  EXPECT_EQ(Uusbd_SendData(slot, 64, data.data()), 0);
}

TEST_F(PipelinkTest, PipeNamesFollowTheDevicePath) {
  struct Case {
    BYTE interfaceNumber, pipe;
    const char* suffix;
  };
  const int slot = OpenOne();
  for (const Case& c : {Case{0, 1, "\\if000pipe001"}, Case{0, 0, "\\if000pipe000"},
                        Case{12, 100, "\\if012pipe100"}, Case{255, 7, "\\if255pipe007"}}) {
    const UUSBD_PIPE pipe = Uusbd_OpenPipe(slot, c.interfaceNumber, c.pipe);
    EXPECT_NE(pipe, UUSBD_INVALID_PIPE);
    EXPECT_EQ(fake.CallsOf(SeamCall::Kind::kOpenPipe).back().text,
              std::string("usb:1-1") + c.suffix);
    EXPECT_EQ(Uusbd_ClosePipe(pipe), 1);
  }
  fake.pipeOpenFails = true;
  EXPECT_EQ(Uusbd_OpenPipe(slot, 0, 1), UUSBD_INVALID_PIPE);
}

TEST_F(PipelinkTest, GetStatusIsTriedAThousandTimesBeforeAMemberIsPassedOver) {
  struct Case {
    int failures;
    const char* opened;
  };
  for (const Case& c : {Case{999, "usb:1-1"}, Case{1000, "usb:1-2"}}) {
    RecordingSeam seam;
    usb::ScopedSeam use(&seam);
    seam.devices = {Programmer("usb:1-1"), Programmer("usb:1-2")};
    seam.devices[0].statusFailures = c.failures;
    ASSERT_EQ(Uusbd_Open(), 0);
    const usb::Handle first = seam.CallsOf(SeamCall::Kind::kOpenDevice).front().handle;
    std::size_t polls = 0;
    for (const SeamCall& call : seam.IoControls(0x220020)) {
      if (call.handle != first) continue;
      ++polls;
      EXPECT_EQ(call.input, (Bytes{0, 0, 0, 0}));  // recipient device, index 0
      EXPECT_EQ(call.outputSize, 2u);
    }
    EXPECT_EQ(polls, 1000u) << c.failures;
    EXPECT_EQ(seam.CallsOf(SeamCall::Kind::kOpenDevice).back().text, c.opened) << c.failures;
  }
}

// A device that is there but lets every GET_STATUS wait out its time-out
// is passed over after a few seconds, not after 1000 time-outs.
TEST_F(PipelinkTest, ASilentDeviceIsPassedOverAfterAFewSeconds) {
  struct Case {
    std::uint64_t failureMs;  // time each failing call takes
    std::size_t polls;
  };
  for (const Case& c : {Case{1000, 3}, Case{2500, 2}, Case{1, 1000}}) {
    fake.calls.clear();
    fake.nowMs = 0;
    fake.devices = {Programmer("usb:1-1"), Programmer("usb:1-2")};
    fake.devices[0].statusFailures = 1000000;
    fake.devices[0].statusFailureMs = c.failureMs;
    ASSERT_EQ(Uusbd_Open(), 0);
    const std::uint64_t waited = fake.nowMs;
    EXPECT_EQ(PathOf(0), "usb:1-2") << c.failureMs;
    const usb::Handle first = HandleOpenedFor("usb:1-1");
    EXPECT_TRUE(Closed(first));
    std::size_t polls = 0;
    for (const SeamCall& call : fake.IoControls(0x220020)) polls += call.handle == first;
    EXPECT_EQ(polls, c.polls) << c.failureMs;
    EXPECT_LE(waited, 5000u) << c.failureMs;
    Uusbd_Close(0);
  }
}

TEST_F(PipelinkTest, FailingMembersArePassedOverAndALaterOneOpens) {
  fake.devices = {Programmer("usb:1-1"), Programmer("usb:1-2"), Programmer(std::string(260, 'p')),
                  Programmer(std::string(259, 'q'))};
  fake.devices[0].openFails = true;
  fake.devices[1].descriptorFails = true;
  const int slot = Uusbd_Open_mask(0x0C, 0, 0, kProgrammerUsbVendorId, kProduct, 0);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(PathOf(slot), std::string(259, 'q'));
  EXPECT_TRUE(Closed(HandleOpenedFor("usb:1-2")));
  EXPECT_EQ(HandleOpenedFor(std::string(260, 'p')), usb::kInvalidHandle)
      << "too long: never opened";
  EXPECT_EQ(fake.IoControls(0x220014).front().input, (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(fake.IoControls(0x220014).front().outputSize, 18u);

  Uusbd_Close(slot);
  fake.devices.pop_back();
  EXPECT_EQ(Uusbd_Open(), -1) << "no member left";
}

TEST_F(PipelinkTest, DeviceRequestsUseTheirCodesAndInputs) {
  struct Case {
    const char* what;
    std::function<BOOL(int, UUSBD_PIPE)> call;
    DWORD code;
    Bytes input;
    std::size_t outputSize;
    bool onPipe;
  };
  const Case cases[] = {
      {"ResetDevice",
       [](int s, UUSBD_PIPE) { return Uusbd_ResetDevice(s); },
       0x220004,
       {},
       0,
       false},
      {"ResetPipe", [](int, UUSBD_PIPE p) { return Uusbd_ResetPipe(p); }, 0x220008, {}, 0, true},
      {"GetDeviceDescriptor",
       [](int s, UUSBD_PIPE) {
         BYTE b[18];
         return Uusbd_GetDeviceDescriptor(s, b);
       },
       0x220014,
       {1, 0, 0, 0},
       18,
       false},
      {"GetConfigurationDescriptor",
       [](int s, UUSBD_PIPE) {
         BYTE b[9];
         return Uusbd_GetConfigurationDescriptor(s, b, 9);
       },
       0x220014,
       {2, 0, 0, 0},
       9,
       false},
      {"GetStatusEndpoint",
       [](int s, UUSBD_PIPE) {
         WORD st = 0;
         return Uusbd_GetStatusEndpoint(s, 0x81, &st);
       },
       0x220020,
       {2, 0, 0x81, 0},
       2,
       false},
      {"ReceiveTimeOut",
       [](int s, UUSBD_PIPE) { return Uusbd_ReceiveTimeOut(s, 1500); },
       0x220024,
       {0xDC, 0x05, 0, 0},
       0,
       false},
  };
  const int slot = OpenOne();
  const UUSBD_PIPE pipe = Uusbd_OpenPipe(slot, 0, 0);
  const usb::Handle device = HandleOpenedFor("usb:1-1");
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(slot, pipe), 1) << c.what;
    const SeamCall call = fake.CallsOf(SeamCall::Kind::kIoControl).back();
    EXPECT_EQ(call.number, c.code) << c.what;
    EXPECT_EQ(call.handle, c.onPipe ? static_cast<usb::Handle>(pipe) : device) << c.what;
    EXPECT_EQ(call.input, c.input) << c.what;
    EXPECT_EQ(call.outputSize, c.outputSize) << c.what;

    const std::size_t before = fake.calls.size();
    EXPECT_EQ(c.call(-1, UUSBD_INVALID_PIPE), 0) << c.what;
    EXPECT_EQ(fake.calls.size(), before) << c.what << ": not open, driver not called";
  }
}

TEST_F(PipelinkTest, PipeTransfersReportTheBytesMoved) {
  const int slot = OpenOne();
  const UUSBD_PIPE write = Uusbd_OpenPipe(slot, 0, 1), read = Uusbd_OpenPipe(slot, 0, 0);
  const Bytes data(64, 0x5A);
  uint32_t moved = 99;
  fake.writeMoves = 60;
  EXPECT_EQ(Uusbd_WritePipe(write, data.data(), 64, &moved), 1);
  EXPECT_EQ(moved, 60u);
  EXPECT_EQ(fake.CallsOf(SeamCall::Kind::kWritePipe).back().input, data);
  EXPECT_EQ(Uusbd_WritePipe(write, nullptr, 0, &moved), 1) << "zero-length packet";
  EXPECT_TRUE(fake.CallsOf(SeamCall::Kind::kWritePipe).back().input.empty());

  fake.pipeReads = {{1, 2, 3}};
  BYTE buffer[64] = {};
  EXPECT_EQ(Uusbd_ReadPipe(read, buffer, 64, &moved), 1);
  EXPECT_EQ(moved, 3u);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(fake.CallsOf(SeamCall::Kind::kReadPipe).back().outputSize, 64u);

  const std::size_t before = fake.calls.size();
  EXPECT_EQ(Uusbd_ReadPipe(UUSBD_INVALID_PIPE, buffer, 64, &moved), 0);
  EXPECT_EQ(moved, 0u);
  EXPECT_EQ(Uusbd_ClosePipe(UUSBD_INVALID_PIPE), 0);
  EXPECT_EQ(fake.calls.size(), before);
  EXPECT_EQ(Uusbd_ClosePipe(write), 1);
  EXPECT_EQ(Uusbd_ClosePipe(read), 1);
}

TEST_F(PipelinkTest, ReleasingAllSlotsClosesEveryOpenDevice) {
  fake.devices = {Programmer("usb:1-1")};
  const int a = Uusbd_Open(), b = Uusbd_Open(), c = Uusbd_Open();
  Uusbd_Close(b);
  Uusbd_Close(b);  // a free slot: nothing more
  EXPECT_EQ(fake.CallsOf(SeamCall::Kind::kClose).size(), 1u);
  usb::ReleaseAllSlots();
  EXPECT_EQ(fake.OpenHandleCount(), 0u);
  EXPECT_EQ(Uusbd_Check(a), 1);
  EXPECT_EQ(Uusbd_Check(c), 1);
}

}  // namespace
