// What the user waits for at exit (SaveSettings: 45 keys in one crash-safe
// replacement of the file), and what a start-up costs when the settings file
// is large garbage.
//
//   bench_settings [--benchmark_filter=...]
//
// Files go to $UNITORA_BENCH_DIR if set, else the system's temporary folder;
// point it at the file system that holds ~/.config for figures that matter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include <sys/resource.h>

#include "settings/settings.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using unitora::WindowState;

// A fresh folder for the run (in UNITORA_BENCH_DIR when set), removed at exit.
const fs::path& BenchFolder() {
    static const unitora::testing::TemporaryFolder folder = [] {
        const char* chosen = std::getenv("UNITORA_BENCH_DIR");
        return unitora::testing::TemporaryFolder(
            "unitora-bench", chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path());
    }();
    if (folder.Path().empty()) std::abort();
    return folder.Path();
}

WindowState UsedState() {
    WindowState s;
    s.tab = 1;
    s.frame = {.left = 176, .top = 112, .width = 399, .height = 331};
    for (int page = 0; page < unitora::CategoryCount; ++page)
        s.pages[static_cast<std::size_t>(page)] = {page % 5, (page + 1) % 5, std::to_string(page * 12.5)};
    return s;
}

double MaxRssMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Exit with a file from the previous run in place: the 45 keys applied in
// memory, one new file with its data synced, one rename, one folder sync.
void BM_SaveSettings(benchmark::State& state) {
    const fs::path file = BenchFolder() / "save" / "UNITORA.INI";
    WindowState window = UsedState();
    if (!unitora::SaveSettings(window, file, "Unitora").Ok()) std::abort();
    int run = 0;
    for (auto _ : state) {
        window.tab = ++run % 13; // something changes at every exit
        if (!unitora::SaveSettings(window, file, "Unitora").Ok()) std::abort();
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_LoadSettingsTypical(benchmark::State& state) {
    const fs::path file = BenchFolder() / "typical" / "UNITORA.INI";
    if (!unitora::SaveSettings(UsedState(), file, "Unitora").Ok()) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(unitora::LoadSettings(file, "Unitora", WindowState{}));
}
BENCHMARK(BM_LoadSettingsTypical)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Random bytes with stray line ends, NULs and invalid UTF-8, and long lines:
// one that opens a section and never closes it, one of blanks.
fs::path GarbageFile(std::size_t megabytes) {
    const fs::path file = BenchFolder() / ("garbage-" + std::to_string(megabytes) + ".ini");
    if (fs::exists(file)) return file;
    std::ofstream out(file, std::ios::binary);
    std::mt19937_64 random(megabytes);
    const std::size_t size = megabytes << 20;
    std::string block(1 << 20, '\0');
    for (std::size_t written = 0; written < size; written += block.size()) {
        const std::size_t kind = (written >> 20) % 4;
        if (kind == 1) {
            block.assign(block.size(), '[');
        } else if (kind == 3) {
            block.assign(block.size(), ' ');
        } else {
            for (std::size_t i = 0; i < block.size(); i += 8) {
                const std::uint64_t bits = random();
                block.replace(i, 8, reinterpret_cast<const char*>(&bits), 8);
            }
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return file;
}

void BM_LoadSettingsGarbage(benchmark::State& state) {
    const auto megabytes = static_cast<std::size_t>(state.range(0));
    const fs::path file = GarbageFile(megabytes);
    for (auto _ : state) {
        const unitora::LoadedSettings loaded = unitora::LoadSettings(file, "Unitora", WindowState{});
        if (loaded.error || !(loaded.state == WindowState{}))
            state.SkipWithError("garbage did not load as defaults");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(file)));
    state.counters["peak_rss_MB"] = MaxRssMegabytes();
}
BENCHMARK(BM_LoadSettingsGarbage)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The exit after such a start: the garbage is kept (lines the program does
// not own survive), so every replacement rewrites all of it.
void BM_SaveSettingsOverGarbage(benchmark::State& state) {
    const fs::path file = BenchFolder() / "over-garbage" / "UNITORA.INI";
    fs::create_directories(file.parent_path());
    fs::copy_file(GarbageFile(static_cast<std::size_t>(state.range(0))), file,
                  fs::copy_options::overwrite_existing);
    const WindowState window = UsedState();
    for (auto _ : state)
        if (!unitora::SaveSettings(window, file, "Unitora").Ok()) std::abort();
    state.counters["peak_rss_MB"] = MaxRssMegabytes();
}
BENCHMARK(BM_SaveSettingsOverGarbage)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
