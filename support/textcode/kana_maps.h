// The two kana composition maps used when half-width katakana become full-width JIS X 0208 text: a
// katakana followed by a voiced or semi-voiced sound mark becomes one combined character.
#pragma once

#include <cstdint>
#include <map>

namespace tavu::textcode {

// Ordered map from key to value; a key that it does not hold reads as 0.
class oxel_map {
public:
    void insert(std::uint32_t key, std::uint32_t value) { map_[key] = value; }
    std::uint32_t get(std::uint32_t key) const {
        auto it = map_.find(key);
        return it != map_.end() ? it->second : 0;
    }
    bool empty() const { return map_.empty(); }

private:
    std::map<std::uint32_t, std::uint32_t> map_;
};

// JIS X 0201 katakana byte -> JIS X 0208 code of its voiced / semi-voiced form. Both stay empty until
// the first call of `init_kana_maps`, which the Shift-JIS and UTF-8 converters make.
extern oxel_map voiced_kana_map;
extern oxel_map semivoiced_kana_map;

// Fills the two maps on the first call; later calls return at once.
void init_kana_maps();

}  // namespace tavu::textcode
