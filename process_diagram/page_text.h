// The page text at the top of the diagram: course text records with "&" + digit
// markers replaced, words that did not fit on one row carried to the next.
#pragma once
#include <array>

#include "framework/course_state.h"

namespace process_diagram {

// The widest text a row of the page shows.
inline constexpr size_t kPageLineWidth = 39;

// Prepares the text `t` of one record for its row: replaces the markers "&0" to "&9"
// by the Substitution elements, puts `carry_text` (the rest of the previous row) in
// front, drops trailing break characters and, when the text is still wider than a
// row, cuts it before the last break character within the row and leaves the rest in
// `carry_text`.
void FitPageLine(course::Text& t, course::Text& carry_text, const std::array<course::Text, 31>& substitution);

}  // namespace process_diagram
