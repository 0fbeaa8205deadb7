// The snapshot writer, per snapshot: the PNG alone (the indexed encoder beside the
// RGBA picture through libpng that snapshots used to be), and the whole snapshot with
// its .txt and .pix, written to files, for a text screen and a graphics screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/runtime/graphics.h"
#include "framework/runtime/lowmem.h"
#include "framework/runtime/png.h"
#include "framework/runtime/render.h"
#include "framework/runtime/screen.h"
#include "framework/runtime/screen_png.h"
#include "hosts/headless/snapshot.h"

namespace {

namespace fs = std::filesystem;

// Arg 0: a box page's text screen, every row in other colours. Arg 1: a diagram of
// boxes, lines and fills on the 320x200 screen, with a line of text.
struct BenchScreen {
  explicit BenchScreen(int kind) {
    if (kind == 0) {
      for (int row = 1; row <= rt::kRows; ++row) {
        screen.SetColours(row % 16, row % 8, std::nullopt);
        screen.MoveCursor(row, 1);
        screen.Print("Objections are requests for more information. " + std::to_string(row), false);
      }
      screen.SetCursorShape(1, 6, 7);
      return;
    }
    screen.SetMode(1);
    for (int step = 0; step < 4; ++step) {
      const int x = 32 + 40 * step, y = 150 - 32 * step;
      graphics.DrawLine(rt::At(x, y - 10), rt::At(x + 39, y), 3, rt::LineKind::Box);
      graphics.FillArea(rt::At(x + 1, y - 5), 1 + step % 2, 3);
      graphics.DrawLine(rt::At(x, y), rt::At(x + 10, y - 20), 2, rt::LineKind::Line);
    }
    graphics.DrawCircle(rt::At(260, 60), 30, 3);
    graphics.FillArea(rt::At(260, 60), 2, 3);
    screen.MoveCursor(2, 3);
    screen.Print("HANDLING OBJECTIONS", false);
  }
  rt::LowMemory memory;
  rt::Screen screen{memory};
  rt::Graphics graphics{screen};
};

fs::path BenchFolder() { return fs::temp_directory_path() / ("snapshot-bench-" + std::to_string(::getpid())); }

void BM_ScreenPng(benchmark::State& state) {
  BenchScreen b(static_cast<int>(state.range(0)));
  rt::ScreenPngEncoder encoder;
  size_t bytes = 0;
  for (auto _ : state) bytes = encoder.Encode(b.screen).size();
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenPng)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// How snapshots were made before: the RGBA picture, written through libpng.
void BM_RgbaPngThroughLibpng(benchmark::State& state) {
  BenchScreen b(static_cast<int>(state.range(0)));
  fs::create_directories(BenchFolder());
  const fs::path file = BenchFolder() / "rgba.png";
  for (auto _ : state) rt::WritePng(file, rt::Render(b.screen));
  state.counters["png_bytes"] = static_cast<double>(fs::file_size(file));
  fs::remove_all(BenchFolder());
}
BENCHMARK(BM_RgbaPngThroughLibpng)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole snapshot: .txt, .png and (graphics) .pix, as files.
void BM_SnapshotWrite(benchmark::State& state) {
  BenchScreen b(static_cast<int>(state.range(0)));
  fs::remove_all(BenchFolder());
  {
    headless::SnapshotWriter writer(BenchFolder());
    for (auto _ : state) writer.Write(b.screen, "box_page", "bench");
  }
  fs::remove_all(BenchFolder());
}
BENCHMARK(BM_SnapshotWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
