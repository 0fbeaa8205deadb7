// Page A: the four-step staircase in perspective, its landing and its labels. Every
// coordinate here is also a reference point for the paths of pages B and C.
#include "process_diagram/process_diagram.h"

namespace process_diagram {

using rt::At;
using rt::LineKind;
using rt::Step;

void ProcessDiagram::DrawStepsPage() {
  pc.SetScreenMode(rt::ToInt16(state.GraphicsScreen), 0);
  pc.ClearScreen();
  pc.SetColours(rt::ToInt16(state.Colour16), rt::ToInt16(state.Colour01));
  ShowPageText();
  CountingPause(500);
  DrawFrontBlocks();
  DrawTopFaces();
  DrawLanding();
  DrawSideFaces();
  DrawLabels();
  FinishDiagramPage();
}

// Four blocks 137 by 32 pixels, each 40 further right and 32 higher than the one
// before: (32,182)-(168,151), (72,150)-(208,119), (112,118)-(248,87), (152,86)-(288,55).
void ProcessDiagram::DrawFrontBlocks() {
  pc.DrawLine(At(32, 182), Step(136, -31), rt::ToInt16(state.Colour02), LineKind::FilledBox);
  pc.DrawLine(Step(-96, -1), Step(136, -31), rt::ToInt16(state.Colour01), LineKind::FilledBox);
  pc.DrawLine(Step(-96, -1), Step(136, -31), rt::ToInt16(state.Colour02), LineKind::FilledBox);
  pc.DrawLine(Step(-96, -1), Step(136, -31), rt::ToInt16(state.Colour01), LineKind::FilledBox);
}

// On the row above each block's left end a closed outline from (32,150), (72,118),
// (112,86) and (152,54), filled from inside with colour 3.
void ProcessDiagram::DrawTopFaces() {
  pc.DrawCommands("BM 32,150");
  for (StepNumber = 1; StepNumber <= 4; StepNumber += 1) {
    pc.DrawCommands("C3 E+10 R+29 D+10 L+39");
    pc.FillArea(Step(20, -5), 3, -1);
    if (StepNumber != 4) {
      pc.DrawCommands("B D+5 B L+20");  // back to the outline's start
      pc.DrawCommands("B U+32 B R+40");  // on to the next step's
    }
  }
}

// From the last fill point (172,49): the landing line (172,54)-(192,54), then the
// landing top (192,54)-(288,44).
void ProcessDiagram::DrawLanding() {
  pc.DrawCommands("B D+5 R+20");
  pc.DrawLine(Step(0, 0), Step(96, -10), rt::ToInt16(state.Colour03), LineKind::FilledBox);
}

// Right of each block's right edge a closed outline from (169,182), (209,150),
// (249,118) and (289,86), filled with colour 3; then the landing's corner
// (299,54)-(289,44).
void ProcessDiagram::DrawSideFaces() {
  pc.DrawCommands("BM 169,182");
  for (StepNumber = 1; StepNumber <= 4; StepNumber += 1) {
    pc.DrawCommands("C3 E10 U21 L10 D31");
    pc.FillArea(Step(5, -20), 3, -1);
    if (StepNumber != 4) pc.DrawCommands("B U12 B R35");  // on to the next step's start
  }
  pc.DrawLine(Step(5, -12), Step(-10, -10), rt::ToInt16(state.Colour03), LineKind::FilledBox);
}

namespace {

struct Label {
  int row, column;
  const char* text;
};

// The labels of one step: the window cleared for them, the step's number, the colour
// set before the number or after it, and the two lines beside it.
struct StepLabels {
  int clear_x, clear_y, clear_width;  // the window goes 19 rows up from clear_y
  Label number;
  bool number_line_end;
  float course::CourseState::*colour;
  bool colour_first;
  Label lines[2];
};

using course::CourseState;
const StepLabels kStepLabels[] = {
    // "Analzye" is the course's own spelling: keep it.
    {60, 177, 70, {21, 3, "1."}, false, &CourseState::DrawColourA, true, {{21, 9, "Pause To"}, {22, 9, "Analzye"}}},
    {93, 145, 92, {17, 8, "2."}, false, &CourseState::DrawColourB, false, {{17, 13, "Question To"}, {18, 15, "Clarify"}}},
    {133, 113, 90, {13, 13, "3."}, true, &CourseState::DrawColourA, true, {{13, 18, "Restate To "}, {14, 20, "Verify"}}},
    {177, 81, 90, {9, 18, "4."}, false, &CourseState::DrawColourB, false, {{9, 24, "Respond To"}, {10, 26, "Handle"}}},
};

}  // namespace

// Each step's number left of its block and two label lines, in a window cleared to
// colour 0, with a pause after each step. The numbers are all in DrawColourA: the
// colour changes to DrawColourB only after the numbers of steps 2 and 4.
void ProcessDiagram::DrawLabels() {
  for (const StepLabels& step : kStepLabels) {
    ClearLabelWindow(step.clear_x, step.clear_y, step.clear_width, -19);
    if (step.colour_first) SetTextColour(state.*step.colour);
    PrintLabel(step.number.row, step.number.column, step.number.text, step.number_line_end);
    if (!step.colour_first) SetTextColour(state.*step.colour);
    for (const Label& line : step.lines) PrintLabel(line.row, line.column, line.text, true);
    CountingPause(200);
  }
}

void ProcessDiagram::ClearLabelWindow(int x, int y, int dx, int dy) {
  pc.DrawLine(At(x, y), Step(dx, dy), 0, LineKind::FilledBox);
}

void ProcessDiagram::PrintLabel(int row, int column, const char* text, bool line_end) {
  pc.MoveCursor(row, column);
  pc.PrintText(text, line_end);
}

}  // namespace process_diagram
