// Screen speed: printing as the lesson programs do, and one picture of each mode.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/runtime/lowmem.h"
#include "framework/runtime/render.h"
#include "framework/runtime/screen.h"

namespace {

// 2,000 prints of a 40-character record with a line end: the screen fills, then
// every print scrolls it.
void BM_Print2000Records(benchmark::State& state) {
  rt::LowMemory memory;
  rt::Screen screen{memory};
  const std::string record = "The customer says the price is too high.";
  for (auto _ : state) {
    for (int i = 0; i < 2000; ++i) screen.Print(record, true);
    benchmark::DoNotOptimize(screen.revision());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Print2000Records)->Unit(benchmark::kMicrosecond);

// 2,000 positioned prints of short texts, as forms and prompts are written.
void BM_Print2000Positioned(benchmark::State& state) {
  rt::LowMemory memory;
  rt::Screen screen{memory};
  for (auto _ : state) {
    for (int i = 0; i < 2000; ++i) {
      screen.MoveCursor(1 + i % 24, 1 + i % 60);
      screen.Print("Space Bar continues.", false);
    }
    benchmark::DoNotOptimize(screen.revision());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Print2000Positioned)->Unit(benchmark::kMicrosecond);

void BM_RenderText(benchmark::State& state) {
  rt::LowMemory memory;
  rt::Screen screen{memory};
  for (int row = 1; row <= rt::kRows; ++row) {
    screen.SetColours(row % 32, row % 8, std::nullopt);
    screen.MoveCursor(row, 1);
    screen.Print(std::string(79, static_cast<char>('A' + row)), false);
  }
  screen.SetCursorShape(1, 6, 7);
  for (auto _ : state) benchmark::DoNotOptimize(rt::Render(screen).pixels.data());
}
BENCHMARK(BM_RenderText)->Unit(benchmark::kMicrosecond);

void BM_RenderGraphics(benchmark::State& state) {
  rt::LowMemory memory;
  rt::Screen screen{memory};
  screen.SetMode(1);
  for (int i = 0; i < rt::kPixelWidth * rt::kPixelHeight; ++i) screen.pixels()[i] = static_cast<uint8_t>(i % 7 % 4);
  for (auto _ : state) benchmark::DoNotOptimize(rt::Render(screen).pixels.data());
}
BENCHMARK(BM_RenderGraphics)->Unit(benchmark::kMicrosecond);

}  // namespace
