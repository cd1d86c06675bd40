// One typed settings value with its key name, as the configuration store keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavu {

// Type codes of a settings value. None marks a key read from a file without a usable type.
enum : int8_t {
    kConfigTypeNone = 0,
    kConfigTypeBool = 1,
    kConfigTypeStr = 2,
    kConfigTypeReal = 3,
    kConfigTypeNum = 4,
};

class CConfigValue {
public:
    CConfigValue();
    CConfigValue(const CConfigValue& other);
    CConfigValue& operator=(const CConfigValue& other);
    ~CConfigValue();

    // Each setter writes the key name, the type code and the one field of that type.
    void SetBool(const std::string& key, bool value);
    // text is UTF-8 already (as read from a file) and is kept unchanged.
    void SetStrUtf8(const std::string& key, const std::string& text);
    // text is Shift-JIS; it is kept as UTF-8, the encoding of the file.
    void SetStr(const std::string& key, const std::string& text);
    void SetReal(const std::string& key, double value);
    void SetNum(const std::string& key, int32_t value);

    std::string name;
    int8_t type = kConfigTypeNone;
    uint8_t boolValue = 0;
    std::string strValue;  // always UTF-8
    double realValue = 0.0;
    int32_t numValue = 0;
    // Carried along with the value; nothing fills or reads it.
    std::vector<uint8_t> binValue;
};

}  // namespace tavu
