// The bytes of an input text as the conversion engines read them: unsigned, so that the byte
// classes compare them as codes.
#pragma once

#include <string>

namespace tavu::textcode {

inline const unsigned char* bytes_of(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace tavu::textcode
