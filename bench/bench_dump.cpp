// Speed of the dump window over 16 MiB of emulated programmer RAM: the view
// pages through 1,000 screens (a 760 x 420 window of the 8-bit mode) with
// its rows read from the emulated programmer's RAM as the link delivers
// them (cells of 16 addresses), painted offscreen.
//
// Printed: the repaint time of a screen whose rows are cached (goal: within
// one frame at 60 Hz, as a ratio to 16.7 ms, at most 1), and the RAM reads
// of a screen not seen before (goal: no more than the rows it shows) and of
// a screen repainted (goal: none). Exit code 1 when a goal is missed.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "emulator/Programmer.h"
#include "operations/WinKVZDoc.h"
#include "ui/MemoryView.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRamBytes = 16 * 1024 * 1024;
constexpr int kScreens = 1000;
constexpr double kFrameMs = 1000.0 / 60;

double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);

  emu::ProgrammerOptions options;
  options.ramSize = kRamBytes;
  emu::Programmer programmer(options);
  std::vector<std::uint8_t> pattern(kRamBytes);
  for (std::uint32_t i = 0; i < kRamBytes; ++i) pattern[i] = static_cast<std::uint8_t>(i * 7 + (i >> 12));
  programmer.WriteRam(0, pattern);

  CWinKVZDoc document;
  CMcuInfo& info = document.m_mcuInfo;
  CMcuDevice device;
  CMcuInfo::ResetDeviceRecord(device);
  info.devices = {device};
  info.selectedDevice = 0;
  info.ramViewStart = 0;
  info.ramViewEnd = kRamBytes - 1;

  CMemoryView view(document);
  view.Cache().SetReader([&programmer](DWORD start, DWORD end, WORD* cells) {
    const std::vector<std::uint8_t> bytes = programmer.ReadRam(start, end - start + 1);
    std::copy(bytes.begin(), bytes.end(), cells);
    return bytes.size() == end - start + 1;
  });
  view.resize(760, 420);
  view.OnInitialUpdate();
  view.show();
  QApplication::processEvents();
  const int rows = view.VisibleRows();
  QImage canvas(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

  long coldReadsMax = 0, warmReads = 0;
  double warmMs = 0, warmWorstMs = 0;
  for (int screen = 0; screen < kScreens; ++screen) {
    // Whole screens, spread over the 16 MiB.
    const qint64 top = static_cast<qint64>(screen) * (view.Lines() / kScreens);
    const long before = view.Cache().Reads();
    view.verticalScrollBar()->setValue(static_cast<int>(top));
    coldReadsMax = std::max(coldReadsMax, view.Cache().Reads() - before);
    view.viewport()->render(&canvas);
    const long warmBefore = view.Cache().Reads();
    const Clock::time_point started = Clock::now();
    view.viewport()->render(&canvas);
    const double ms = Milliseconds(started);
    warmMs += ms;
    warmWorstMs = std::max(warmWorstMs, ms);
    warmReads += view.Cache().Reads() - warmBefore;
  }
  const double mean = warmMs / kScreens;
  const double ratio = mean / kFrameMs;
  std::printf("screen: %d rows of 16 addresses shown (%d whole), 8-bit mode, 760 x 420\n", rows + 1,
              rows);
  std::printf("warm repaint: %.3f ms per screen (worst %.3f ms) = %.3f of a 60 Hz frame (goal <= 1)\n",
              mean, warmWorstMs, ratio);
  std::printf("RAM reads: at most %ld per new screen (goal <= %d rows shown), %ld in %d warm repaints "
              "(goal 0)\n",
              coldReadsMax, rows + 1, warmReads, kScreens);
  const bool ok = ratio <= 1.0 && coldReadsMax <= rows + 1 && warmReads == 0;
  std::printf("%s\n", ok ? "goals met" : "GOAL MISSED");
  return ok ? 0 : 1;
}
