#include "support/fenced_image.h"

#include <cstring>

namespace pelorin::test {

FencedImage::FencedImage(size_t rowBytes, size_t rows, size_t padding, GuardSide side,
                         uint8_t canary)
    : rowBytes_(rowBytes),
      rows_(rows),
      padding_(padding),
      stride_(rowBytes + padding),
      canary_(canary),
      buffer_(padding + rows * (rowBytes + padding), side) {
  std::memset(buffer_.data(), canary_, buffer_.size());
  base_ = buffer_.data() + padding_;
}

std::vector<std::vector<uint8_t>> FencedImage::Read(bool reversed) const {
  std::vector<std::vector<uint8_t>> out(rows_);
  for (size_t i = 0; i < rows_; ++i) {
    const uint8_t* r = row(Physical(i, reversed));
    out[i].assign(r, r + rowBytes_);
  }
  return out;
}

void FencedImage::FillRandom(Random& random) {
  for (size_t r = 0; r < rows_; ++r) random.Fill(row(r), rowBytes_);
}

bool FencedImage::CanariesIntact() const {
  const uint8_t* all = buffer_.data();
  for (size_t i = 0; i < buffer_.size(); ++i) {
    bool content = false;
    if (i >= padding_) {
      size_t offset = i - padding_;
      content = offset / stride_ < rows_ && offset % stride_ < rowBytes_;
    }
    if (!content && all[i] != canary_) return false;
  }
  return true;
}

}  // namespace pelorin::test
