// The course state block: the named fields handed from program to program, in block
// order. Numbers are float, texts are code page 437 byte strings. The driver's own
// fields travel in the same block, after the lesson programs' fields.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace course {

using Text = std::string;  // code page 437 bytes

inline constexpr size_t kLogoBytes = 1002;  // 501 16-bit words

struct CourseState {
  float WaitMode = 0;
  Text PromptText;
  Text DataDrive;
  Text PromptPos;
  float FirstRecord = 0;
  float LastRecord = 0;
  float WaitKind = 0;
  Text PageStyle;
  Text TitleOption;
  Text StartRow;
  Text WindowOption;
  Text ClearOption;
  float TrueValue = -1;
  float FalseValue = 0;
  std::array<float, 64> VariantChoice{};
  std::array<uint8_t, kLogoBytes> LogoImage{};
  Text DataPath;
  std::array<Text, 31> Substitution;
  Text NextProgram;
  float WaitTermA = 0;
  float WaitTermB = 0;
  float WaitTermC = 0;
  // The row of 19 colour settings; slots 6, 9, 10, 14, 17 and 18 are the driver's.
  float Colour01 = 0, Colour02 = 0, Colour03 = 0, Colour04 = 0, Colour05 = 0, Colour06 = 0,
        Colour07 = 0, Colour08 = 0, Colour09 = 0, Colour10 = 0, Colour11 = 0, Colour12 = 0,
        Colour13 = 0, Colour14 = 0, Colour15 = 0, Colour16 = 0, Colour17 = 0, Colour18 = 0,
        Colour19 = 0;
  float DrawColourA = 0;
  float DrawColourB = 0;
  float DrawColourC = 0;
  float TextColourCell = 0;
  float GraphicsScreen = 0;
  float WaitTermD = 0;
  float QuitRequested = 0;
  float ColoursOff = 0;
  float BlackBackground = 0;
  float ScratchValue = 0;
  std::array<Text, 11> EntryLines;
  Text AnswerWord;
  Text PersonFirstName;
  Text PersonLastName;
  Text CustomerName;
  Text CoverFirstName;
  Text CoverLastName;
  Text CoverText;
  Text ProductName;
  Text PersonSex;

  // The driver's own fields.
  float DriverPage = 0;         // pages of the script started so far
  float PromptForeground = 0;   // colours of the continue prompt on text screens
  float PromptBackground = 0;
  float PromptGraphicsColour = 0;  // and on the graphics screen
};

// A reference to one field, for the course script and the snapshots.
using FieldRef = std::variant<float*, Text*, std::array<float, 64>*, std::array<Text, 31>*,
                              std::array<Text, 11>*, std::array<uint8_t, kLogoBytes>*>;

// Calls f(name, FieldRef) for every field, in block order.
template <class F>
void ForEachField(CourseState& s, F&& f) {
#define COURSE_FIELD(name) f(#name, FieldRef{&s.name})
  COURSE_FIELD(WaitMode); COURSE_FIELD(PromptText); COURSE_FIELD(DataDrive);
  COURSE_FIELD(PromptPos); COURSE_FIELD(FirstRecord); COURSE_FIELD(LastRecord);
  COURSE_FIELD(WaitKind); COURSE_FIELD(PageStyle); COURSE_FIELD(TitleOption);
  COURSE_FIELD(StartRow); COURSE_FIELD(WindowOption); COURSE_FIELD(ClearOption);
  COURSE_FIELD(TrueValue); COURSE_FIELD(FalseValue); COURSE_FIELD(VariantChoice);
  COURSE_FIELD(LogoImage); COURSE_FIELD(DataPath); COURSE_FIELD(Substitution);
  COURSE_FIELD(NextProgram); COURSE_FIELD(WaitTermA); COURSE_FIELD(WaitTermB);
  COURSE_FIELD(WaitTermC);
  COURSE_FIELD(Colour01); COURSE_FIELD(Colour02); COURSE_FIELD(Colour03); COURSE_FIELD(Colour04);
  COURSE_FIELD(Colour05); COURSE_FIELD(Colour06); COURSE_FIELD(Colour07); COURSE_FIELD(Colour08);
  COURSE_FIELD(Colour09); COURSE_FIELD(Colour10); COURSE_FIELD(Colour11); COURSE_FIELD(Colour12);
  COURSE_FIELD(Colour13); COURSE_FIELD(Colour14); COURSE_FIELD(Colour15); COURSE_FIELD(Colour16);
  COURSE_FIELD(Colour17); COURSE_FIELD(Colour18); COURSE_FIELD(Colour19);
  COURSE_FIELD(DrawColourA); COURSE_FIELD(DrawColourB); COURSE_FIELD(DrawColourC);
  COURSE_FIELD(TextColourCell); COURSE_FIELD(GraphicsScreen); COURSE_FIELD(WaitTermD);
  COURSE_FIELD(QuitRequested); COURSE_FIELD(ColoursOff); COURSE_FIELD(BlackBackground);
  COURSE_FIELD(ScratchValue); COURSE_FIELD(EntryLines); COURSE_FIELD(AnswerWord);
  COURSE_FIELD(PersonFirstName); COURSE_FIELD(PersonLastName); COURSE_FIELD(CustomerName);
  COURSE_FIELD(CoverFirstName); COURSE_FIELD(CoverLastName); COURSE_FIELD(CoverText);
  COURSE_FIELD(ProductName); COURSE_FIELD(PersonSex);
  COURSE_FIELD(DriverPage); COURSE_FIELD(PromptForeground); COURSE_FIELD(PromptBackground);
  COURSE_FIELD(PromptGraphicsColour);
#undef COURSE_FIELD
}

// The block as JSON, every field by its name; texts as UTF-8, the logo as the list of
// its bytes.
std::string StateToJson(const CourseState& state);

}  // namespace course
