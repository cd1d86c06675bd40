/*
 * Fills a settings value in place: a setter stamps the key and type code, then stores the one
 * matching field and leaves the other fields as they were, so a reader must choose the field by
 * type.
 */
#include "support/config_value.h"

#include "support/textcode/sjis_utf8.h"

namespace tavu {

CConfigValue::CConfigValue() = default;
CConfigValue::CConfigValue(const CConfigValue& other) = default;
CConfigValue& CConfigValue::operator=(const CConfigValue& other) = default;
CConfigValue::~CConfigValue() = default;

void CConfigValue::SetBool(const std::string& key, bool value) {
    name = key;
    type = kConfigTypeBool;
    boolValue = value ? 1 : 0;
}

void CConfigValue::SetStrUtf8(const std::string& key, const std::string& text) {
    name = key;
    type = kConfigTypeStr;
    strValue = text;
}

void CConfigValue::SetStr(const std::string& key, const std::string& text) {
    name = key;
    type = kConfigTypeStr;
    // Converted on the way in, so strValue holds one encoding whichever string setter ran. Text
    // that is UTF-8 already must go through SetStrUtf8, or it would be converted twice.
    strValue = SjisToUtf8(text);
}

void CConfigValue::SetReal(const std::string& key, double value) {
    name = key;
    type = kConfigTypeReal;
    realValue = value;
}

void CConfigValue::SetNum(const std::string& key, int32_t value) {
    name = key;
    type = kConfigTypeNum;
    numValue = value;
}

}  // namespace tavu
