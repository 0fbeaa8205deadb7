// Every rule `course check` keeps, one case each and on both sides. An edit of the
// starter course that breaks the rule gives exactly the findings listed: an error where
// the run would stop, or where the page's data breaks a rule the program relies on;
// else a warning that says what the learner will see. An edit that keeps the rule, as
// near its edge as the rule has one, gives no finding at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "framework/runtime/files.h"
#include "testing/support/run_course.h"

namespace {

using namespace course::testing;  // temp folders, files, running the command

namespace fs = std::filesystem;

// `from` becomes `to` in `file`; with an empty `from`, the file is written as `to`.
struct Edit {
  std::string file;
  std::string from;
  std::string to;
};

// A line of the report: `file`, the line of `anchor` in it (plus `offset`), and what
// follows "FILE:LINE" (": page 4 (process_diagram): warning: ...", its start is enough).
struct Finding {
  std::string file;
  std::string anchor;
  int offset;
  std::string text;
};

struct Rule {
  const char* behaviour;
  std::vector<Edit> breaks;
  std::vector<Finding> findings;
  std::vector<Edit> keeps;
};

// A page put after the starter's last one (the crossword, on the 80-column screen); a
// text page there that gives plain record numbers. Pages there keep the crossword's
// colours: a worksheet sets the Colour02 the starter's worksheet sets.
const std::string kPlainTextPage = "[[page]]\nprogram = \"text_page\"\nPageStyle = \"\"\nStartRow = \"5\"\n";
Edit Append(const std::string& page) { return {"course.toml", "Colour03 = 14\n", "Colour03 = 14\n\n" + page}; }

std::string ImageFile(size_t bytes) {
  const auto file = rt::MakeImageFile(std::vector<uint8_t>(bytes));
  return std::string(file.begin(), file.end());
}

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

const Rule kRules[] = {
    // Every page.
    {"a hand-off to a name no program carries stops the run",
     {{"course.toml", "program = \"learner_names\"", "program = \"learner_name\""}},
     {{"course.toml", "program = \"learner_name\"", -1, ": page 7 (learner_name): unknown program \"learner_name\""}},
     {}},
    {"a continue prompt off the screen stops the run",
     {{"course.toml", "program = \"continue_page\"\nWaitMode = 3\n", "program = \"continue_page\"\nWaitMode = 3\nPromptPos = \"2581\"\n"}},
     {{"course.toml", "PromptPos = \"2581\"", 0,
       ": page 8 (continue_page): PromptPos \"2581\" names no cell of the 80-column text screen the page before leaves; "
       "the continue prompt stops the run with \"Illegal function call\""}},
     {{"course.toml", "program = \"continue_page\"\nWaitMode = 3\n", "program = \"continue_page\"\nWaitMode = 3\nPromptPos = \"2579\"\n"}}},
    {"a prompt place of other than four digits is read from its first four",
     {{"course.toml", "program = \"continue_page\"\nWaitMode = 3\n", "program = \"continue_page\"\nWaitMode = 3\nPromptPos = \"25790\"\n"}},
     {{"course.toml", "PromptPos = \"25790\"", 0,
       ": page 8 (continue_page): warning: PromptPos \"25790\" is not four digits rrcc; the prompt goes to row 25, column 79"}},
     {}},
    {"a prompt longer than the rest of its row goes on past it",
     {{"course.toml", "program = \"continue_page\"\nWaitMode = 3\n", "program = \"continue_page\"\nWaitMode = 3\nPromptText = \"\\u25ba\\u25ba\\u25ba\"\n"}},
     {{"course.toml", "PromptText = \"\\u25ba\\u25ba\\u25ba\"", 0,
       ": page 8 (continue_page): warning: PromptText \"►►►\" at PromptPos \"2579\" runs past column 80 of the 80-column "
       "text screen: the screen scrolls up a row under the page"},
      // The last page's wait before the closing screen, with the prompt the same.
      {"course.toml", "program = \"crossword\"", -1, ": page 9 (crossword): warning: PromptText \"►►►\" at PromptPos \"2579\""}},
     {{"course.toml", "program = \"continue_page\"\nWaitMode = 3\n", "program = \"continue_page\"\nWaitMode = 3\nPromptText = \"\\u25ba\\u25ba\"\n"}}},
    {"a WaitMode beyond the 16-bit range stops the page-advance wait",
     {{"course.toml", "program = \"continue_page\"\nWaitMode = 3\n", "program = \"continue_page\"\nWaitMode = 32771\n"}},
     {{"course.toml", "WaitMode = 32771", 0,
       ": page 8 (continue_page): WaitMode 32771 lies outside -32768 to 32767: the page-advance wait stops the run with "
       "\"Overflow\""}},
     {{"course.toml", "program = \"continue_page\"\nWaitMode = 3\n", "program = \"continue_page\"\nWaitMode = 32755\n"}}},
    {"a wait on a screen nothing has changed since the last wait",
     {{"course.toml", "[[page]]\nprogram = \"objection_worksheet\"",
       "[[page]]\nprogram = \"continue_page\"\nWaitMode = 3\n\n[[page]]\nprogram = \"objection_worksheet\""}},
     {{"course.toml", "CoverText = \"My course\"", -1,
       ": page 7 (objection_worksheet): warning: the page waits for a key (WaitMode 3) on a screen that nothing has "
       "changed since the wait at the start of page 6 (continue_page): the learner presses a key and sees no change"}},
     {{"course.toml", "[[page]]\nprogram = \"objection_worksheet\"\ntext = \"text/worksheet.txt\"\nWaitMode = 3",
       "[[page]]\nprogram = \"continue_page\"\nWaitMode = 3\n\n[[page]]\nprogram = \"objection_worksheet\"\n"
       "text = \"text/worksheet.txt\"\nWaitMode = 0"}}},
    {"a wait after a page whose own last key has ended it",
     {{"course.toml", "WaitKind = 0", "WaitKind = 3"}},
     {{"course.toml", "WaitKind = 3", 0,
       ": page 4 (process_diagram): warning: the page waits for a key (WaitKind 3) on a screen that nothing has changed "
       "since the key that ends page 3 (box_page)"}},
     {}},
    {"the course's own walkthrough parses",
     {{"walkthrough.keys", "{Space}\n", "{Spcae}\n"}},
     {{"walkthrough.keys", "{Spcae}", 0, ":1: unknown key {Spcae}"}},
     {}},

    // The text page (page 2, text/welcome.txt).
    {"an option text the text page does not know matches none of its options",
     {{"course.toml", "ClearOption = \"\"", "ClearOption = \"yes\""}},
     {{"course.toml", "ClearOption = \"yes\"", 0,
       ": page 2 (text_page): warning: ClearOption \"yes\" matches no option of text_page, which knows \"YES\""}},
     {{"course.toml", "ClearOption = \"\"", "ClearOption = \"YES\"\nBlackBackground = -1"}}},
    {"text that stands out from its background by less than 4.5:1 is hard to read",
     {{"course.toml", "ClearOption = \"\"", "ClearOption = \"YES\""}},
     {{"course.toml", "program = \"text_page\"", -1,
       ": page 2 (text_page): warning: the page's text on rows 4-14: light grey (DrawColourC) on cyan (Colour19), a "
       "contrast of 1.2:1; text needs 4.5:1 to be read by every learner"}},
     {{"course.toml", "ClearOption = \"\"", "ClearOption = \"YES\"\nBlackBackground = -1"}}},
    {"\"SAME\" clears its frame with a filled box, which a text screen refuses",
     {{"course.toml", "WindowOption = \"OPEN\"\nPageStyle = \"YESLOGO\"", "WindowOption = \"\"\nPageStyle = \"SAME\""}},
     {{"course.toml", "PageStyle = \"SAME\"", 0,
       ": page 2 (text_page): PageStyle \"SAME\" clears the inside of the previous page's frame, but the page before "
       "leaves a text screen: the run stops with \"Illegal function call\""}},
     {{"course.toml", "[[page]]\nprogram = \"box_page\"",
       "[[page]]\nprogram = \"text_page\"\ntext = \"text/welcome.txt\"\nPageStyle = \"SAME\"\nTitleOption = \"YESTITLE\"\n\n"
       "[[page]]\nprogram = \"box_page\""}}},
    {"\"YESLOGO\" without a logo draws nothing",
     {{"course.toml", "logo = \"disk/LOGO.SCR\"", "# no logo"}},
     {{"course.toml", "PageStyle = \"YESLOGO\"", 0,
       ": page 2 (text_page): warning: PageStyle \"YESLOGO\" draws the logo, but the course has none"}},
     {{"course.toml", "logo = \"disk/LOGO.SCR\"", "# no logo"}, {"course.toml", "PageStyle = \"YESLOGO\"", "PageStyle = \"\""}}},
    {"an empty range shows no text",
     {{"course.toml", "text = \"text/welcome.txt\"", "text = \"text/welcome.txt\"\nFirstRecord = 5\nLastRecord = 4"}},
     {{"course.toml", "LastRecord = 4", 0, ": page 2 (text_page): warning: FirstRecord 5 > LastRecord 4: the page prints nothing"}},
     {{"course.toml", "text = \"text/welcome.txt\"", "text = \"text/welcome.txt\"\nFirstRecord = 1\nLastRecord = 3"}}},
    {"a title that takes the whole range leaves a body line read after it",
     {{"course.toml", "text = \"text/welcome.txt\"", "text = \"text/welcome.txt\"\nFirstRecord = 1\nLastRecord = 2"}},
     {{"course.toml", "LastRecord = 2", 0,
       ": page 2 (text_page): warning: the page has 2 lines (text/welcome.txt:1-2) and the title takes two, so its body "
       "line is read from text/welcome.txt:3, after the page's text"}},
     {}},
    {"a text page's record outside the course text stops the run",
     {{"text/crossword.txt", "answer and ends the puzzle.\n", "answer and ends the puzzle.\n       More.\n       More.\n"},
      Append(kPlainTextPage + "FirstRecord = 190\nLastRecord = 192\n")},
     {{"course.toml", "LastRecord = 192", 0,
       ": page 10 (text_page): the page reads 3 lines from record 190 (text/crossword.txt:49), and the course text holds "
       "2 from there: it ends at record 191 (text/crossword.txt:50), and the run stops with \"Input past end\""}},
     {{"text/crossword.txt", "answer and ends the puzzle.\n", "answer and ends the puzzle.\n       More.\n       More.\n"},
      Append(kPlainTextPage + "FirstRecord = 190\nLastRecord = 191\n")}},
    {"a body line off the screen stops the run",
     {{"course.toml", "StartRow = \"9\"", "StartRow = \"21\""}},
     {{"course.toml", "StartRow = \"21\"", 0,
       ": page 2 (text_page): StartRow \"21\" puts the 6 body lines, text/welcome.txt:3-8, on rows 21-26; the screen "
       "has 25 rows: the run stops with \"Illegal function call\""}},
     {{"course.toml", "StartRow = \"9\"", "StartRow = \"20\""}}},
    {"a missing bullet image stops the run",
     {{"course.toml", "ClearOption = \"\"", "ClearOption = \"\"\nDataPath = \"A:NONE\\\\\""}},
     {{"course.toml", "DataPath = \"A:NONE", 0, ": page 2 (text_page): the bullet image A:NONE\\CHNK.SCR: Path not found"}},
     {}},
    {"a text colour cell outside the low memory stops the run",
     {{"course.toml", "ClearOption = \"\"", "ClearOption = \"\"\nTextColourCell = 1280"}},
     {{"course.toml", "TextColourCell = 1280", 0,
       ": page 2 (text_page): TextColourCell 1280 lies past the low memory the programs use"},
      // The diagram stores its text colour there too.
      {"course.toml", "program = \"process_diagram\"", -1, ": page 4 (process_diagram): TextColourCell 1280 lies past"}},
     {{"course.toml", "ClearOption = \"\"", "ClearOption = \"\"\nTextColourCell = 1279"}}},
    {"markers that make a line longer than 40 characters cut it",
     {{"text/welcome.txt", "       &1 is Substitution(1).", "       &1 stands for Substitution(1)."}},
     {{"text/welcome.txt", "&1 stands", 0,
       ": page 2 (text_page): warning: with Substitution 1 \"product\" for its markers the line runs to 42 characters "
       "and is cut to 40: \").\" is lost"}},
     {{"text/welcome.txt", "       &1 is Substitution(1).", "       &1 stands for Substitution."}}},
    {"a body line shows its last 33 characters, a title line its first 25",
     {{"text/welcome.txt", "Start here", "Start here, with a second title line"},
      {"text/welcome.txt", "       This is a text page.", "Note:  This is a text page."}},
     {{"text/welcome.txt", "Start here", 0,
       ": page 2 (text_page): warning: a title line shows its first 25 characters: \"title line\" is not shown"},
      {"text/welcome.txt", "Note:", 0,
       ": page 2 (text_page): warning: a body line shows its last 33 characters: \"Note:\" is not shown"}},
     {{"text/welcome.txt", "Start here", "Start here, and a title l"},
      {"text/welcome.txt", "       This is a text page.", "   *   This is a text page."}}},

    // The box page (page 3, text/boxes.txt, layout 2).
    {"a PageStyle that names no layout shows nothing",
     {{"course.toml", "PageStyle = \"2\"", "PageStyle = \"3\""}},
     {{"course.toml", "PageStyle = \"3\"", 0, ": page 3 (box_page): warning: PageStyle \"3\" matches no option of box_page"}},
     {{"course.toml", "PageStyle = \"2\"", "PageStyle = \"2.4\""}}},
    {"a box page's record outside the course text stops the run",
     {Append("[[page]]\nprogram = \"box_page\"\nPageStyle = \"2\"\nFirstRecord = 170\n")},
     {{"course.toml", "FirstRecord = 170", 0,
       ": page 10 (box_page): layout 2 reads 30 lines from record 170 (text/crossword.txt:29), and the course text "
       "holds 20 from there"}},
     {Append("[[page]]\nprogram = \"box_page\"\nPageStyle = \"2\"\nFirstRecord = 160\n")}},
    {"a box page shows its layout's records whatever LastRecord says",
     {{"course.toml", "PageStyle = \"2\"", "PageStyle = \"2\"\nLastRecord = 28"}},
     {{"course.toml", "LastRecord = 28", 0,
       ": page 3 (box_page): warning: layout 2 shows 30 lines from text/boxes.txt:1 on, and the page has 28 lines "
       "(text/boxes.txt:1-28): a box page does not stop at LastRecord, so it also shows text/boxes.txt:29-30"}},
     {{"course.toml", "PageStyle = \"2\"", "PageStyle = \"2\"\nLastRecord = 30"}}},
    {"a record and its marker's value stay inside the box",
     {{"text/boxes.txt", " Each box is drawn a little", " Each box is drawn &1 a little lower and"}},
     {{"text/boxes.txt", "Each box is drawn", 0,
       ": page 3 (box_page): warning: with Substitution 1 \"product\" for its marker, the line runs past the box's right "
       "edge (column 49): \"d\" stands outside the box"}},
     {{"text/boxes.txt", " Each box is drawn a little", " Each box is drawn &1 a little lower an"}}},

    // The process diagram (page 4, text/diagram.txt).
    {"a PageStyle that names no diagram page draws nothing",
     {Append("[[page]]\nprogram = \"process_diagram\"\nPageStyle = \"D\"\n")},
     {{"course.toml", "PageStyle = \"D\"", 0,
       ": page 10 (process_diagram): warning: PageStyle \"D\" matches no option of process_diagram"}},
     {}},
    {"a diagram's labels in a colour that stands out too little from the background",
     {{"course.toml", "DrawColourB = 1", "DrawColourB = 2"}},
     {{"course.toml", "DrawColourB = 2", 0,
       ": page 4 (process_diagram): warning: the labels of steps 2 and 4 on rows 9-18: magenta (DrawColourB) on blue "
       "(Colour16), a contrast of 2.1:1"}},
     {}},  // the starter's cyan on blue: 4.6:1
    {"a diagram's text colour cell outside the low memory stops the run",
     {{"course.toml", "WaitKind = 0", "WaitKind = 0\nTextColourCell = -1"}},
     {{"course.toml", "TextColourCell = -1", 0,
       ": page 4 (process_diagram): TextColourCell -1 lies past the low memory the programs use"}},
     {}},
    {"an empty range of page A shows no text",
     {{"course.toml", "text = \"text/diagram.txt\"", "text = \"text/diagram.txt\"\nFirstRecord = 3\nLastRecord = 2"}},
     {{"course.toml", "LastRecord = 2", 0, ": page 4 (process_diagram): warning: FirstRecord 3 > LastRecord 2: page A shows no text"}},
     {{"course.toml", "text = \"text/diagram.txt\"", "text = \"text/diagram.txt\"\nFirstRecord = 3\nLastRecord = 3"}}},
    {"page A's record outside the course text stops the run",
     {Append("[[page]]\nprogram = \"process_diagram\"\nPageStyle = \"A\"\nalt = \"Steps.\"\nFirstRecord = 188\nLastRecord = 190\n")},
     {{"course.toml", "LastRecord = 190", 0,
       ": page 10 (process_diagram): page A's text reads 3 lines from record 188 (text/crossword.txt:47)"}},
     {Append("[[page]]\nprogram = \"process_diagram\"\nPageStyle = \"A\"\nalt = \"Steps.\"\nFirstRecord = 187\nLastRecord = 189\n")}},
    {"page A's text past row 25 stops the run",
     {{"text/diagram.txt", "", Lines(26, "A line.")}},
     {{"course.toml", "program = \"process_diagram\"", -1,
       ": page 4 (process_diagram): page A's text has 26 lines (text/diagram.txt:1-26), a row each from row 1; the "
       "screen has 25 rows: the run stops with \"Illegal function call\" at row 26"}},
     {{"text/diagram.txt", "", Lines(5, "A line.")}}},
    {"page A's text from row 6 on lies under the staircase",
     {{"text/diagram.txt", "", Lines(6, "A line.")}},
     {{"course.toml", "program = \"process_diagram\"", -1,
       ": page 4 (process_diagram): warning: page A's text has 6 lines (text/diagram.txt:1-6), a row each from row 1, "
       "and the staircase is drawn over rows 6 on, over text/diagram.txt:6"}},
     {}},
    {"a line of page A without a blank within 39 characters is cut",
     {{"text/diagram.txt", "answer.", std::string(40, 'x')}},
     {{"text/diagram.txt", "xxxxxxxx", 0,
       ": page 4 (process_diagram): warning: the line has no blank within its first 39 characters: \"x\" is cut off"}},
     {{"text/diagram.txt", "answer.", std::string(39, 'x')}}},
    {"the words page A's last line carries over are never shown",
     {{"text/diagram.txt", "answer.", "answer, then check that it is settled..."}},
     {{"text/diagram.txt", "answer, then", 0,
       ": page 4 (process_diagram): warning: the words carried over from the last line (\"settled...\") are never shown"}},
     {{"text/diagram.txt", "answer.", "answer, then check that it is settled..\n"}}},
    {"carried words join the next line's first word when it has no blank before it",
     {{"text/diagram.txt", "for your &1: listen, ask, restate,\nanswer.",
       "for your &1: listen to the customer, and\nanswer."}},
     {{"text/diagram.txt", "answer.", 0,
       ": page 4 (process_diagram): warning: the words carried over from the line before end in \"and\" and this line "
       "begins with \"answer.\": they show as \"andanswer.\""}},
     {{"text/diagram.txt", "for your &1: listen, ask, restate,\nanswer.",
       "for your &1: listen to the customer, and\n answer."}}},
    {"the learner's names reach the markers of the pages after the set-up",
     {{"text/diagram.txt", "answer.", "answer, &4 &5."}},
     {{"text/diagram.txt", "answer, &4", 0, ": page 4 (process_diagram): warning: the words carried over from the last line"}},
     {{"text/diagram.txt", "answer.", "answer, &7."}}},
    {"pages B and C draw onto a graphics screen",
     {Append("[[page]]\nprogram = \"process_diagram\"\nPageStyle = \"B\"\nalt = \"The good path.\"\n")},
     {{"course.toml", "PageStyle = \"B\"", 0,
       ": page 10 (process_diagram): page B draws onto page A's diagram, but the page before leaves a text screen: the "
       "run stops with \"Illegal function call\""}},
     {{"course.toml", "[[page]]\nprogram = \"picture_page\"",
       "[[page]]\nprogram = \"process_diagram\"\nPageStyle = \"B\"\nalt = \"The good path.\"\n\n[[page]]\nprogram = \"picture_page\""}}},

    // The picture page (page 5).
    {"a picture larger than the page's array stops the run",
     {{"disk/CHEMSET.SCR", "", ImageFile(4613)}},
     {{"course.toml", "program = \"picture_page\"", -1,
       ": page 5 (picture_page): the picture A:CHEMSET.SCR: Out of memory (it holds more than the 4612 bytes it is "
       "loaded into)"}},
     {{"disk/CHEMSET.SCR", "", ImageFile(4612)}}},

    // The worksheet (page 6, text/worksheet.txt).
    {"a worksheet that reads past the course text stops the run",
     {Append("[[page]]\nprogram = \"objection_worksheet\"\nColour02 = 1\nFirstRecord = 185\nLastRecord = 189\n")},
     {{"course.toml", "LastRecord = 189", 0,
       ": page 10 (objection_worksheet): the worksheet reads past the course text, which ends at record 189 "
       "(text/crossword.txt:48): the run stops with \"Input past end\" at record 190"}},
     {Append("[[page]]\nprogram = \"objection_worksheet\"\nColour02 = 1\nFirstRecord = 42\nLastRecord = 141\n")}},
    {"text in its background's own colour is hidden, text in a colour near it is hard to read",
     {{"course.toml", "CoverText = \"My course\"", "CoverText = \"My course\"\nColour12 = 8"}},
     {{"course.toml", "Colour12 = 8", 0,
       ": page 6 (objection_worksheet): warning: the form's headings on row 3: dark grey (Colour12) on black, a "
       "contrast of 2.8:1"}},
     {{"course.toml", "CoverText = \"My course\"", "CoverText = \"My course\"\nColour12 = 0"}}},
    {"a block without its \">\" runs on to LastRecord",
     {{"text/worksheet.txt", "l with that.\n>\n", "l with that.\n.\n"}},
     {{"text/worksheet.txt", "De - a delay", 0,
       ": page 6 (objection_worksheet): warning: the explanation of \"De\" (from this line) end at no \">\" line up to "
       "LastRecord (text/worksheet.txt:100): the block runs on to it, and the blocks after it show nothing"},
      // Its lines past row 25 are written over row 25, where one with a marker scrolls the screen.
      {"text/worksheet.txt", "need that your &1 meets.", 0,
       ": page 6 (objection_worksheet): warning: this line and the next, shown as one, run past column 80 of row 25; "
       "on row 25 the screen scrolls up a row, the form with it"}},
     {}},
    {"a block longer than its rows is shown over what stands there",
     {{"text/worksheet.txt", "at the customer agrees.\n>\n", "at the customer agrees.\n.\n"}},
     {{"text/worksheet.txt", "Mi - a misunderstanding", 0,
       ": page 6 (objection_worksheet): warning: the explanation of \"Mi\" (from this line): 6 lines, and rows 19-23 "
       "hold 5: the lines after the 5th go on row 24 on, where the change question is printed"}},
     {}},
    {"a block that runs into a place the worksheet reads at a fixed line",
     {{"text/worksheet.txt", " the second to leave it empty.\n>\n", " the second to leave it empty.\n.\n"}},
     {{"text/worksheet.txt", "There are six types", 1,
       ": page 6 (objection_worksheet): warning: the instructions run to this line, past text/worksheet.txt:12, where "
       "the change instruction starts (FirstRecord + 11)"}},
     {}},
    {"the type key's lines are shown as they are, a \">\" too",
     {{"text/worksheet.txt", "Di disadvantage", ">i disadvantage"}},
     {{"text/worksheet.txt", ">i disadvantage", 0,
       ": page 6 (objection_worksheet): warning: the type key's lines hold no \">\": this one is shown as text in the key"}},
     {}},
    {"an explanation that starts at its \">\" is empty",
     {{"text/worksheet.txt", "Di - a disadvantage: the customer sees a", ">"}},
     {{"text/worksheet.txt", "There are six types", 10,
       ": page 6 (objection_worksheet): warning: the explanation of \"Di\" starts at a \">\" line: it shows nothing"}},
     {}},
    {"a print-out record it cannot read ends the print-out",
     {Append("[[page]]\nprogram = \"objection_worksheet\"\nColour02 = 1\nFirstRecord = 42\nLastRecord = 200\n")},
     {{"course.toml", "LastRecord = 200", 0,
       ": page 10 (objection_worksheet): warning: the print-out reads its key from record 101 (text/worksheet.txt:60) "
       "and its strategy table up to LastRecord, but the course text ends at record 189 (text/crossword.txt:48): the "
       "print-out stops at record 190 with the printer error message"}},
     {Append("[[page]]\nprogram = \"objection_worksheet\"\nColour02 = 1\nFirstRecord = 42\nLastRecord = 141\n")}},
    {"a print-out whose range ends before its strategy table prints none",
     {{"course.toml", "CoverText = \"My course\"", "CoverText = \"My course\"\nLastRecord = 66"}},
     {{"course.toml", "LastRecord = 66", 0,
       ": page 6 (objection_worksheet): warning: the page has 66 lines (text/worksheet.txt:1-66); page 3 of the "
       "print-out takes its strategy table from its 66th line on (FirstRecord + 65), so it has none"}},
     {{"course.toml", "CoverText = \"My course\"", "CoverText = \"My course\"\nLastRecord = 67"}}},
    {"the print-out prints 30 characters of a strategy's first line",
     {{"text/worksheet.txt", "      DISADVANTAGE (Di)", "      DISADVANTAGE (Di), the first"}},
     {{"text/worksheet.txt", "DISADVANTAGE (Di), the", 0,
       ": page 6 (objection_worksheet): warning: page 3 of the print-out prints the first 30 characters of this line: "
       "\"irst\" is not printed"}},
     {{"text/worksheet.txt", "      DISADVANTAGE (Di)", "      DISADVANTAGE (Di), the"}}},
    {"a worksheet line that markers push past column 80 goes on at the next row",
     {{"text/worksheet.txt", "What might your customer object to in\n&3?", "What might your customer object to in\n&3 and its cost?"}},
     {{"text/worksheet.txt", "What might your customer", 0,
       ": page 6 (objection_worksheet): warning: with ProductName (30 characters) as long as the sign-on takes, this "
       "line and the next, shown as one, run past column 80 of row 19: \"ost?\" goes on at the start of the next row, "
       "where the block's next line is printed over it"}},
     {{"text/worksheet.txt", "What might your customer object to in\n&3?", "What might your customer object to in\n&3 and cost?"}}},

    // The crossword (page 9, text/crossword.txt).
    {"a routine file larger than its buffer stops the run",
     {{"disk/scroll.bin", "", ImageFile(103)}},
     {{"course.toml", "text = \"text/crossword.txt\"", -2,
       ": page 9 (crossword): the scrolling routine A:scroll.bin: Out of memory (it holds more than the 102 bytes"}},
     {{"disk/scroll.bin", "", ImageFile(102)}}},
    {"a crossword's record outside the course text stops the run",
     {Append("[[page]]\nprogram = \"crossword\"\nFirstRecord = 150\nLastRecord = 190\nWaitMode = 0\n")},
     {{"course.toml", "LastRecord = 190", 0,
       ": page 10 (crossword): the crossword's page reads 41 lines from record 150 (text/crossword.txt:9)"}},
     {Append("[[page]]\nprogram = \"crossword\"\nFirstRecord = 142\nLastRecord = 189\nWaitMode = 0\n")}},
    {"the clue window needs 19 clue lines from the page's 23rd",
     {{"course.toml", "text = \"text/crossword.txt\"", "text = \"text/crossword.txt\"\nLastRecord = 40"}},
     {{"course.toml", "LastRecord = 40", 0,
       ": page 9 (crossword): the page has 40 lines (text/crossword.txt:1-40); it needs 41"}},
     {{"course.toml", "text = \"text/crossword.txt\"", "text = \"text/crossword.txt\"\nLastRecord = 41"}}},
    {"a \"<\" before the clue list ends the page's reading",
     {{"text/crossword.txt", "*AGREE\n\n", "*AGREE\n<EARLY\n"}},
     {{"text/crossword.txt", "<EARLY", 0, ": page 9 (crossword): a \"<\" at the page's line 19 ends its reading"}},
     {}},
    {"a clue list without its \"<\" shows its first line as a clue",
     {{"text/crossword.txt", "<ACROSS", "ACROSS"}},
     {{"text/crossword.txt", "ACROSS", 0,
       ": page 9 (crossword): warning: the clue list (the page's 23rd line) does not begin with \"<\""}},
     {}},
    {"a page without its \">\" has no grid",
     {{"text/crossword.txt", ">\n*OBJECTION\n*DEAL\n*RAISE\n*VERIFY\n*CLOSE\n*NEED\n*LISTEN\n*AGREE\n",
       "\nOBJECTION\nDEAL\nRAISE\nVERIFY\nCLOSE\nNEED\nLISTEN\nAGREE\n"}},
     {{"text/crossword.txt", " OBJECTION", 0,
       ": page 9 (crossword): warning: no line beginning with \">\" ends the grid: the page shows no grid"}},
     {}},
    {"at most 11 grid rows fit above the prompts",
     {{"text/crossword.txt", "  E         N\n>\n", "  E         N\n\n\n\n>\n"},
      {"text/crossword.txt", "*AGREE\n\n\n\n\n", "*AGREE\n\n"}},
     {{"text/crossword.txt", "*OBJECTION", -2, ": page 9 (crossword): the grid has 12 rows; at most 11 fit above the prompts"}},
     {{"text/crossword.txt", "  E         N\n>\n", "  E         N\n\n\n>\n"},
      {"text/crossword.txt", "*AGREE\n\n\n\n\n", "*AGREE\n\n\n"}}},
    {"grid column 1 is blank in every grid row",
     {{"text/crossword.txt", "  R         T", "X R         T"}},
     {{"text/crossword.txt", "X R", 0,
       ": page 9 (crossword): grid row 7 has a cell in column 1, which is blank in every grid row"}},
     {}},
    // Grid row 9 is the last: a cell put there is numbered after every entry.
    {"cells lie in grid columns 2 to 22",
     {{"text/crossword.txt", "  E         N\n>", "  E         N         Z\n>"}},
     {{"text/crossword.txt", "Z\n", 0, ": page 9 (crossword): grid row 9 has a cell in column 23; cells lie in columns 2 to 22"}},
     {{"text/crossword.txt", "  E         N\n>", "  E         N        Z\n>"}}},
    {"at most nine cells get a number",
     {{"text/crossword.txt", "  E         N\n>", "  E         N    Z Z\n>"}},
     {{"text/crossword.txt", " OBJECTION", 0, ": page 9 (crossword): the grid has 10 cells to number; at most nine get a number"}},
     {{"text/crossword.txt", "  E         N\n>", "  E         N    Z\n>"}}},
    {"one answer line for each entry",
     {{"text/crossword.txt", "*AGREE\n", "\n"}},
     {{"text/crossword.txt", ">", 0, ": page 9 (crossword): the grid has 8 entries and the page 7 answer lines"}},
     {}},
    {"an answer in small letters is never matched",
     {{"text/crossword.txt", "*DEAL", "*deal"}},
     {{"text/crossword.txt", "*deal", 0, ": page 9 (crossword): the answer \"deal\" for 4 across is not in capital letters"}},
     {}},
    {"an answer of another length than its entry is written as it is",
     {{"text/crossword.txt", "*RAISE", "*RAISES"}},
     {{"text/crossword.txt", "*RAISES", 0,
       ": page 9 (crossword): warning: the answer \"RAISES\" for 6 across has 6 letters and the entry 5 cells (grid row "
       "5, columns 2-6): its last letters are written past the entry, over the grid"}},
     {}},
    {"the clue window shows 33 characters of a clue line",
     {{"text/crossword.txt", "   buying yet.", "   buying yet, or not at all this week."}},
     {{"text/crossword.txt", "buying yet, or", 0,
       ": page 9 (crossword): warning: the clue window shows characters 1-33 of a clue line: \" week.\" is not shown"}},
     {{"text/crossword.txt", "   buying yet.", "   buying yet, or not at all this"}}},
};

class CheckRules : public ::testing::TestWithParam<Rule> {
 protected:
  // The starter course with the edits; the lines of `course check` and its status.
  std::vector<std::string> Check(const std::vector<Edit>& edits, const fs::path& course) {
    EXPECT_EQ(RunCommand(COURSE_BINARY, {"new", course.string()}).status, 0);
    for (const Edit& e : edits) {
      std::string text = e.from.empty() ? "" : ReadFile(course / e.file);
      const size_t at = text.find(e.from);
      EXPECT_NE(at, std::string::npos) << e.file << ": " << e.from;
      if (at == std::string::npos) continue;
      if (e.from.empty()) text = e.to;
      else text.replace(at, e.from.size(), e.to);
      WriteFile(course / e.file, text);
    }
    const auto ran = RunCommand(COURSE_BINARY, {"check", course.string()});
    status_ = ran.status;
    std::vector<std::string> lines;
    std::istringstream out(ran.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    if (!lines.empty()) lines.pop_back();  // the summary
    return lines;
  }
  int status_ = 0;
  TempFolder folder_{"check_rules_test"};
};

int LineOf(const std::string& text, const std::string& needle) {
  const size_t at = text.find(needle);
  if (at == std::string::npos) return 0;
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
}

TEST_P(CheckRules, TheBrokenRuleIsFoundAndTheKeptOneIsNot) {
  const Rule& rule = GetParam();
  const fs::path broken = folder_ / "broken";
  const std::vector<std::string> found = Check(rule.breaks, broken);
  std::string report;
  for (const std::string& line : found) report += line + "\n";
  bool error = false;
  for (const Finding& f : rule.findings) {
    const std::string where =
        (broken / f.file).string() + ":" + std::to_string(LineOf(ReadFile(broken / f.file), f.anchor) + f.offset);
    EXPECT_TRUE(std::ranges::any_of(found, [&](const std::string& l) { return l.starts_with(where + f.text); }))
        << where + f.text << "\nfound:\n" << report;
    error = error || f.text.find("): warning: ") == std::string::npos;
  }
  EXPECT_EQ(found.size(), rule.findings.size()) << report;
  EXPECT_EQ(status_, error ? 1 : 0) << report;

  const std::vector<std::string> kept = Check(rule.keeps, folder_ / "kept");
  EXPECT_EQ(kept, std::vector<std::string>{});
  EXPECT_EQ(status_, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryRule, CheckRules, ::testing::ValuesIn(kRules), [](const auto& info) {
  std::string name;
  bool upper = true;
  for (const char c : std::string(info.param.behaviour)) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
});

}  // namespace
