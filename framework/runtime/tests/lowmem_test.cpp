#include "framework/runtime/lowmem.h"

#include <gtest/gtest.h>

#include "framework/runtime/errors.h"

namespace rt {
namespace {

TEST(LowMemory, StartsWithNumLockOffAndGraphicsTextColour3) {
  LowMemory memory;
  EXPECT_EQ(memory.Peek(kKeyboardFlags), 0);
  EXPECT_FALSE(memory.num_lock());
  EXPECT_EQ(memory.Peek(kGraphicsTextColourCell), 3);
  EXPECT_EQ(memory.Peek(kScrollParameters), 0);
}

TEST(LowMemory, PokeIsReadBackAndNumLockIsBit5OfTheFlags) {
  LowMemory memory;
  memory.Poke(Linear(0x40, 0x17), 0x20);
  EXPECT_TRUE(memory.num_lock());
  memory.Poke(kKeyboardFlags, 0xDF);
  EXPECT_FALSE(memory.num_lock());
  memory.Poke(kLowMemorySize - 1, 0xAB);
  EXPECT_EQ(memory.Peek(kLowMemorySize - 1), 0xAB);
}

TEST(LowMemory, AddressesPastTheDataAreaAreIllegal) {
  LowMemory memory;
  for (uint32_t address : {kLowMemorySize, kLowMemorySize + 1, Linear(0xB800, 0), 0xFFFFFFFFu}) {
    SCOPED_TRACE(address);
    EXPECT_THROW(memory.Peek(address), RuntimeError);
    EXPECT_THROW(memory.Poke(address, 1), RuntimeError);
  }
}

}  // namespace
}  // namespace rt
