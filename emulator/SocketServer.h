#pragma once
// The stand-in for the programmer's USB driver: a Unix stream socket on
// which pipelink's emulator back end forwards every driver call in the wire
// format of usb/EmulatorWire.h. Any number of clients, one after the other
// or at once; each connection keeps its own handles, all reach the one
// programmer.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "emulator/UsbDevice.h"

namespace emu {

class SocketServer {
 public:
  SocketServer(Programmer& programmer, std::string path);
  ~SocketServer();
  SocketServer(const SocketServer&) = delete;
  SocketServer& operator=(const SocketServer&) = delete;

  // Binds the socket (an old socket file at the path is replaced) and starts
  // accepting. FALSE with a reason when the path cannot be used.
  bool Start(std::string* error = nullptr);
  // Ends every connection, stops the threads and removes the socket file.
  void Stop();

  const std::string& Path() const { return path_; }
  UsbDevice& Device() { return device_; }
  // Connections accepted so far.
  std::uint32_t Connections() const { return connections_.load(); }

 private:
  struct Connection {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void Accept_();
  void Serve_(Connection& connection);
  bool ReadExact_(int fd, std::uint8_t* out, std::size_t count);
  bool WriteAll_(int fd, const std::vector<std::uint8_t>& bytes);
  void Reap_(bool all);

  UsbDevice device_;
  std::string path_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  std::thread acceptThread_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint32_t> connections_{0};
  std::mutex mutex_;
  std::list<std::unique_ptr<Connection>> clients_;
};

}  // namespace emu
