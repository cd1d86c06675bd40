// The interface language a test's texts are read in, set for the life of a scope and put back after.
#pragma once

#include <cstdint>

#include "image/runtime_info.h"

namespace tavu::testing_util {

class CInterfaceLanguage {
public:
    // 0 Japanese, 1 English.
    explicit CInterfaceLanguage(uint8_t language) : saved_(GetRuntimeInfo().language) {
        GetRuntimeInfo().language = language;
    }
    ~CInterfaceLanguage() { GetRuntimeInfo().language = saved_; }
    CInterfaceLanguage(const CInterfaceLanguage&) = delete;
    CInterfaceLanguage& operator=(const CInterfaceLanguage&) = delete;

private:
    uint8_t saved_;
};

}  // namespace tavu::testing_util
