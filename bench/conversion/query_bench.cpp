// Time to answer one query in-process: ReadQuery, then the conversion of
// each reading to the text a launcher shows ("3.106855961 mi"). The mix
// holds the everyday forms, a value alone (five targets), spelled-out names
// of several words and texts that give no reading.
// Run: bench_query [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "conversion/convert.h"
#include "conversion/query.h"

namespace {

using namespace unitora;

const char* const Queries[] = {
    "5 km in mi",
    "5km mi",
    "100 °F in °C",
    "-40 degC to degF",
    "1.5e3 m in ft",
    "5 kilometres in miles",
    "12 in in cm",
    "60 miles per hour in km/h",
    "3 nautical miles in km",
    "1 millimetres of mercury in pounds per square inch",
    "100 sq ft → m²",
    "5 km",
    "2 oz",
    "5,5 km in mi",
    "5 kmm in mi",
    "hello world",
};

// The launcher's work for one text: every reading converted and written
// with its unit's symbol.
std::size_t Answer(std::string_view query) {
    std::size_t bytes = 0;
    for (const QueryReading& r : ReadQuery(query)) {
        std::string line = ConvertText({r.category, r.unitIn, r.unitOut}, r.value, DecimalMark{}).text;
        line += ' ';
        line += UnitSymbol(r.category, r.unitOut);
        bytes += line.size();
    }
    return bytes;
}

void BM_AnswerQuery(benchmark::State& state) {
    const std::string_view query = Queries[state.range(0)];
    state.SetLabel(std::string(query));
    for (auto _ : state) benchmark::DoNotOptimize(Answer(query));
}
BENCHMARK(BM_AnswerQuery)->DenseRange(0, std::size(Queries) - 1);

void BM_AnswerQueryMix(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Answer(Queries[i++ % std::size(Queries)]));
}
BENCHMARK(BM_AnswerQueryMix);

} // namespace

BENCHMARK_MAIN();
