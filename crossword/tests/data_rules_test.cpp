// Pages that break the rules of the crossword's data: none of them may stop the
// program or move the cursor off the screen, and each is handled in its own way
// (left out, cut at the grid's edge, or not asked for).
#include <functional>

#include "crossword/tests/crossword_bench.h"

namespace crossword::testing {
namespace {

std::string Letters(int n) {
  std::string word;
  for (int i = 0; i < n; ++i) word += static_cast<char>('A' + i % 26);
  return word;
}

// The page with its clue records made plain lines, so that no "<" ends the reading.
std::vector<std::string> WithoutHeadings(std::vector<std::string> page) {
  for (size_t i = 22; i < page.size(); ++i)
    if (page[i][0] == '<') page[i] = "no heading";
  return page;
}

std::vector<std::string> Repeated(const std::string& row, int n) { return std::vector<std::string>(n, row); }

struct Case {
  const char* name;
  std::vector<std::string> page;
  std::string keys;  // every script ends with the Space bar
  std::function<void(Bench&)> check;
  int last_record_shift = 0;  // LastRecord moved from the page's last record
};

TEST(CrosswordDataRules, PagesThatBreakTheRulesEndWithoutAFailure) {
  // Pairs of cells, each starting an across and a down entry, in two bands: ten
  // numbered cells, eighteen entries for at most ten answers.
  const std::vector<std::string> pairs = {" AA AA AA AA AA", " A  A  A  A  A", "", " AA AA AA AA AA",
                                          " A  A  A  A  A"};
  const Case cases[] = {
      {"ten cells to number: the tenth gets no number",
       Page(pairs, Repeated("XY", 10)), "d1XY{Enter}d9{snap nine} ",
       [](Bench& b) {
         EXPECT_EQ(b.Cells(7, 21, 21), "9");
         EXPECT_EQ(b.Cells(7, 27, 27), "┌");  // the tenth cell
         // 9 down is entry 18, beyond the ten answers: not asked for.
         EXPECT_EQ(b.Snapshot("nine").Row(24).substr(0, 6), "Type A");
         EXPECT_EQ(b.Cells(8, 16, 18), "X│Y");  // 8 across revealed
       }},
      {"eleven lone cells in a row", Page({" A B C D E F G H I J K"}, {}), " ",
       [](Bench& b) {
         EXPECT_EQ(b.Cells(1, 35, 35), "9");
         EXPECT_EQ(b.Cells(1, 39, 39), "┌");
         EXPECT_EQ(b.Cells(1, 43, 43), "┌");
       }},
      {"twelve answers: the ten first are taken",
       Page({" DEAL", " E  E", " M  A", " O  D"},
            {"DEAL", "DEMO", "LEAD", "W4", "W5", "W6", "W7", "W8", "W9", "W10", "W11", "W12"}),
       " ",
       [](Bench& b) {
         EXPECT_EQ(b.h.state.AnswerWord, "W10");  // the last one revealed: no entry, no cells
         EXPECT_EQ(b.Cells(8, 1, 11), "  │O│   │D│");
       }},
      {"fewer answers than entries", Page({" DEAL", " E  E", " M  A", " O  D"}, {"DEAL"}), "d1 ",
       [](Bench& b) {
         EXPECT_EQ(b.h.beeps(), 0);
         EXPECT_EQ(b.Cells(2, 4, 10), "D│E│A│L");
         EXPECT_EQ(b.Cells(4, 4, 4), " ");
       }},
      {"an empty answer word is not asked for",
       Page({" DEAL", " E  E", " M  A", " O  D"}, {"DEAL", "", "LEAD"}), "d1{snap back}d2LEAD{Enter} ",
       [](Bench& b) {
         EXPECT_EQ(b.Snapshot("back").Row(24).substr(0, 6), "Type A");
         EXPECT_EQ(b.h.beeps(), 0);
       }},
      {"a blank after the star is an empty word too",
       Page({" DEAL", " E  E", " M  A", " O  D"}, {"DEAL", " DEMO", "LEAD"}), "d1 ",
       [](Bench& b) { EXPECT_EQ(b.Cells(4, 4, 4), " "); }},
      {"cells right of grid column 22 are left out",
       Page({" " + Letters(26)}, {Letters(26)}), "a1" + Letters(21) + "{Enter} ",
       [](Bench& b) {
         EXPECT_EQ(b.Cells(1, 43, 46), "┬─┐┌");
         EXPECT_EQ(b.Cells(2, 42, 47), "T│U││H");  // U is grid column 22; then the frame
         EXPECT_EQ(b.Attr(2, 46), 4);
         EXPECT_EQ(b.h.state.EntryLines[1], Letters(21) + "     ");
       }},
      {"a cell in grid column 40", Page({" A" + std::string(37, ' ') + "Z"}, {"A"}), "a1 ",
       [](Bench& b) { EXPECT_EQ(b.Cells(2, 47, 52), "HEADIN"); }},
      {"thirteen grid rows: the eleven first are drawn", Page(Repeated(" A", 13), {Letters(13)}), " ",
       [](Bench& b) {
         EXPECT_EQ(b.Cells(22, 3, 5), "│K│");
         EXPECT_EQ(b.Cells(23, 3, 5), "└─┘");
         EXPECT_EQ(b.h.Row(24).substr(0, 6), "Type A");
       }},
      {"an end marker among the clues",
       [] {
         auto page = WithoutHeadings(Page({" AB"}, {"AB"}, 60));
         page[59] = ">";  // index 60: 59 grid rows
         return page;
       }(),
       "{PgDn}{PgDn}{PgDn} ",
       [](Bench& b) { EXPECT_EQ(b.Cells(20, 47, 54), "clue 60 "); }},
      {"a \"<\" record right after the end marker", [] {
         auto page = Page({" AB"}, {"AB"});
         page.insert(page.begin() + 2, "<early");
         page.erase(page.begin() + 22);
         return page;
       }(),
       "a1 ", [](Bench& b) { EXPECT_EQ(b.h.state.AnswerWord, ""); }},
      {"a \"<\" record first", [] {
         auto page = Page({" AB"}, {"AB"});
         page[0] = "<first";
         return page;
       }(),
       "a1 ", [](Bench& b) { EXPECT_EQ(b.Cells(1, 1, 45), std::string(45, ' ')); }},
      {"a page of 172 records without headings", WithoutHeadings(DealPage(150)),
       "{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{Down} ",
       [](Bench& b) { EXPECT_EQ(b.Cells(20, 47, 54), "clue 50 "); }},
      {"five clue records: the rest of the window stays blank", DealPage(5), "{Down}{PgDn} ",
       [](Bench& b) {
         EXPECT_EQ(b.Cells(6, 47, 54), "clue 05 ");
         for (int row = 7; row <= 20; ++row) EXPECT_EQ(b.Cells(row, 47, 79), std::string(33, ' ')) << row;
       }},
      {"no clue records", DealPage(0), "{Down} ",
       [](Bench& b) { EXPECT_EQ(b.Cells(2, 47, 79), std::string(33, ' ')); }},
      {"LastRecord before FirstRecord", DealPage(), "{Down} ",
       [](Bench& b) {
         EXPECT_EQ(b.Cells(2, 1, 45), std::string(45, ' '));
         EXPECT_EQ(b.Cells(2, 47, 79), std::string(33, ' '));
       },
       -41},
      {"an answer too long for row 24", Page({" AB"}, {Letters(39)}), "a1" + Letters(40) + "{Enter} ",
       [](Bench& b) {
         EXPECT_EQ(b.h.beeps(), 3);  // the field holds 37 letters
         EXPECT_EQ(b.h.state.EntryLines[1], Letters(37));
         EXPECT_EQ(b.Cells(2, 40, 46), "S T U │");  // the revealed word stops at column 44
       }},
      {"a down answer longer than the grid", Page({" A", " B"}, {Letters(20)}), " ",
       [](Bench& b) {
         EXPECT_EQ(b.Cells(22, 4, 4), "K");
         EXPECT_EQ(b.h.Row(24).substr(0, 6), "Type A");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(c.page, c.keys);
    b.h.state.LastRecord += static_cast<float>(c.last_record_shift);
    const auto result = b.Run();
    EXPECT_EQ(result.error, "");
    EXPECT_FALSE(result.keys_ran_out);
    EXPECT_EQ(result.next, "next_program");
    c.check(b);
  }
}

}  // namespace
}  // namespace crossword::testing
