#include "framework/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/runtime/render.h"

namespace course {
namespace {

// sRGB's relative luminance of a 0xRRGGBB colour.
double Luminance(uint32_t rgb) {
  auto linear = [](uint32_t level) {
    const double c = static_cast<double>(level & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

// A whole number within [low, high], as SetColours takes it.
std::optional<int> Whole(float value, int low, int high) {
  if (!(value >= static_cast<float>(low) && value <= static_cast<float>(high))) return std::nullopt;
  return static_cast<int>(std::lround(value));
}

}  // namespace

double ContrastRatio(int a, int b) {
  // The 16 colours' luminances, worked out once: a check asks for them at every page.
  static const std::array<double, 16> kLuminance = [] {
    std::array<double, 16> luminance{};
    for (size_t i = 0; i < luminance.size(); ++i) luminance[i] = Luminance(rt::kColours[i]);
    return luminance;
  }();
  const double la = kLuminance[static_cast<size_t>(a & 15)], lb = kLuminance[static_cast<size_t>(b & 15)];
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const char* ColourName(int colour) {
  static const char* const kNames[16] = {
      "black",     "blue",       "green",       "cyan",      "red",           "magenta", "brown",  "light grey",
      "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};
  return kNames[colour & 15];
}

bool SomeColourReadsOn(std::initializer_list<int> backgrounds) {
  for (int colour = 0; colour < 16; ++colour)
    if (std::all_of(backgrounds.begin(), backgrounds.end(),
                    [colour](int b) { return ContrastRatio(colour, b) >= kLeastTextContrast; }))
      return true;
  return false;
}

std::optional<int> TextForeground(float value) {
  const auto v = Whole(value, 0, 31);
  return v ? std::optional(*v & 15) : std::nullopt;
}

std::optional<int> TextBackground(float value) {
  const auto v = Whole(value, 0, 15);
  return v ? std::optional(*v & 7) : std::nullopt;
}

std::optional<int> GraphicsColour(float background, float palette, float pixel) {
  const auto b = Whole(background, 0, 255), p = Whole(palette, 0, 255), c = Whole(pixel, 0, 255);
  if (!b || !p || !c) return std::nullopt;
  if ((*c & 3) == 0) return *b % 16;
  return rt::kGraphicsPalette[*p % 2][(*c & 3) - 1];
}

}  // namespace course
