#include "support/fenced_image.h"

namespace pelorin::test {

std::vector<std::vector<uint8_t>> FencedImage::Read(bool reversed) const {
  std::vector<std::vector<uint8_t>> out(rows());
  for (size_t i = 0; i < rows(); ++i) {
    const uint8_t* r = row(Physical(i, reversed));
    out[i].assign(r, r + rowBytes());
  }
  return out;
}

}  // namespace pelorin::test
