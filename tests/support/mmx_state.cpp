#include "support/mmx_state.h"

namespace pelorin::test {

bool X87ArithmeticWorks() {
  // long double lives on the x87 stack on x86-64; with the tag word still
  // marked full by MMX the loads become NaN.
  volatile long double a = 1.25L;
  volatile long double b = 3.0L;
  long double r = a * b + 0.5L;
  return r == 4.25L;
}

}  // namespace pelorin::test
