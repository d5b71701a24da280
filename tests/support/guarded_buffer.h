// Test buffers fenced by inaccessible pages, so a read or write one byte
// outside the image faults at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelorin::test {

// Deterministic pseudo-random bytes (xorshift), the same on every run.
class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) : state_(seed ? seed : 1) {}
  uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  uint8_t Byte() { return static_cast<uint8_t>(Next() >> 24); }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
  void Fill(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) p[i] = Byte();
  }
  std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> v(n);
    Fill(v.data(), n);
    return v;
  }

 private:
  uint64_t state_;
};

enum class GuardSide {
  After,   // the last byte sits right before a guard page
  Before,  // the first byte sits right after a guard page
};

class GuardedBuffer {
 public:
  explicit GuardedBuffer(size_t size, GuardSide side = GuardSide::After);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  uint8_t* mapping_ = nullptr;
  size_t mappingSize_ = 0;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// An image whose rows are separated by canary bytes, inside a guarded
// buffer: `padding` canary bytes lie before the first row, between rows and
// after the last one. The guard page sits on `side`: with padding 0 the rows
// are packed and the last byte (GuardSide::After) or the first byte
// (GuardSide::Before) touches it.
class CanaryImage {
 public:
  CanaryImage(size_t rowBytes, size_t rows, size_t padding = 16, uint8_t canary = 0xA5);
  CanaryImage(size_t rowBytes, size_t rows, size_t padding, GuardSide side,
              uint8_t canary = 0xA5);

  uint8_t* row(size_t r) { return base_ + r * stride_; }
  const uint8_t* row(size_t r) const { return base_ + r * stride_; }
  uint8_t* data() { return base_; }
  const uint8_t* data() const { return base_; }
  uint8_t* lastRow() { return rows_ ? row(rows_ - 1) : base_; }
  int32_t stride() const { return static_cast<int32_t>(stride_); }
  size_t rowBytes() const { return rowBytes_; }
  size_t rows() const { return rows_; }
  // True when no byte outside the rows has changed.
  bool CanariesIntact() const;
  void Fill(uint8_t value);
  void FillRandom(Random& random);

 private:
  size_t rowBytes_, rows_, padding_, stride_;
  uint8_t canary_;
  GuardedBuffer buffer_;
  uint8_t* base_;
};

}  // namespace pelorin::test
