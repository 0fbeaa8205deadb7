// What the three diagram pages must show: points of every element with the colour
// they must have, the label cells with their texts and ink, and the rectangles the
// pages may change. Shared by the bench tests and the runs of the course command.
#pragma once
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/runtime/screen.h"
#include "testing/support/screen_model.h"

namespace process_diagram::testing {

// A 320x200 picture, from a screen or from a .pix snapshot.
struct Picture {
  std::vector<uint8_t> pixels;

  int at(int x, int y) const { return pixels[static_cast<size_t>(y * rt::kPixelWidth + x)]; }

  static Picture Of(const rt::Screen& screen) {
    return {std::vector<uint8_t>(screen.pixels(), screen.pixels() + rt::kPixelWidth * rt::kPixelHeight)};
  }
  // "320 200", then 200 lines of 320 digits; an empty picture when the file is not so.
  static Picture FromPix(const std::string& text) {
    std::istringstream in(text);
    int width = 0, height = 0;
    in >> width >> height;
    if (width != rt::kPixelWidth || height != rt::kPixelHeight) return {};
    Picture p;
    std::string line;
    while (in >> line) {
      if (line.size() != static_cast<size_t>(width)) return {};
      for (char c : line) p.pixels.push_back(static_cast<uint8_t>(c - '0'));
    }
    if (p.pixels.size() != static_cast<size_t>(width * height)) return {};
    return p;
  }
};

struct Colours {
  int c01 = 1, c02 = 2, c03 = 2;  // steps 2 and 4, steps 1 and 3, the landing
  int text_a = 3, text_b = 2;      // numbers and labels of steps 1, 3; labels of 2, 4
};

struct Expected {
  int x, y, colour;
  std::string what;
};

struct Label {
  int row, col;
  std::string text;
  int ink;
};

// A rectangle, corners included.
struct Rect {
  int x0, y0, x1, y1;
  bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The staircase of page A: blocks, faces, landing, label windows.
inline std::vector<Expected> StaircasePoints(const Colours& c) {
  std::vector<Expected> e = {
      {32, 182, c.c02, "block 1 bottom left"},   {168, 151, c.c02, "block 1 top right"},
      {168, 182, c.c02, "block 1 bottom right"}, {32, 151, c.c02, "block 1 top left"},
      {32, 183, 0, "below block 1"},             {168, 150, c.c01, "block 2 just above block 1"},
      {72, 150, c.c01, "block 2 bottom left"},   {208, 119, c.c01, "block 2 top right"},
      {72, 151, c.c02, "block 1 under block 2"}, {112, 118, c.c02, "block 3 bottom left"},
      {248, 87, c.c02, "block 3 top right"},     {248, 118, c.c02, "block 3 bottom right"},
      {152, 86, c.c01, "block 4 bottom left"},   {288, 55, c.c01, "block 4 top right"},
      {288, 86, c.c01, "block 4 bottom right"},  {152, 55, c.c01, "block 4 top left"},
      {191, 54, 3, "landing line end under the top face"},
      {192, 54, c.c03, "landing top bottom left"}, {288, 44, c.c03, "landing top top right"},
      {192, 44, c.c03, "landing top top left"},  {288, 43, 0, "above the landing"},
      {289, 44, c.c03, "landing corner top left"}, {299, 54, c.c03, "landing corner bottom right"},
      {300, 49, 0, "right of the landing corner"},
  };
  const int top_starts[4][2] = {{32, 150}, {72, 118}, {112, 86}, {152, 54}};
  for (int k = 0; k < 4; ++k) {
    const int x = top_starts[k][0], y = top_starts[k][1];
    const std::string face = "top face " + std::to_string(k + 1);
    e.push_back({x, y, 3, face + " start"});
    e.push_back({x + 10, y - 10, 3, face + " back left"});
    e.push_back({x + 39, y - 10, 3, face + " back right"});
    e.push_back({x + 39, y, 3, face + " front right"});
    e.push_back({x + 20, y - 5, 3, face + " fill point"});
    e.push_back({x + 5, y - 2, 3, face + " inside by the slope"});
    e.push_back({x + 2, y - 8, 0, face + " outside the slope"});
  }
  const int side_starts[4][2] = {{169, 182}, {209, 150}, {249, 118}, {289, 86}};
  for (int k = 0; k < 4; ++k) {
    const int x = side_starts[k][0], y = side_starts[k][1];
    const std::string face = "side face " + std::to_string(k + 1);
    e.push_back({x, y, 3, face + " start"});
    e.push_back({x + 10, y - 10, 3, face + " front right"});
    e.push_back({x + 10, y - 31, 3, face + " top right"});
    e.push_back({x, y - 31, 3, face + " top left"});
    e.push_back({x + 5, y - 20, 3, face + " fill point"});
    e.push_back({x + 8, y - 2, 0, face + " outside the slope"});
    e.push_back({x + 11, y - 20, 0, face + " right of it"});
  }
  const struct {
    Rect window;
    int block_colour;
  } windows[] = {{{60, 158, 130, 177}, c.c02}, {{93, 126, 185, 145}, c.c01},
                 {{133, 94, 223, 113}, c.c02}, {{177, 62, 267, 81}, c.c01}};
  for (int k = 0; k < 4; ++k) {
    const Rect& w = windows[k].window;
    const std::string name = "label window " + std::to_string(k + 1);
    const int mid = (w.y0 + w.y1) / 2;
    e.push_back({w.x0, w.y1, 0, name + " bottom left"});
    e.push_back({w.x1, w.y0, 0, name + " top right"});
    e.push_back({w.x0 - 1, mid, windows[k].block_colour, name + " left neighbour"});
    e.push_back({w.x1 + 1, mid, windows[k].block_colour, name + " right neighbour"});
  }
  return e;
}

inline std::vector<Label> StepLabels(const Colours& c) {
  return {{21, 3, "1.", c.text_a},         {21, 9, "Pause To", c.text_a},   {22, 9, "Analzye", c.text_a},
          {17, 8, "2.", c.text_a},         {17, 13, "Question To", c.text_b}, {18, 15, "Clarify", c.text_b},
          {13, 13, "3.", c.text_a},        {13, 18, "Restate To ", c.text_a}, {14, 20, "Verify", c.text_a},
          {9, 18, "4.", c.text_a},         {9, 24, "Respond To", c.text_b},  {10, 26, "Handle", c.text_b}};
}

// Page B before its pause: the "Good" box, the arrow into it, the path back to step 1.
inline std::vector<Expected> GoodPathPoints() {
  return {{277, 113, 3, "Good box bottom left"}, {313, 101, 3, "Good box top right"},
          {277, 101, 3, "Good box top left"},    {313, 113, 3, "Good box bottom right"},
          {278, 112, 0, "inside the Good box"},  {260, 106, 3, "arrow line start"},
          {274, 106, 3, "arrow tip"},            {268, 100, 3, "right arrowhead upper end"},
          {268, 112, 3, "right arrowhead lower end"}, {271, 103, 3, "right arrowhead upper stroke"},
          {267, 99, 0, "beyond the upper stroke"}, {294, 114, 3, "down line start"},
          {294, 169, 3, "down line end"},        {294, 170, 0, "below the down line"},
          {181, 169, 3, "return line tip"},      {180, 169, 0, "between the tip and side face 1"},
          {187, 163, 3, "left arrowhead upper end"}, {187, 175, 3, "left arrowhead lower end"},
          {184, 172, 3, "left arrowhead lower stroke"}};
}

// The boxes page B erases with, as far as the screen goes.
inline std::vector<Rect> GoodPathErasers() { return {{180, 159, 319, 176}, {260, 88, 319, 176}, {0, 8, 319, 24}}; }

// Page C before its pause: the "Poor" box, the arrow into it and the path to step 4.
inline std::vector<Expected> PoorPathPoints() {
  return {{111, 100, 3, "Poor arrow line start"}, {66, 100, 3, "Poor arrow tip"},
          {72, 94, 3, "left arrowhead upper end"}, {72, 106, 3, "left arrowhead lower end"},
          {30, 93, 3, "Poor box top left"},       {64, 105, 3, "Poor box bottom right"},
          {47, 93, 3, "up line start"},           {47, 66, 3, "up line corner"},
          {149, 66, 3, "arrow tip at step 4"},    {143, 60, 3, "right arrowhead upper end"},
          {143, 72, 3, "right arrowhead lower end"}, {100, 66, 3, "line to step 4"}};
}

// Page C after its pause: the arrow down from step 4, the "Change plans," box and the
// return line to step 1.
inline std::vector<Expected> ChangePlansPoints(const Colours& c) {
  return {{282, 87, 3, "down arrow start"},      {282, 86, c.c01, "block 4 above the down arrow"},
          {282, 155, 3, "down arrow tip"},       {288, 149, 3, "down arrowhead right end"},
          {276, 149, 3, "down arrowhead left end"}, {285, 152, 3, "down arrowhead right stroke"},
          {279, 149, 0, "on the blind move between the arrowhead strokes"}, {205, 157, 3, "Change box top left"},
          {313, 178, 3, "Change box bottom right"}, {205, 168, 3, "return line start"},
          {181, 168, 3, "return arrow tip"},     {180, 168, 0, "between the tip and side face 1"},
          {187, 162, 3, "left arrowhead upper end"}, {187, 174, 3, "left arrowhead lower end"}};
}

// Where page C may change anything: its boxes, lines, arrowheads and captions.
inline std::vector<Rect> PoorPageRects() {
  return {{30, 93, 111, 106}, {47, 60, 149, 93}, {276, 87, 288, 155}, {205, 157, 313, 178}, {181, 162, 205, 174}};
}

inline std::vector<std::string> Mismatches(const Picture& p, const std::vector<Expected>& expected) {
  std::vector<std::string> wrong;
  if (p.pixels.empty()) return {"no picture"};
  for (const auto& e : expected) {
    if (p.at(e.x, e.y) != e.colour)
      wrong.push_back(e.what + " (" + std::to_string(e.x) + "," + std::to_string(e.y) + ") is " +
                      std::to_string(p.at(e.x, e.y)) + ", not " + std::to_string(e.colour));
  }
  return wrong;
}

// One line each, for a readable failure message.
inline std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// The colours other than 0 in the cells of a label.
inline std::set<int> Ink(const Picture& p, const Label& label) {
  std::set<int> ink;
  for (int y = (label.row - 1) * 8; y < label.row * 8; ++y)
    for (int x = (label.col - 1) * 8; x < (label.col - 1 + static_cast<int>(label.text.size())) * 8; ++x)
      if (p.at(x, y) != 0) ink.insert(p.at(x, y));
  return ink;
}

// The 25 text rows of a snapshot .txt (or Harness::ScreenText), UTF-8.
inline std::vector<std::string> TextRows(const std::string& snapshot) {
  return course::testing::ReadSnapshotText(snapshot).lines;
}

// `count` characters of a UTF-8 row from column `col` (from 1).
inline std::string Cells(const std::string& row, int col, int count) {
  size_t start = row.size(), end = row.size();
  int column = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    if ((static_cast<unsigned char>(row[i]) & 0xC0) == 0x80) continue;  // inside a character
    ++column;
    if (column == col) start = i;
    if (column == col + count) {
      end = i;
      break;
    }
  }
  return start < end ? row.substr(start, end - start) : "";
}

}  // namespace process_diagram::testing
