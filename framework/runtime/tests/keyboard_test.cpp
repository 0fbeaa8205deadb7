#include "framework/runtime/keyboard.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Keyboard, HoldsFifteenKeysAndDropsTheSixteenth) {
  Keyboard keyboard;
  for (size_t i = 0; i < kKeyBufferSize; ++i) {
    EXPECT_TRUE(keyboard.Push(std::string(1, static_cast<char>('a' + i))));
  }
  EXPECT_FALSE(keyboard.Push("z"));
  EXPECT_EQ(keyboard.size(), kKeyBufferSize);
  // The dropped key is nowhere: the keys come out in order, then nothing.
  for (size_t i = 0; i < kKeyBufferSize; ++i) {
    EXPECT_EQ(keyboard.TakeKey(), std::string(1, static_cast<char>('a' + i)));
  }
  EXPECT_TRUE(keyboard.empty());
  EXPECT_EQ(keyboard.TakeKey(), "");
  EXPECT_EQ(keyboard.TakeChar(), std::nullopt);
}

TEST(Keyboard, AnExtendedKeyIsOneEntryOfTheBuffer) {
  Keyboard keyboard;
  for (size_t i = 0; i < kKeyBufferSize; ++i) EXPECT_TRUE(keyboard.Push(ExtendedKey(scan::kDown)));
  EXPECT_FALSE(keyboard.Push(ExtendedKey(scan::kUp)));
  EXPECT_EQ(keyboard.TakeKey(), ExtendedKey(scan::kDown));
  EXPECT_TRUE(keyboard.Push(ExtendedKey(scan::kUp)));
}

TEST(Keyboard, RefusesTextsThatAreNoKey) {
  Keyboard keyboard;
  EXPECT_FALSE(keyboard.Push(""));
  EXPECT_FALSE(keyboard.Push("abc"));
  EXPECT_TRUE(keyboard.empty());
}

TEST(Keyboard, TakeCharOnAnArrowGivesZeroAndLeavesTheScanCode) {
  Keyboard keyboard;
  keyboard.Push(ExtendedKey(scan::kLeft));
  keyboard.Push("x");
  EXPECT_EQ(keyboard.TakeChar(), 0);
  EXPECT_EQ(keyboard.size(), 2u);
  EXPECT_EQ(keyboard.TakeKey(), std::string(1, static_cast<char>(scan::kLeft)));
  EXPECT_EQ(keyboard.TakeChar(), 'x');
  EXPECT_TRUE(keyboard.empty());
}

TEST(Keyboard, ClearEmptiesTheBuffer) {
  Keyboard keyboard;
  keyboard.Push("a");
  keyboard.Push(ExtendedKey(scan::kF1));
  keyboard.Clear();
  EXPECT_TRUE(keyboard.empty());
  EXPECT_TRUE(keyboard.Push("b"));
}

}  // namespace
}  // namespace rt
