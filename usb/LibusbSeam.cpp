#include "usb/LibusbSeam.h"

#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "usb/DriverCodes.h"
#include "usb/LibusbMapping.h"
#include "usb/ProgrammerUsbId.h"

namespace usb {

// One opened USB device, shared by every device and pipe handle of its path.
// Interfaces are claimed as pipes (or interface requests) need them and
// released with the last handle.
struct LibusbSeam::Device {
  libusb_device_handle* handle = nullptr;
  std::atomic<DWORD> receiveTimeoutMs{kDefaultReceiveTimeoutMs};
  std::mutex claimLock;
  std::set<int> claimed;

  bool Claim(int interfaceNumber) {
    std::lock_guard guard(claimLock);
    if (claimed.count(interfaceNumber)) return true;
    if (libusb_claim_interface(handle, interfaceNumber) != 0) return false;
    claimed.insert(interfaceNumber);
    return true;
  }

  ~Device() {
    for (int i : claimed) libusb_release_interface(handle, i);
    libusb_close(handle);
  }
};

namespace {

struct Member {
  BYTE bus = 0;
  std::vector<BYTE> ports;
  libusb_device* device = nullptr;
  std::string Path() const { return DevicePathFromPorts(bus, ports); }
};

// The programmer's devices of a device list, in bus and port order.
std::vector<Member> Members(libusb_device** list, ssize_t count) {
  std::vector<Member> members;
  for (ssize_t i = 0; i < count; ++i) {
    libusb_device_descriptor dd{};
    if (libusb_get_device_descriptor(list[i], &dd) != 0 || dd.idVendor != kProgrammerUsbVendorId)
      continue;
    Member m;
    m.device = list[i];
    m.bus = libusb_get_bus_number(list[i]);
    BYTE ports[8] = {};
    const int n = libusb_get_port_numbers(list[i], ports, static_cast<int>(sizeof ports));
    if (n > 0) m.ports.assign(ports, ports + n);
    members.push_back(std::move(m));
  }
  std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
    return std::tie(a.bus, a.ports) < std::tie(b.bus, b.ports);
  });
  return members;
}

// A device list that frees itself.
class DeviceList {
 public:
  explicit DeviceList(libusb_context* context)
      : count_(context ? libusb_get_device_list(context, &list_) : 0) {}
  ~DeviceList() {
    if (list_) libusb_free_device_list(list_, 1);
  }
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
  std::vector<Member> Programmers() const {
    return count_ > 0 ? Members(list_, count_) : std::vector<Member>{};
  }

 private:
  libusb_device** list_ = nullptr;
  ssize_t count_ = 0;
};

std::vector<EndpointInfo> InterfaceEndpoints(libusb_device_handle* handle, int interfaceNumber) {
  std::vector<EndpointInfo> endpoints;
  libusb_config_descriptor* config = nullptr;
  if (libusb_get_active_config_descriptor(libusb_get_device(handle), &config) != 0)
    return endpoints;
  for (int i = 0; i < config->bNumInterfaces; ++i) {
    const libusb_interface& itf = config->interface[i];
    if (itf.num_altsetting < 1 || itf.altsetting[0].bInterfaceNumber != interfaceNumber) continue;
    const libusb_interface_descriptor& alt = itf.altsetting[0];
    for (int e = 0; e < alt.bNumEndpoints; ++e)
      endpoints.push_back({alt.endpoint[e].bEndpointAddress, alt.endpoint[e].bmAttributes});
    break;
  }
  libusb_free_config_descriptor(config);
  return endpoints;
}

// bmRequestType of a standard request to the device, IN.
constexpr BYTE kStandardDeviceIn = 0x80;

int ClampLength(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, 0xFFFF)); }

}  // namespace

LibusbSeam::~LibusbSeam() {
  {
    std::map<Handle, Opened> closing;
    std::lock_guard guard(lock_);
    closing.swap(handles_);
  }
  devices_.clear();
  if (context_) libusb_exit(context_);
}

libusb_context* LibusbSeam::Context() {
  std::lock_guard guard(lock_);
  if (!contextTried_) {
    contextTried_ = true;
    if (libusb_init(&context_) != 0) context_ = nullptr;
  }
  return context_;
}

bool LibusbSeam::EnumerateMember(DWORD index, std::string& path) {
  const DeviceList list(Context());
  const std::vector<Member> members = list.Programmers();
  if (index >= members.size()) return false;
  path = members[index].Path();
  return true;
}

std::shared_ptr<LibusbSeam::Device> LibusbSeam::DeviceFor(const std::string& path) {
  std::lock_guard opening(openLock_);  // one record per path
  {
    std::lock_guard guard(lock_);
    if (auto it = devices_.find(path); it != devices_.end()) {
      if (auto device = it->second.lock()) return device;
      devices_.erase(it);
    }
  }
  const DeviceList list(Context());
  for (const Member& m : list.Programmers()) {
    if (m.Path() != path) continue;
    libusb_device_handle* handle = nullptr;
    if (libusb_open(m.device, &handle) != 0) return nullptr;
    libusb_set_auto_detach_kernel_driver(handle, 1);
    auto device = std::make_shared<Device>();
    device->handle = handle;
    std::lock_guard guard(lock_);
    devices_[path] = device;
    return device;
  }
  return nullptr;
}

Handle LibusbSeam::Add(Opened opened) {
  std::lock_guard guard(lock_);
  const Handle h = next_++;
  handles_.emplace(h, std::move(opened));
  return h;
}

std::optional<LibusbSeam::Opened> LibusbSeam::Find(Handle handle) {
  std::lock_guard guard(lock_);
  const auto it = handles_.find(handle);
  if (it == handles_.end()) return std::nullopt;
  return it->second;
}

Handle LibusbSeam::OpenDevice(const std::string& path) {
  auto device = DeviceFor(path);
  if (!device) return kInvalidHandle;
  return Add(Opened{std::move(device), false, 0});
}

bool LibusbSeam::IoControl(Handle handle, DWORD code, std::span<const BYTE> input,
                           std::span<BYTE> output, DWORD& returned) {
  returned = 0;
  const auto opened = Find(handle);
  if (!opened) return false;
  Device& d = *opened->device;
  libusb_device_handle* h = d.handle;

  switch (code) {
    case kIoctlResetDevice:
      return libusb_reset_device(h) == 0;

    case kIoctlResetPipe:
      return opened->isPipe && libusb_clear_halt(h, opened->endpoint) == 0;

    case kIoctlControlIn:
    case kIoctlControlOut: {
      const bool in = code == kIoctlControlIn;
      const auto header = ControlRequestHeader::Decode(input);
      if (!header) return false;
      const auto requestType = RequestTypeForUrb(header->urbFunction, in);
      if (!requestType) return false;
      // Requests to an interface want it claimed; when that fails the
      // kernel decides on the request itself.
      if ((*requestType & 0x1F) == LIBUSB_RECIPIENT_INTERFACE) d.Claim(header->index & 0xFF);
      const std::span<const BYTE> data = input.subspan(kControlHeaderSize);
      BYTE* bytes = in ? output.data() : const_cast<BYTE*>(data.data());
      const int length = ClampLength(in ? output.size() : data.size());
      const int r =
          libusb_control_transfer(h, *requestType, header->request, header->value, header->index,
                                  bytes, static_cast<uint16_t>(length), kControlTimeoutMs);
      if (r < 0) return false;
      if (in) returned = static_cast<DWORD>(r);
      return true;
    }

    case kIoctlGetDescriptor: {
      if (input.size() < 4) return false;
      const BYTE type = input[0], index = input[1];
      const WORD language = GetWord(&input[2]);
      const int r = libusb_control_transfer(
          h, kStandardDeviceIn, LIBUSB_REQUEST_GET_DESCRIPTOR,
          static_cast<uint16_t>(type << 8 | index), language, output.data(),
          static_cast<uint16_t>(ClampLength(output.size())), kStandardTimeoutMs);
      if (r < 0) return false;
      returned = static_cast<DWORD>(r);
      return true;
    }

    case kIoctlCheck: {
      BYTE status[2] = {};
      const int r = libusb_control_transfer(h, kStandardDeviceIn, LIBUSB_REQUEST_GET_STATUS, 0, 0,
                                            status, 2, kStandardTimeoutMs);
      if (r < 0) return false;
      BYTE word[4] = {};
      PutDword(word, 1);  // the device answers
      returned = static_cast<DWORD>(std::min<std::size_t>(4, output.size()));
      std::copy_n(word, returned, output.begin());
      return true;
    }

    case kIoctlGetStatus: {
      if (input.size() < 4) return false;
      const auto requestType = StandardRequestType(GetWord(&input[0]), true);
      if (!requestType) return false;
      BYTE status[2] = {};
      const int r = libusb_control_transfer(h, *requestType, LIBUSB_REQUEST_GET_STATUS, 0,
                                            GetWord(&input[2]), status, 2, kStandardTimeoutMs);
      if (r < 0) return false;
      returned =
          static_cast<DWORD>(std::min<std::size_t>(static_cast<std::size_t>(r), output.size()));
      std::copy_n(status, returned, output.begin());
      return true;
    }

    case kIoctlReceiveTimeout: {
      if (input.size() < 4) return false;
      const DWORD ms = GetDword(input.data());
      d.receiveTimeoutMs = ms == 0 ? kDefaultReceiveTimeoutMs : ms;
      return true;
    }

    default:
      return false;
  }
}

Handle LibusbSeam::OpenPipe(const std::string& name) {
  const auto parts = SplitPipeName(name);
  if (!parts) return kInvalidHandle;
  auto device = DeviceFor(parts->devicePath);
  if (!device || !device->Claim(parts->interfaceNumber)) return kInvalidHandle;
  const std::vector<EndpointInfo> endpoints =
      InterfaceEndpoints(device->handle, parts->interfaceNumber);
  const auto endpoint = EndpointForPipe(endpoints, parts->pipe);
  if (!endpoint) return kInvalidHandle;
  return Add(Opened{std::move(device), true, *endpoint});
}

bool LibusbSeam::ReadPipe(Handle pipe, std::span<BYTE> buffer, DWORD& moved) {
  moved = 0;
  const auto opened = Find(pipe);
  if (!opened || !opened->isPipe || !(opened->endpoint & LIBUSB_ENDPOINT_IN)) return false;
  int transferred = 0;
  const int length = static_cast<int>(std::min<std::size_t>(buffer.size(), INT_MAX));
  const int r = libusb_bulk_transfer(opened->device->handle, opened->endpoint, buffer.data(),
                                     length, &transferred, opened->device->receiveTimeoutMs.load());
  moved = static_cast<DWORD>(std::clamp(transferred, 0, length));
  return r == 0;
}

bool LibusbSeam::WritePipe(Handle pipe, std::span<const BYTE> data, DWORD& moved) {
  moved = 0;
  const auto opened = Find(pipe);
  if (!opened || !opened->isPipe || (opened->endpoint & LIBUSB_ENDPOINT_IN)) return false;
  int transferred = 0;
  const int length = static_cast<int>(std::min<std::size_t>(data.size(), INT_MAX));
  const int r =
      libusb_bulk_transfer(opened->device->handle, opened->endpoint, const_cast<BYTE*>(data.data()),
                           length, &transferred, kWriteTimeoutMs);
  moved = static_cast<DWORD>(std::clamp(transferred, 0, length));
  return r == 0;
}

bool LibusbSeam::Close(Handle handle) {
  std::optional<Opened> closing;  // released outside the lock
  {
    std::lock_guard guard(lock_);
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return false;
    closing = std::move(it->second);
    handles_.erase(it);
  }
  return true;
}

}  // namespace usb
