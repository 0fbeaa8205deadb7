// A lesson program's file that includes another program's header: built only by the
// test Layering.AWrongIncludeFailsToCompile, which expects the compiler to find no such
// header on the box pages' include path.
#include "crossword/crossword.h"
