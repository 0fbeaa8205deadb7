// Speed of the graphics primitives the lesson pages lean on most: the fill and the
// turtle command strings.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "framework/runtime/graphics.h"
#include "framework/runtime/lowmem.h"
#include "framework/runtime/screen.h"

namespace {

struct GraphicsScreen {
  GraphicsScreen() { screen.SetMode(1); }
  rt::LowMemory memory;
  rt::Screen screen{memory};
  rt::Graphics graphics{screen};
};

// The worst case of the fill: an empty screen with no border anywhere. The fill colour
// alternates, so every pass repaints all 64,000 pixels.
void BM_FillAreaFullScreen(benchmark::State& state) {
  GraphicsScreen g;
  int colour = 1;
  for (auto _ : state) {
    g.graphics.FillArea(rt::At(160, 100), colour, 3);
    colour = 3 - colour;
    benchmark::DoNotOptimize(g.screen.pixels());
  }
  state.SetItemsProcessed(state.iterations() * rt::kPixelWidth * rt::kPixelHeight);
}
BENCHMARK(BM_FillAreaFullScreen)->Unit(benchmark::kMicrosecond);

// The floor the full-screen fill is measured against: memset of the same 64,000 pixels.
void BM_MemsetScreen(benchmark::State& state) {
  GraphicsScreen g;
  int colour = 1;
  for (auto _ : state) {
    std::memset(g.screen.pixels(), colour, rt::kPixelWidth * rt::kPixelHeight);
    colour = 3 - colour;
    benchmark::DoNotOptimize(g.screen.pixels());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * rt::kPixelWidth * rt::kPixelHeight);
}
BENCHMARK(BM_MemsetScreen)->Unit(benchmark::kMicrosecond);

// A small fill costs in proportion to its size: the inside of a box of N x N pixels.
void BM_FillAreaBox(benchmark::State& state) {
  GraphicsScreen g;
  const int n = static_cast<int>(state.range(0));
  g.graphics.DrawLine(rt::At(99, 99), rt::At(100 + n, 100 + n), 3, rt::LineKind::Box);
  int colour = 1;
  for (auto _ : state) {
    g.graphics.FillArea(rt::At(100, 100), colour, 3);
    colour = 3 - colour;
    benchmark::DoNotOptimize(g.screen.pixels());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_FillAreaBox)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

// The outlines of the staircase's top and side faces with the arrowheads, as the
// process diagram draws them, repeated into one long string.
void BM_DrawCommandsStaircase(benchmark::State& state) {
  GraphicsScreen g;
  g.graphics.DefineCommandString("RARROW$", "H6 BD12 E6");
  g.graphics.DefineCommandString("LARROW$", "E6 BD12 H6");
  std::string commands;
  for (int i = 0; i < state.range(0); ++i) {
    commands += "BM 32,150";
    for (int k = 0; k < 4; ++k) commands += " C3 E+10 R+29 D+10 L+39 B U+32 B R+40";
    commands += " BM 169,182";
    for (int k = 0; k < 4; ++k) commands += " C3 E10 U21 L10 D31 B U32 B R40";
    commands += " BM 274,106 XRARROW$; BM 66,100 XLARROW$;";
  }
  for (auto _ : state) {
    g.graphics.DrawCommands(commands);
    benchmark::DoNotOptimize(g.screen.pixels());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(commands.size()));
}
BENCHMARK(BM_DrawCommandsStaircase)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
