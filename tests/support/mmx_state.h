// Whether the x87 unit still computes after a call: a routine that leaves
// the MMX state full makes the next x87 arithmetic produce garbage.
#pragma once

namespace pelorin::test {

bool X87ArithmeticWorks();

}  // namespace pelorin::test
