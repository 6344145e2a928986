#pragma once
// One detector channel of a chromatogram file: the raw signal of its binary block, the two values
// of the block header, and the peak table the file's XML part gives for the channel. The
// chromatogram file reader (src/input) fills these records; a chosen chromatogram carries a copy.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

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
  std::int32_t number = 0;             // channel number of the block (one byte in the file)
  std::vector<std::uint32_t> samples;  // raw sample words, kept uninterpreted
  mutable SampleLock samplesLock;      // taken while the samples are copied out (file writer)
  double channelValueA = 0.0;          // block header values, kept bit for bit as read
  double channelValueB = 0.0;
  std::int32_t reserved = -1;          // always -1; carried along, never interpreted
  std::vector<ChannelPeak> peaks;

  bool operator==(const ChromatogramChannel&) const = default;
};

}  // namespace zeta
