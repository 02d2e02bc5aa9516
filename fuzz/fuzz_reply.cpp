// The reply check of the programmer link on arbitrary reply text, after a
// frame was sent whose echo the reply may match, then the field readers at
// fixed and input-chosen positions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "link/LinkHost.h"
#include "link/ProgrammerLink.h"

namespace {

// A document that shows nothing and does nothing.
class QuietHost : public ILinkHost {
 public:
  CMcuInfo& McuInfo() override { return info_; }
  void ShowMessage(const std::string&, bool, const std::string&) override {}
  void BuildBlockList(DWORD, DWORD, WORD, int, std::vector<BlockCommand>&) override {}
  bool ZeroWriteProgram(CommandParams&) override { return false; }
  bool DownloadAt(const std::string&, DWORD) override { return false; }
  void SetLinkStatus(DWORD) override {}

 private:
  CMcuInfo info_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietHost host;
  static CProgrammerLink* link = new CProgrammerLink(host);
  const std::string reply(reinterpret_cast<const char*>(data), size);

  // The frame sent: the command and first parameter byte the reply echoes
  // when they are a valid frame, else the system version read 0x10/8C.
  std::string frame;
  const unsigned command = CProgrammerLink::GetHexField(reply, 3, 2);
  const std::string parameters = reply.size() >= 7 ? reply.substr(5, 2) : std::string();
  if (!link->BuildFrame(command, frame, parameters))
    (void)link->BuildFrame(0x10, frame, "8C");  // a valid frame: always built
  link->SetLastSentFrame(frame);
  link->SetLastReply(reply);
  link->m_status = 0;

  // The readers run for their memory safety; their results are not looked at.
  (void)link->CheckReply(reply);
  DWORD value = 0;
  for (std::size_t position : {std::size_t{0}, std::size_t{7}, std::size_t{11}, std::size_t{15},
                               reply.size() / 2, reply.size(), reply.size() + 5}) {
    for (std::size_t digits : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{4},
                               std::size_t{8}}) {
      (void)link->HasReplyField(position, digits);
      (void)link->GetReplyField(position, digits, value);
      (void)CProgrammerLink::GetHexField(reply, position, digits);
    }
  }
  if (size >= 2) {
    const std::size_t position = data[0];
    const std::size_t digits = data[1] % 9;
    (void)link->HasReplyField(position, digits);
    (void)link->GetReplyField(position, digits, value);
    (void)CProgrammerLink::GetHexField(reply, position, digits);
  }
  (void)CProgrammerLink::ReplyChecksum(reply);
  (void)CProgrammerLink::FrameChecksum(reply);
  (void)CProgrammerLink::SumHexTextBytes(reply);
  return 0;
}
