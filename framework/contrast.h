// How well text stands out from its background, as WCAG 2 measures it: the ratio of
// the two colours' relative luminances, (lighter + 0.05) / (darker + 0.05), from 1 (the
// same colour) to 21 (black and white). `course check` holds the text a course colours
// to kLeastTextContrast, what ordinary text needs (WCAG 2.1 AA).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace course {

inline constexpr double kLeastTextContrast = 4.5;

// Of two of the display's 16 colours (0-15).
double ContrastRatio(int a, int b);
// The display's colours by name: "black", "blue" ... "yellow", "white".
const char* ColourName(int colour);
// Whether some colour stands out by kLeastTextContrast from each of `backgrounds`:
// else no choice of a text colour could read well on all of them.
bool SomeColourReadsOn(std::initializer_list<int> backgrounds);

// The colours a text-screen cell shows for SetColours's foreground (0-31; 16 and up
// blink in the same colour) and background (0-15; only 0-7 show); nothing for a value
// SetColours refuses, where the run stops anyway.
std::optional<int> TextForeground(float value);
std::optional<int> TextBackground(float value);
// The colour that graphics pixel value `pixel` (0-3) shows with SetColours's
// background and palette (each a byte): 0 the background, 1-3 the palette's.
std::optional<int> GraphicsColour(float background, float palette, float pixel);

}  // namespace course
