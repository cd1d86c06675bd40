// Base of the character-code conversion engines. An engine holds the not yet converted input and the
// converted output; `translate` converts every complete character at the front of the input and keeps an
// incomplete one for the next piece, `flush` ends the input (what is still held becomes "?"), `clear`
// empties both buffers. Engines write into a fixed local chunk and append it to the output in one step,
// so the output grows once per chunk, never per character.
#pragma once

#include <cstddef>
#include <string>

namespace tavu::textcode {

class oxel_smart_base {
public:
    virtual ~oxel_smart_base() = default;
};

// Replacement for a unit or sequence that cannot be converted: "?" in either output type.
template <class Unit>
inline constexpr Unit bad_char = static_cast<Unit>('?');

template <class In, class Out>
class oxel_translate_engine : public oxel_smart_base {
public:
    using input_unit = typename In::value_type;
    using output_unit = typename Out::value_type;

    In input;    // not yet converted input; the caller assigns or appends to it
    Out output;  // converted text

    virtual void translate() = 0;

    virtual void flush() {
        if (!input.empty()) {
            output.append(input.size(), bad_char<output_unit>);
            input = In();
        }
    }

    virtual void clear() {
        input = In();
        output = Out();
    }
};

// Fixed chunk of output units between an engine and its output buffer; the engine drains it before
// it returns.
template <class Unit>
class chunk_buffer {
public:
    static constexpr std::size_t limit = 1000;

    explicit chunk_buffer(std::basic_string<Unit>& out) : out_(out) {}
    chunk_buffer(const chunk_buffer&) = delete;
    chunk_buffer& operator=(const chunk_buffer&) = delete;

    // Called before each character: a character writes at most `reserve` units.
    void make_room() {
        if (size_ >= limit) {
            drain();
        }
    }
    void put(Unit u) { units_[size_++] = u; }
    void put2(Unit a, Unit b) {
        units_[size_] = a;
        units_[size_ + 1] = b;
        size_ += 2;
    }
    void drain() {
        if (size_ != 0) {
            out_.append(units_, size_);
            size_ = 0;
        }
    }

private:
    static constexpr std::size_t reserve = 16;
    std::basic_string<Unit>& out_;
    std::size_t size_ = 0;
    Unit units_[limit + reserve];
};

}  // namespace tavu::textcode
