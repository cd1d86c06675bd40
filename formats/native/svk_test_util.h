// A single-file document built around its two parts, as an attacker would write one by hand: the
// container's header (formats/native/svk_container.h), the XML part, the binary part. Header-only,
// for tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavu::native_test {

inline std::vector<uint8_t> SvkBytes(const std::string& xml, const std::vector<uint8_t>& bin = {}) {
    std::vector<uint8_t> file = {'s', 'v', 'l', 'p', 'a', 'c', 'k', 0, 0, 0, 0, 0};
    for (const uint32_t size : {uint32_t(xml.size()), uint32_t(bin.size())})
        for (int i = 0; i < 4; ++i) file.push_back(uint8_t(size >> (8 * i)));
    file.insert(file.end(), xml.begin(), xml.end());
    file.insert(file.end(), bin.begin(), bin.end());
    return file;
}

}  // namespace tavu::native_test
