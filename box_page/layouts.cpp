// The two layouts: where each box stands, its colour and how many records its group
// shows. The records that follow a group are skipped (ShowGroup), so each layout
// leaves a few records of its range unseen.
#include "box_page/box_page.h"

#include "framework/text_value.h"

namespace box_page {

// A two-line title, a green box, a blue box whose lower part is painted over for a
// second group, and a red box that starts with a line on Colour04.
void BoxPage::LayoutOne() {
  SetUpScreen();
  BoxTop = 5;
  BoxLeft = 5;
  BoxBottom = 14;
  BoxRight = 55;
  BoxChar = 219;
  BoxColour = 2;
  NextRecord = state.FirstRecord;
  ShowTitle();

  DrawBox();
  GroupSpan = 5;
  ShowGroup();

  MoveBox(3);
  BoxColour = 1;
  DrawBox();
  GroupSpan = 7;
  ShowGroup();

  // Repaints rows 10 to 17: of the eight lines before only the first stays.
  BoxTop = BoxTop + 2;
  DrawBox();
  GroupSpan = 5;
  ShowGroup();

  MoveBox(3);
  BoxColour = 4;
  BoxTop = BoxTop - 2;
  DrawBox();
  ShowJoinedLine();
  BoxTop = BoxTop + 2;
  NextRecord = NextRecord + 3;
  GroupSpan = 2;
  ShowGroup();
}

// Title records at rows 2 and 3, column 10, in the colours of the cleared screen.
void BoxPage::ShowTitle() {
  pc.ReadRecord(1, rt::ToInt16(NextRecord));
  pc.MoveCursor(2, 10, 0);
  PrintMarkedRecord(pc.RecordText());
  pc.ReadRecord(1, rt::ToInt16(NextRecord + 1));
  pc.MoveCursor(3, 10, 0);
  PrintMarkedRecord(pc.RecordText());
  NextRecord = NextRecord + 3;
}

// One record and the first two characters of the next, 42 characters on Colour04,
// on the top text row of the box. No prompt and no key.
void BoxPage::ShowJoinedLine() {
  pc.ReadRecord(1, rt::ToInt16(NextRecord));
  std::string joined = pc.RecordText();  // a copy: the next read replaces the record
  pc.ReadRecord(1, rt::ToInt16(NextRecord + 1));
  joined += course::Mid(pc.RecordText(), 1, 2);
  pc.MoveCursor(BoxTop + 1, BoxLeft + 1);
  pc.SetColours(rt::ToInt16(state.Colour15), rt::ToInt16(state.Colour04));
  PrintMarkedRecord(joined);
}

// Six boxes of 6 rows by 45 columns, green and blue by turns, each two rows lower and
// two columns further right; the fourth shows five records, the others four.
void BoxPage::LayoutTwo() {
  SetUpScreen();
  BoxTop = 3;
  BoxLeft = 3;
  BoxBottom = 8;
  BoxRight = 47;
  BoxChar = 219;
  BoxColour = 2;
  NextRecord = state.FirstRecord;
  DrawBox();
  GroupSpan = 3;
  ShowGroup();

  BoxColour = 1;
  MoveBox(2);
  DrawBox();
  ShowGroup();

  MoveBox(2);
  BoxColour = 2;
  DrawBox();
  ShowGroup();

  BoxColour = 1;
  MoveBox(2);
  DrawBox();
  GroupSpan = 4;
  ShowGroup();

  BoxColour = 2;
  MoveBox(2);
  DrawBox();
  GroupSpan = 3;
  ShowGroup();

  BoxColour = 1;
  MoveBox(2);
  DrawBox();
  ShowGroup();
}

// All four edges move: the box keeps its size and goes down and to the right.
void BoxPage::MoveBox(int by) {
  BoxTop = BoxTop + by;
  BoxLeft = BoxLeft + by;
  BoxBottom = BoxBottom + by;
  BoxRight = BoxRight + by;
}

}  // namespace box_page
