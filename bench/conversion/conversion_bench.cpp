// Time per reading, per writing and per whole conversion over a mix of texts
// such as people type, beside the C library's strtold and "%.10Lg" doing the
// same work. Run: bench_conversion [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "conversion/convert.h"
#include "catalogue/unit_tables.h"

namespace {

using namespace unitora;

struct Job {
    Conversion conversion;
    std::string text;
};

// Results are written with the point, as in most locales.
constexpr DecimalMark Point;

// Typed values: small integers, decimals, a few exponents and negatives.
const char* const TypedTexts[] = {
    "1",        "5",         "12",     "100",   "2.5",      "0.5", "3.14159", "98.6",
    "-40",      "1000",      "0.001",  "72",    "1609.344", "1e6", "2.5e-3",  "123456.789",
    "0.000621", "6.0221e23", "42",     "750",   "0.25",     "16",  "1.5",     "-17.5",
    "86400",    "299792458", "0.0254", "12.75", "500",      "3",   "1e-9",    "7.5",
};

const std::vector<Job>& Jobs() {
    static const std::vector<Job> jobs = [] {
        std::mt19937 random(42);
        std::vector<Job> list;
        for (int i = 0; i < 4096; ++i) {
            const int category = static_cast<int>(random() % CategoryCount);
            const auto size = UnitTable(category).size();
            const int in = static_cast<int>(random() % size);
            const int out = static_cast<int>(random() % size);
            list.push_back({{category, in, out}, TypedTexts[random() % std::size(TypedTexts)]});
        }
        return list;
    }();
    return jobs;
}

// The values the mix converts to, for the writers alone.
const std::vector<long double>& Results() {
    static const std::vector<long double> results = [] {
        std::vector<long double> list;
        for (const Job& job : Jobs()) {
            list.push_back(ConvertNumber(job.conversion, ParseNumber(job.text).Value).value);
        }
        return list;
    }();
    return results;
}

// Values spread over the whole extended range.
const std::vector<long double>& WideValues() {
    static const std::vector<long double> values = [] {
        std::mt19937_64 random(7);
        std::vector<long double> list;
        for (int i = 0; i < 4096; ++i) {
            const int exponent = static_cast<int>(random() % 32760) - 16380;
            list.push_back(std::ldexp(static_cast<long double>(random() | (1ULL << 63)), exponent - 63));
        }
        return list;
    }();
    return values;
}

long double Baseline(const Job& job, long double value) {
    const auto [category, in, out] = job.conversion;
    if (category == Temperature) return value; // formulas cost alike in both
    const auto table = UnitTable(category);
    return value / table[static_cast<std::size_t>(in)].Factor * table[static_cast<std::size_t>(out)].Factor;
}

void BM_ParseNumber(benchmark::State& state) {
    const auto& jobs = Jobs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseNumber(jobs[i++ & 4095].text));
    }
}
BENCHMARK(BM_ParseNumber);

void BM_Baseline_strtold(benchmark::State& state) {
    const auto& jobs = Jobs();
    std::size_t i = 0;
    for (auto _ : state) {
        char* end;
        benchmark::DoNotOptimize(std::strtold(jobs[i++ & 4095].text.c_str(), &end));
        benchmark::DoNotOptimize(end);
    }
}
BENCHMARK(BM_Baseline_strtold);

void BM_FormatResult(benchmark::State& state) {
    const auto& values = state.range(0) ? WideValues() : Results();
    std::size_t i = 0;
    char buffer[FormatResultCapacity];
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatResultTo(values[i++ & 4095], Point, buffer));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatResult)->ArgName("wide")->Arg(0)->Arg(1);

void BM_Baseline_snprintf(benchmark::State& state) {
    const auto& values = state.range(0) ? WideValues() : Results();
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.10Lg", values[i++ & 4095]));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_snprintf)->ArgName("wide")->Arg(0)->Arg(1);

// One value in each band of 1000 decades, at every decade of the band: the
// extended range from 1e-4931 to 1e4931, each a random significand times a
// power of ten. FormatResult and "%.10Lg" write the same values.
const std::vector<long double>& DecadeValues(int band) {
    static std::vector<std::vector<long double>> bands(10);
    auto& values = bands[static_cast<std::size_t>(band)];
    if (values.empty()) {
        std::mt19937_64 random(static_cast<unsigned>(band) + 11);
        for (int decade = -4931 + 1000 * band; decade < std::min(4932, -3931 + 1000 * band); ++decade) {
            const long double significand = 1.0L + static_cast<long double>(random() >> 11) * 0x1p-53L * 8.0L;
            values.push_back(significand * std::pow(10.0L, static_cast<long double>(decade)));
        }
    }
    return values;
}

void BM_FormatResult_Decades(benchmark::State& state) {
    const auto& values = DecadeValues(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    char buffer[FormatResultCapacity];
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatResultTo(values[i], Point, buffer));
        benchmark::ClobberMemory();
        if (++i == values.size()) i = 0;
    }
}

void BM_Baseline_snprintf_Decades(benchmark::State& state) {
    const auto& values = DecadeValues(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.10Lg", values[i]));
        benchmark::ClobberMemory();
        if (++i == values.size()) i = 0;
    }
}
// Band b holds the decades from 1000 b - 4931 on; each band's two
// measurements run one after the other, so that they share the machine's load.
const bool DecadesRegistered = [] {
    for (int band = 0; band < 10; ++band) {
        benchmark::RegisterBenchmark("BM_FormatResult_Decades", BM_FormatResult_Decades)
            ->ArgName("band")
            ->Arg(band);
        benchmark::RegisterBenchmark("BM_Baseline_snprintf_Decades", BM_Baseline_snprintf_Decades)
            ->ArgName("band")
            ->Arg(band);
    }
    return true;
}();

void BM_ConvertText(benchmark::State& state) {
    const auto& jobs = Jobs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Job& job = jobs[i++ & 4095];
        benchmark::DoNotOptimize(ConvertText(job.conversion, job.text, Point));
    }
}
BENCHMARK(BM_ConvertText);

void BM_ConvertTextTo(benchmark::State& state) {
    const auto& jobs = Jobs();
    std::size_t i = 0;
    char buffer[ConvertTextCapacity];
    for (auto _ : state) {
        const Job& job = jobs[i++ & 4095];
        benchmark::DoNotOptimize(ConvertTextTo(job.conversion, job.text, Point, buffer));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertTextTo);

// strtold, the same division and multiplication, snprintf "%.10Lg" into a
// buffer: the classic way, with no checks at all.
void BM_Baseline_Conversion(benchmark::State& state) {
    const auto& jobs = Jobs();
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        const Job& job = jobs[i++ & 4095];
        const long double value = Baseline(job, std::strtold(job.text.c_str(), nullptr));
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.10Lg", value));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_Conversion);

} // namespace

BENCHMARK_MAIN();
