// The two phases of the picture page's animation. All points are absolute screen
// points; the picture itself provides the outlines that keep every fill in its place.
#include <vector>

#include "picture_page/picture_page.h"

namespace picture_page {
namespace {

using rt::At;
using rt::LineKind;
using rt::Point;

// One level of the vessel: a temporary lid in colour 1 closes it, colour 2 fills it
// from each point up to the colour-1 outline, and the lid's inner part is redrawn in
// colour 2, so that only the lid's two end pixels stay in colour 1.
struct Level {
  Point lid_from, lid_to;
  std::vector<Point> fill_points;
  Point inner_from, inner_to;
  float pause;
};

const std::vector<Level>& Levels() {
  static const std::vector<Level> levels{
      {At(54, 99), At(66, 99), {At(66, 120), At(55, 100)}, At(55, 99), At(65, 99), 250},
      {At(26, 93), At(48, 93), {At(59, 96)}, At(27, 93), At(47, 93), 250},
      {At(34, 66), At(38, 66), {At(28, 92)}, At(35, 66), At(37, 66), 250},
      {At(24, 46), At(42, 46), {At(35, 64)}, At(25, 46), At(41, 46), 250},
      {At(27, 40), At(38, 40), {At(29, 42)}, At(28, 40), At(37, 40), 300},
  };
  return levels;
}

// The area a drop is drawn in, cleared to the background after every pass.
constexpr Point kDropBoxFrom = At(95, 13);
constexpr Point kDropBoxTo = At(101, 24);

}  // namespace

// The picture as stored, then the liquid inside its colour-3 outline, then the levels
// from the bottom up.
void PicturePage::AnimateFilling() {
  pc.PutImage(At(3, 3), PictureBuffer);
  CountingPause(250);
  pc.FillArea(At(66, 130), 2, 3);
  CountingPause(500);
  for (const Level& level : Levels()) {
    pc.DrawLine(level.lid_from, level.lid_to, 1);
    for (const Point& point : level.fill_points) pc.FillArea(point, 2, 1);
    pc.DrawLine(level.inner_from, level.inner_to, 2);
    CountingPause(level.pause);
  }
}

// One drop forms at the spout (98,13), grows, turns solid, then falls one pixel a pass
// and is erased after each one.
void PicturePage::DropFall() {
  for (int i = 1; i <= 2; ++i) {
    pc.DrawCircle(At(98, 13 + i), i, 2);
    CountingPause(250);
  }
  pc.FillArea(At(98, 16), 2, 2);  // the drop turns solid
  pc.DrawLine(kDropBoxFrom, kDropBoxTo, 0, LineKind::FilledBox);
  for (DropPosition = 15; DropPosition <= 22; DropPosition += 1) {
    const int y = rt::ToInt16(DropPosition);
    pc.DrawCircle(At(98, y), 2, 2);
    pc.FillArea(At(98, y), 2, 2);
    CountingPause(40);
    pc.DrawLine(kDropBoxFrom, kDropBoxTo, 0, LineKind::FilledBox);
  }
}

// After each drop the column at x 96-100 is closed by a colour-3 lid four rows higher
// than the last (41, 37, 33, 29) and filled up to it; the lid's inner part then takes
// the liquid's colour.
void PicturePage::AnimateDrops() {
  for (DropCount = 0; DropCount <= 3; DropCount += 1) {
    DropFall();
    ColumnLevel = 41 - 4 * DropCount;
    const int level = rt::ToInt16(ColumnLevel);
    pc.DrawLine(At(96, level), At(100, level), 3);
    pc.FillArea(At(97, level + 1), 2, 3);
    pc.DrawLine(At(97, level), At(99, level), 2);
    CountingPause(100);
  }
}

}  // namespace picture_page
