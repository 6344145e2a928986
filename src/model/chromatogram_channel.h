#pragma once
// One detector channel of a chromatogram file: the raw signal of its binary block, the two values
// of the block header, and the peak table the file's XML part gives for the channel. The
// chromatogram file reader (src/input) fills these records; a chosen chromatogram carries a copy.

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/record_list.h"

namespace zeta {

// One peak of a channel's peak table, fields as the file's `item` element names them.
struct ChannelPeak {
  double front = 0.0;
  double back = 0.0;
  double time = 0.0;
  double area = 0.0;
  double height = 0.0;
  double concent = 0.0;
  std::string name;
  bool reference = false;
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::uint32_t flags = 0;
  double front_base_height = 0.0;
  double back_base_height = 0.0;
  double index = 0.0;

  bool operator==(const ChannelPeak&) const = default;
};

// Allocator whose value-less construction leaves the element uninitialized, so that resizing a
// sample buffer that is filled straight from a file right afterwards does not first zero it.
// Construction with a value (push_back, insert, copies) works as usual.
template <typename T>
struct DefaultInitAllocator : std::allocator<T> {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() = default;
  template <typename U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}  // NOLINT: rebinding

  template <typename U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// The raw sample words of a channel, kept uninterpreted. Resizing leaves new words uninitialized:
// the reader overwrites them at once.
using SampleWords = std::vector<std::uint32_t, DefaultInitAllocator<std::uint32_t>>;

// A mutex that guards a channel's samples. Copying a channel gives the copy a lock of its own; a
// lock holds no value, so two locks always compare equal.
class SampleLock {
 public:
  SampleLock() = default;
  SampleLock(const SampleLock&) noexcept {}
  SampleLock& operator=(const SampleLock&) noexcept { return *this; }
  ~SampleLock() = default;

  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }

  friend bool operator==(const SampleLock&, const SampleLock&) { return true; }

 private:
  std::mutex mutex_;
};

struct ChromatogramChannel {
  std::int32_t number = 0;         // channel number of the block (one byte in the file)
  SampleWords samples;             // raw sample words, kept uninterpreted
  mutable SampleLock samplesLock;  // taken while the samples are copied out (file writer)
  double channelValueA = 0.0;      // block header values, kept bit for bit as read
  double channelValueB = 0.0;
  std::int32_t reserved = -1;     // always -1; carried along, never interpreted
  RecordList<ChannelPeak> peaks;  // an `item` without values costs an index entry, not a record

  bool operator==(const ChromatogramChannel&) const = default;
};

// A vector of channels that grows moves them; were a move able to throw, it would copy every
// channel's samples instead.
static_assert(std::is_nothrow_move_constructible_v<ChromatogramChannel>);

}  // namespace zeta
