// Test and fuzz helper for the conversion engines. Header-only.
#pragma once

#include <cstddef>

namespace tavu::textcode::testing_util {

// Feeds the engine the text in two pieces split at `split`, translating after each piece and flushing
// at the end, as a caller reading its input in parts would; the result should equal one feed.
template <class Engine, class Text>
void FeedInTwoPieces(Engine& engine, const Text& text, std::size_t split) {
    engine.input = text.substr(0, split);
    engine.translate();
    engine.input += text.substr(split);
    engine.translate();
    engine.flush();
}

}  // namespace tavu::textcode::testing_util
