// The process diagram: one run draws one page of the diagram of the four steps of
// handling an objection, chosen by the first letter of PageStyle. Page A draws the
// staircase with the page text, page B the "Good" path (and erases it again), page C
// the "Poor" path and the "Change plans," loop. Pages B and C draw onto the picture
// the previous run left on the screen.
#pragma once
#include "framework/page_check.h"
#include "framework/program.h"

namespace process_diagram {

// The page's rules, checked before a run (check.cpp).
void CheckDiagramPage(course::PageCheck& check);

class ProcessDiagram : public course::Program {
 public:
  using Program::Program;
  std::optional<std::string> Run() override;
  static bool StartsWaiting(const course::CourseState& state);

 private:
  // The frame.
  bool LearnerQuits();
  void DefineArrowheads();
  void DrawPage();
  void FinishDiagramPage();
  void CountingPause(float steps);

  // Page A.
  void DrawStepsPage();
  void DrawFrontBlocks();
  void DrawTopFaces();
  void DrawLanding();
  void DrawSideFaces();
  void DrawLabels();
  void ClearLabelWindow(int x, int y, int dx, int dy);
  void PrintLabel(int row, int column, const char* text, bool line_end);

  // Pages B and C.
  void DrawGoodPath();
  void DrawPoorPath();

  // The page text.
  void ShowPageText();
  void FitPageLine(course::Text& t);


  course::Text Key;
  float PageNumber = 0;
  float StepNumber = 0;
  float RecordNumber = 0;
  float LastNumber = 0;
  float ScreenRow = 0;
  course::Text PageLine;
  course::Text CarryText;
};

}  // namespace process_diagram
