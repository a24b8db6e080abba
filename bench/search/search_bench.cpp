// One query answered in-process, as the search provider answers a Match:
// read, converted and written with its unit.
#include <benchmark/benchmark.h>

#include <string>

#include "unitora-search-provider/answers.h"

namespace {

void AnswerOne(benchmark::State& state, const std::string& query) {
    for (auto _ : state) {
        auto answers = unitora::search::AnswerQuery(query, unitora::DecimalMark{});
        benchmark::DoNotOptimize(answers);
    }
}

void AnswerFromAnId(benchmark::State& state) {
    const std::string id = unitora::search::AnswerQuery("5 km in mi", unitora::DecimalMark{}).at(0).id;
    for (auto _ : state) {
        auto answer = unitora::search::AnswerFromId(id, unitora::DecimalMark{});
        benchmark::DoNotOptimize(answer);
    }
}

} // namespace

BENCHMARK_CAPTURE(AnswerOne, exact, std::string("5 km in mi"));
BENCHMARK_CAPTURE(AnswerOne, words, std::string("5 kilometres to miles"));
BENCHMARK_CAPTURE(AnswerOne, temperature, std::string("100 °F in °C"));
BENCHMARK_CAPTURE(AnswerOne, suggestions, std::string("5 km"));
BENCHMARK_CAPTURE(AnswerOne, unreadable, std::string("five kilometres"));
BENCHMARK(AnswerFromAnId);
BENCHMARK_MAIN();
