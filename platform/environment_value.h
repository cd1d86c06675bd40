// The value of an environment variable, empty when it is not set.
#pragma once

#include <cstdlib>
#include <string>

namespace platform {

inline std::string EnvironmentValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace platform
