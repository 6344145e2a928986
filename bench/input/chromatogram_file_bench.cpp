// Loading a 64 MB chromatogram file (4 channels of 4 Mi samples each plus a peak table) against
// reading the same bytes into memory with plain fread. Goal: LoadFile takes at most 1.3 times as
// long as fread. A fresh 64 MB buffer is mapped anew by the C library on every read (page faults
// included), while LoadFile's 16 MB channel buffers are reused from the heap; the second fread
// baseline reads into one buffer allocated beforehand. Every benchmark repeats 10 times and reports
// mean, median and spread.
//
// Files of many channels: 10,000, 30,000 or 100,000 empty blocks numbered 0 and as many
// `channel` elements (70 bytes per block and element, 7 MB for 100,000), either all numbered 0
// (each names a block) or all numbered 1 (none does). Goal: time proportional to the size, and the
// file whose elements name no block read in at most twice the time of the one whose elements do.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "input/chromatogram_file.h"

namespace {

constexpr int kChannels = 4;
constexpr std::size_t kSamplesPerChannel = std::size_t{4} << 20;  // 16 MiB of samples each
constexpr int kPeaksPerChannel = 40;

zeta::COryxFile4 LargeFile() {
  zeta::COryxFile4 file;
  file.passport.sample = "Проба#ГС-12";
  file.passport.extras = {{"operator", "Оператор", "Иванов"}, {"station", "Станция", "ХГ-1"}};
  for (int number = 0; number < kChannels; ++number) {
    zeta::ChromatogramChannel channel;
    channel.number = number;
    channel.samples.resize(kSamplesPerChannel);
    for (std::size_t i = 0; i < kSamplesPerChannel; ++i) {
      channel.samples[i] = static_cast<std::uint32_t>(i * 2654435761u);
    }
    for (int p = 0; p < kPeaksPerChannel; ++p) {
      zeta::ChannelPeak peak;
      peak.name = "компонент " + std::to_string(p);
      peak.time = 0.5 + p * 0.37;
      peak.area = 1000.0 + p * 17.25;
      peak.height = 10.0 + p;
      peak.left = p * 100;
      peak.right = p * 100 + 80;
      channel.peaks.push_back(peak);
    }
    file.channels.push_back(std::move(channel));
  }
  return file;
}

// The file is written once, into the temporary folder, and removed when the program ends.
class BenchFile {
 public:
  BenchFile()
      : path_((std::filesystem::temp_directory_path() /
               ("zeta-bench-chromatogram-" + std::to_string(::getpid()) + ".chr"))
                  .string()) {
    zeta::COryxFile4 file = LargeFile();
    if (file.SaveFile(path_) != 0) {
      std::fprintf(stderr, "cannot write %s: %s\n", path_.c_str(), file.errorDetail().c_str());
      std::abort();
    }
    size_ = std::filesystem::file_size(path_);
  }
  ~BenchFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::size_t size() const { return size_; }

 private:
  std::string path_;
  std::size_t size_ = 0;
};

const BenchFile& TheFile() {
  static const BenchFile file;
  return file;
}

void BM_LoadFile(benchmark::State& state) {
  const BenchFile& bench = TheFile();
  for (auto _ : state) {
    zeta::COryxFile4 file;
    if (file.LoadFile(bench.path()) != 0) state.SkipWithError(file.errorDetail().c_str());
    benchmark::DoNotOptimize(file.channels.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.size()));
}

void BM_FreadWholeFile(benchmark::State& state) {
  const BenchFile& bench = TheFile();
  for (auto _ : state) {
    std::unique_ptr<char[]> bytes(new char[bench.size()]);
    std::FILE* file = std::fopen(bench.path().c_str(), "rb");
    const std::size_t got = file ? std::fread(bytes.get(), 1, bench.size(), file) : 0;
    if (file) std::fclose(file);
    if (got != bench.size()) state.SkipWithError("fread came short");
    benchmark::DoNotOptimize(bytes.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.size()));
}

// The same read into a buffer allocated once: no allocation or page faults, only the copy from the
// page cache. The strictest baseline.
void BM_FreadIntoReusedBuffer(benchmark::State& state) {
  const BenchFile& bench = TheFile();
  std::unique_ptr<char[]> bytes(new char[bench.size()]());
  for (auto _ : state) {
    std::FILE* file = std::fopen(bench.path().c_str(), "rb");
    const std::size_t got = file ? std::fread(bytes.get(), 1, bench.size(), file) : 0;
    if (file) std::fclose(file);
    if (got != bench.size()) state.SkipWithError("fread came short");
    benchmark::DoNotOptimize(bytes.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.size()));
}

void BM_ParseBuffer(benchmark::State& state) {
  const BenchFile& bench = TheFile();
  std::unique_ptr<char[]> bytes(new char[bench.size()]);
  std::FILE* file = std::fopen(bench.path().c_str(), "rb");
  if (file == nullptr || std::fread(bytes.get(), 1, bench.size(), file) != bench.size()) {
    state.SkipWithError("cannot read the file");
  }
  if (file) std::fclose(file);
  for (auto _ : state) {
    zeta::COryxFile4 parsed;
    if (parsed.ParseBuffer(bytes.get(), bench.size()) != 0) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(parsed.channels.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.size()));
}

// A file image of `count` empty blocks numbered 0 and `count` channel elements numbered `number`.
std::string ManyChannelsImage(int count, int number) {
  std::string bytes = "STG\x01";
  bytes.append(4, '\0');
  const std::uint64_t xmlOffset = 16 + 32 * static_cast<std::uint64_t>(count);
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>(xmlOffset >> (8 * i));
  bytes.append(32 * static_cast<std::size_t>(count), '\0');
  bytes += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root version=\"1\"><passport/><channels>";
  const std::string element =
      "<channel><number value=\"" + std::to_string(number) + "\"/></channel>";
  for (int i = 0; i < count; ++i) bytes += element;
  return bytes + "</channels></root>\n";
}

void LoadManyChannels(benchmark::State& state, int number) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zeta-bench-channels-" + std::to_string(::getpid()) + ".chr"))
                               .string();
  const std::string bytes = ManyChannelsImage(count, number);
  if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  for (auto _ : state) {
    zeta::COryxFile4 file;
    if (file.LoadFile(path) != 0) state.SkipWithError(file.errorDetail().c_str());
    benchmark::DoNotOptimize(file.channels.data());
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_LoadFileChannelsNamingTheirBlock(benchmark::State& state) { LoadManyChannels(state, 0); }
void BM_LoadFileChannelsNamingNoBlock(benchmark::State& state) { LoadManyChannels(state, 1); }

BENCHMARK(BM_LoadFileChannelsNamingTheirBlock)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadFileChannelsNamingNoBlock)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_FreadWholeFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FreadIntoReusedBuffer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ParseBuffer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
