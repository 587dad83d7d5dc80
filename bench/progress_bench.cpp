// The cost of reading and writing the save file: encoding alone, and the whole load and save.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "game/progress/SaveDataText.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/SimpleEncryption.h"

namespace {

namespace fs = std::filesystem;

// A record of a build with `levels` scenes, every level won.
System::SaveData Record(int levels) {
  System::SaveData d;
  // Scores run 0, 3, 6 and times 20, 21.37, 22.74, so the numbers differ in length and most times
  // carry decimals for the text writer to format.
  for (int i = 0; i < levels; ++i) d.LevelDataArray.emplace_back(i * 3, 20.0 + i * 1.37);
  d.SkinUnlockedArray.assign(12, true);
  d.Points = 250;
  d.TotalPoints = 900;
  d.TotalTime = 4321.5f;
  return d;
}

// Gives the disk benchmarks an engine whose data folder is a temporary one named by process id, so
// two runs at once don't write over each other's save.
struct SaveFolder {
  SaveFolder() : dir(fs::temp_directory_path() / ("ferrolune-save-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
    engine::EngineOptions o;
    o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/game/save/assets";
    o.dataDir = dir;
    engine = std::make_unique<engine::Engine>(o);
  }
  ~SaveFolder() {
    // The engine goes first: members are destroyed only after this body, so without the reset it
    // would outlive the folder it was given.
    engine.reset();
    std::error_code ec;
    // The error_code form reports failure instead of throwing, which in a destructor would end the
    // program.
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<engine::Engine> engine;
};

void BM_SaveEncode(benchmark::State& state) {
  // Built before the loop, so only writing the text and encrypting it are timed.
  const System::SaveData d = Record(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = System::SimpleEncryption::Crypt(System::WriteSaveDataText(d));
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveEncode)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SaveDecode(benchmark::State& state) {
  // Encoded once, untimed; the loop measures decryption and parsing alone.
  const std::string file = System::SimpleEncryption::Crypt(System::WriteSaveDataText(Record(static_cast<int>(state.range(0)))));
  for (auto _ : state) {
    const System::SaveData d = System::ReadSaveDataText(System::SimpleEncryption::Decrypt(file));
    benchmark::DoNotOptimize(d.Points);
  }
}
BENCHMARK(BM_SaveDecode)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The whole save: encode, write a temporary file, flush it to disk, rename.
void BM_SaveToDisk(benchmark::State& state) {
  // Save takes no path, so the engine holding the folder has to live through the whole loop.
  SaveFolder folder;
  System::SaveData d = Record(10);
  for (auto _ : state) System::SaveSystem::Save(d, 1);
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMicrosecond);

void BM_LoadFromDisk(benchmark::State& state) {
  SaveFolder folder;
  System::SaveData d = Record(10);
  // One untimed save gives every Load below a file to read.
  System::SaveSystem::Save(d, 0);
  for (auto _ : state) {
    auto loaded = System::SaveSystem::Load();
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
