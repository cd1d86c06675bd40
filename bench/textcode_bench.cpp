// Speed of the Shift-JIS and UTF-8 converters, which run on every XML attribute and path.
#include <benchmark/benchmark.h>

#include <string>

#include "support/textcode/sjis_utf8.h"

namespace {

// Measures byte throughput of the two converters between Shift-JIS and UTF-8, on a short ASCII
// path and on mixed Japanese text. Each benchmark builds its input before the timed loop, so only
// the conversion and the release of its result are timed, and the rates count input bytes.
std::string JapaneseSjis(int characters) {
    // Hiragana, a kanji with trail byte 0x5C, half-width katakana and ASCII mixed.
    const std::string piece =
        "\x82\xA0\x95\x5C\xB1"
        "a/";
    std::string text;
    // The limit is in bytes and whole 7-byte pieces are added, so no double-byte character is cut:
    // 32 gives 35 bytes, 4096 gives 4102.
    while (static_cast<int>(text.size()) < characters) {
        text += piece;
    }
    return text;
}

void BM_SjisToUtf8_AsciiAttribute(benchmark::State& state) {
    const std::string text = "C:/Users/someone/Documents/page_001.svl";
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavu::SjisToUtf8(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SjisToUtf8_AsciiAttribute);

void BM_SjisToUtf8_Japanese(benchmark::State& state) {
    const std::string text = JapaneseSjis(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavu::SjisToUtf8(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SjisToUtf8_Japanese)->Arg(32)->Arg(4096);

void BM_Utf8ToSjis_Japanese(benchmark::State& state) {
    // UTF-8 input is longer than its Shift-JIS source.
    const std::string text = tavu::SjisToUtf8(JapaneseSjis(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavu::Utf8ToSjis(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToSjis_Japanese)->Arg(32)->Arg(4096);

}  // namespace
