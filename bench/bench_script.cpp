// Speed of loading a script into the script window: one line of 1 MiB and
// two such lines, into the editor shown (laid out) offscreen at 640 x 420.
//
// Printed: the load time of each file and their ratio (goal: loading is
// linear in the file's size, the two lines within 2.5 times the one; and a
// line of 1 MiB within 5 s). Exit code 1 when a goal is missed.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "operations/WinKVZDoc.h"
#include "ui/BatchView.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kLineBytes = 1024 * 1024;

// Seconds to load a file of `lines` lines of kLineBytes each.
double LoadSeconds(CWinKVZDoc& document, const std::string& file, int lines) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < lines; ++i) {
      std::string line = ";" + std::string(kLineBytes - 1, 'x');
      for (std::size_t at = 10; at < line.size(); at += 10) line[at] = ',';
      out << line << "\r\n";
    }
  }
  CBatchView view(document);
  view.resize(640, 420);
  view.show();
  QApplication::processEvents();
  const Clock::time_point started = Clock::now();
  const bool loaded = view.LoadScript(file);
  QApplication::processEvents();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (!loaded || view.LineText(lines - 1).size() != kLineBytes) return 1e9;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  CWinKVZDoc document;
  const std::string file =
      (std::filesystem::temp_directory_path() / ("bench-script-" + std::to_string(getpid()) + ".pbt"))
          .string();
  const double one = LoadSeconds(document, file, 1);
  const double two = LoadSeconds(document, file, 2);
  std::filesystem::remove(file);
  const double ratio = two / one;
  std::printf("load: one line of 1 MiB %.3f s (goal <= 5), two lines %.3f s, ratio %.2f (goal <= 2.5)\n",
              one, two, ratio);
  const bool ok = one <= 5.0 && ratio <= 2.5;
  std::printf("%s\n", ok ? "goals met" : "GOAL MISSED");
  return ok ? 0 : 1;
}
