// Every portable member over a matrix of sizes, both signs of the height and
// of the strides, against the scalar models; buffers end at guard pages and
// every destination byte the model leaves alone must keep its value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "planar_fixture.h"

namespace pelorin {
namespace {

using namespace test;

const uint32_t kWidths[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 65};
const int32_t kHeights[] = {0, 1, 2, 3, 4, 5, 9, -1, -2, -3, -4, -5, -9};

TEST(Yuv420Convert, EveryMemberMatchesItsModelOnEverySizeAndSign) {
  InitPixelFunctions();
  Random random;
  CheckMembersOnEverySize(AllMembers(), kWidths, kHeights, random);
}

}  // namespace
}  // namespace pelorin
