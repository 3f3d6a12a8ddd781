// The registry's costs against the size of its hive: a single write should
// cost about the size of the change, whatever the hive holds (compare the
// sizes of BM_SingleWrite, each run long enough to include the writes of the
// hive whole that its journal brings about); loading should grow linearly
// with the values in one key and with the keys of a hive; a lookup should
// not grow with the values beside it. BM_WriterKilledAtRandom is the long
// soak of the kill tests: a writer killed hundreds of times, at random
// moments, never loses an acknowledged change nor leaves a damaged hive.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "win32/registry.h"

namespace {

// A profile folder of the benchmark's own, removed at the end.
class Profile {
 public:
  Profile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "registry-bench-XXXXXX").string();
    m_directory = ::mkdtemp(pattern.data());
  }
  ~Profile() {
    std::error_code ec;
    std::filesystem::remove_all(m_directory, ec);
  }
  const std::string& directory() const { return m_directory; }
  void WriteHive(const std::string& text) const {
    std::ofstream(m_directory + "/HKEY_CURRENT_USER.reg", std::ios::binary) << text;
  }
  bool Open() const {
    return standin::SetRegistryProfile(m_directory, standin::RegistryUser::kStandard) ==
           ERROR_SUCCESS;
  }

 private:
  std::string m_directory;
};

constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n";

// A hive of about `bytes`: keys of ten values each, as settings look.
std::string hive_of_size(size_t bytes) {
  std::string text = kHeader;
  for (int key = 0; text.size() < bytes; ++key) {
    text += "\n[HKEY_CURRENT_USER\\Software\\Vendor\\Product\\Settings" + std::to_string(key) + "]\n";
    for (int value = 0; value < 10; ++value) {
      text += "\"Setting" + std::to_string(value) + "\"=dword:0000002a\n";
    }
  }
  return text;
}

HKEY create(const char* path) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                  nullptr, &key, nullptr);
  return key;
}

void BM_SingleWrite(benchmark::State& state) {
  Profile profile;
  const size_t bytes = static_cast<size_t>(state.range(0));
  profile.WriteHive(hive_of_size(bytes));
  if (!profile.Open()) {
    state.SkipWithError("the hive did not load");
    return;
  }
  HKEY key = create("Software\\Vendor\\Product\\Settings0");
  DWORD counter = 0;
  for (auto _ : state) {
    ++counter;
    if (RegSetValueExA(key, "Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&counter),
                       sizeof counter) != ERROR_SUCCESS) {
      state.SkipWithError("a write failed");
      break;
    }
  }
  RegCloseKey(key);
  state.counters["hive_bytes"] = static_cast<double>(bytes);
}
// Sizes of the measurements; enough writes for each to fill the
// journal past the hive's size at least twice (a record is ~90 bytes).
BENCHMARK(BM_SingleWrite)->Arg(23 << 10)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleWrite)->Arg(375 << 10)->Iterations(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleWrite)->Arg(2 << 20)->Iterations(48000)->Unit(benchmark::kMicrosecond);

void BM_LoadValuesInOneKey(benchmark::State& state) {
  Profile profile;
  std::string text = std::string(kHeader) + "\n[HKEY_CURRENT_USER\\Software\\Many]\n";
  for (int i = 0; i < state.range(0); ++i) {
    text += "\"Value" + std::to_string(i) + "\"=dword:00000001\n";
  }
  profile.WriteHive(text);
  for (auto _ : state) {
    if (!profile.Open()) state.SkipWithError("the hive did not load");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadValuesInOneKey)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_LoadKeys(benchmark::State& state) {
  Profile profile;
  // Keys a hundred to a parent, as class registrations are.
  std::string text = kHeader;
  for (int i = 0; i < state.range(0); ++i) {
    text += "\n[HKEY_CURRENT_USER\\Software\\Classes\\Group" + std::to_string(i / 100) + "\\Key" +
            std::to_string(i) + "]\n";
  }
  profile.WriteHive(text);
  for (auto _ : state) {
    if (!profile.Open()) state.SkipWithError("the hive did not load");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadKeys)->Arg(100000)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_LookupAmongValues(benchmark::State& state) {
  Profile profile;
  std::string text = std::string(kHeader) + "\n[HKEY_CURRENT_USER\\Software\\Many]\n";
  for (int i = 0; i < state.range(0); ++i) {
    text += "\"Value" + std::to_string(i) + "\"=dword:00000001\n";
  }
  profile.WriteHive(text);
  if (!profile.Open()) {
    state.SkipWithError("the hive did not load");
    return;
  }
  HKEY key = create("Software\\Many");
  const std::string name = "VALUE" + std::to_string(state.range(0) / 2);
  for (auto _ : state) {
    DWORD data = 0;
    DWORD size = sizeof data;
    benchmark::DoNotOptimize(
        RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size));
  }
  RegCloseKey(key);
}
BENCHMARK(BM_LookupAmongValues)->Arg(100)->Arg(200000);

// A child forked from here writes until killed, saying through a pipe what
// it has acknowledged; the profile must then load clean with all of it.
void BM_WriterKilledAtRandom(benchmark::State& state) {
  Profile profile;
  if (!profile.Open()) {
    state.SkipWithError("the profile did not load");
    return;
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<int> acknowledgements(0, 40);
  long next = 0;
  for (auto _ : state) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      HKEY key = create("Software\\Kill");
      for (long i = next;; ++i) {
        const DWORD value = static_cast<DWORD>(i);
        const std::string name = "v" + std::to_string(i);
        if (RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof value) != ERROR_SUCCESS) {
          _exit(2);
        }
        if (i % 50 == 0 && RegFlushKey(key) != ERROR_SUCCESS) _exit(3);
        if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    ::close(pipeEnds[1]);
    long last = next - 1;
    long ack = 0;
    for (int wanted = acknowledgements(random); wanted > 0; --wanted) {
      if (::read(pipeEnds[0], &ack, sizeof ack) != sizeof ack) break;
      last = ack;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    while (::read(pipeEnds[0], &ack, sizeof ack) == sizeof ack) last = ack;
    ::close(pipeEnds[0]);

    if (!profile.Open()) {
      state.SkipWithError("the hive or its journal was damaged");
      break;
    }
    HKEY key = create("Software\\Kill");
    for (long i = 0; i <= last; ++i) {
      DWORD value = 0;
      DWORD size = sizeof value;
      if (RegQueryValueExA(key, ("v" + std::to_string(i)).c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
          value != static_cast<DWORD>(i)) {
        state.SkipWithError("an acknowledged change was lost");
        break;
      }
    }
    RegCloseKey(key);
    next = last + 1;
  }
  state.counters["acknowledged"] = static_cast<double>(next);
}
BENCHMARK(BM_WriterKilledAtRandom)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
