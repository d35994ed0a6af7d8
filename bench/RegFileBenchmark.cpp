// The settings file's parser on large hostile files: many values in one key, and a key name of
// many backslashes; both must stay linear in the size of the file.
#include <benchmark/benchmark.h>

#include "platform/registry/RegFile.h"

namespace {

const std::string Header = "Windows Registry Editor Version 5.00\n";

void ManyValuesInOneKey(benchmark::State& state) {
    std::string text = Header + "[HKEY_CURRENT_USER\\a]\n";
    for (int i = 0; i < state.range(0); ++i)
        text += "\"Value" + std::to_string(i) + "\"=dword:" + std::to_string(i % 10) + "\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(reg::ParseRegFile(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ManyValuesInOneKey)->Arg(40000)->Unit(benchmark::kMillisecond);

void AKeyOfManyBackslashes(benchmark::State& state) {
    const std::string text = Header + "[HKEY_CURRENT_USER" +
                             std::string(static_cast<std::size_t>(state.range(0)), '\\') + "]\n";
    for (auto _ : state) {
        std::vector<reg::ERegFileSyntax> skipped;
        benchmark::DoNotOptimize(reg::ParseRegFile(text, skipped));
    }
}
BENCHMARK(AKeyOfManyBackslashes)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
