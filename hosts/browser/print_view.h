// The print-out as the page shows it in its print view: what the printer would have
// put on paper, one sheet a page of 66 lines of 80 columns. Carriage return (13)
// goes back to column 1, so what follows is printed over the line; line feed (10)
// goes down a line; a form feed (12) ends the page, except at the top of a page on
// which nothing was printed or fed yet, where it moves nothing (as on a printer
// already at the top of form). A 67th line starts a new page; columns past the 80th
// are past the paper's edge. Every other byte is its code page 437 glyph.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace browser {

inline constexpr int kPrintColumns = 80;
inline constexpr int kPrintLines = 66;

// The pages, each its lines in UTF-8 with the blanks at their ends taken off, and
// without the empty lines at the page's end.
std::vector<std::vector<std::string>> PrintPages(std::string_view bytes);

}  // namespace browser
