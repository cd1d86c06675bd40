#include "support/config_file.h"

#include <tinyxml.h>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <unordered_map>

#include "support/number_text.h"
#include "support/textcode/sjis_utf8.h"
#include "support/textcode/utf8_valid.h"
#include "support/xml_access.h"
#include "support/xml_load_file.h"
#include "support/xml_save_file.h"

namespace tavu {

CConfigFile::CConfigFile() : rootName("Config") {}

CConfigFile::~CConfigFile() = default;

bool CConfigFile::FindSection(const std::string& section, int& index) const {
    for (size_t i = 0; i < sectionNames.size(); ++i) {
        if (sectionNames[i] == section) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool CConfigFile::FindValue(const CConfigValues& values, const std::string& key, int& index) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].name == key) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void CConfigFile::AddSection(const std::string& section, int& index) {
    if (FindSection(section, index)) return;
    index = static_cast<int>(sectionNames.size());
    sectionNames.push_back(section);
    sections.emplace_back();
}

bool CConfigFile::GetValue(const std::string& section, const std::string& key,
                           const CConfigValue*& value) const {
    int s = 0;
    int v = 0;
    if (!FindSection(section, s) || !FindValue(sections[s], key, v)) return false;
    value = &sections[s][v];
    return true;
}

bool CConfigFile::SetValue(const std::string& section, const CConfigValue& value) {
    int s = 0;
    AddSection(section, s);
    CConfigValues& values = sections[s];
    int v = 0;
    if (FindValue(values, value.name, v)) {
        values[v] = value;
        return false;
    }
    values.push_back(value);
    return true;
}

void CConfigFile::SetNum(const std::string& section, const std::string& key, int32_t value) {
    CConfigValue v;
    v.SetNum(key, value);
    SetValue(section, v);
}

void CConfigFile::SetReal(const std::string& section, const std::string& key, double value) {
    CConfigValue v;
    v.SetReal(key, value);
    SetValue(section, v);
}

void CConfigFile::SetStr(const std::string& section, const std::string& key, const std::string& value) {
    CConfigValue v;
    v.SetStr(key, value);
    SetValue(section, v);
}

void CConfigFile::SetBool(const std::string& section, const std::string& key, bool value) {
    CConfigValue v;
    v.SetBool(key, value);
    SetValue(section, v);
}

bool CConfigFile::GetNum(const std::string& section, const std::string& key, int32_t& value) const {
    const CConfigValue* v = nullptr;
    if (!GetValue(section, key, v) || v->type != kConfigTypeNum) return false;
    value = v->numValue;
    return true;
}

bool CConfigFile::GetReal(const std::string& section, const std::string& key, double& value) const {
    const CConfigValue* v = nullptr;
    if (!GetValue(section, key, v) || v->type != kConfigTypeReal) return false;
    value = v->realValue;
    return true;
}

bool CConfigFile::GetStr(const std::string& section, const std::string& key, std::string& value) const {
    const CConfigValue* v = nullptr;
    if (!GetValue(section, key, v) || v->type != kConfigTypeStr) return false;
    value = Utf8ToSjis(v->strValue);
    return true;
}

bool CConfigFile::GetBool(const std::string& section, const std::string& key, bool& value) const {
    const CConfigValue* v = nullptr;
    if (!GetValue(section, key, v) || v->type != kConfigTypeBool) return false;
    value = v->boolValue != 0;
    return true;
}

bool CConfigFile::Load(const std::string& path, TXmlRefusal* refusal) {
    // A missing or damaged file leaves whatever tree the parser built (possibly none); the walk takes
    // what is there, so the store keeps its values and gains what could be read. A refused file
    // leaves none.
    TiXmlDocument doc;
    LoadXmlFile(&doc, path, kConfigXmlLimits, refusal);
    return LoadDocument(doc);
}

bool CConfigFile::LoadFromMemory(const void* data, size_t size) {
    TiXmlDocument doc;
    ParseXmlText(&doc, data, size, kConfigXmlLimits);
    return LoadDocument(doc);
}

bool CConfigFile::LoadDocument(const TiXmlDocument& doc) {
    const TiXmlElement* root = doc.FirstChildElement(rootName.c_str());
    if (!root) return true;

    // Sections and keys are found through indexes made for this load, so that a file of many
    // thousand keys merges in time linear in its size; a scan for each would take the square.
    std::unordered_map<std::string, size_t> sectionIndex;
    for (size_t i = 0; i < sectionNames.size(); ++i) sectionIndex.emplace(sectionNames[i], i);
    std::unordered_map<size_t, std::unordered_map<std::string, size_t>> keyIndexes;

    bool complete = true;
    for (const TiXmlElement* sectionElement = root->FirstChildElement(); sectionElement;
         sectionElement = sectionElement->NextSiblingElement()) {
        // Names are written back into a UTF-8 file. One that would not read back as itself is not
        // kept: the parser leaves an element without a name where a damaged file breaks off, and
        // written back as "< />" it would end every later load there, losing whatever the store
        // writes after it.
        const std::string section = MakeValidUtf8(sectionElement->Value());
        if (!IsReadableXmlName(section)) {
            complete = false;
            continue;
        }
        const auto [found, added] = sectionIndex.emplace(section, sectionNames.size());
        const size_t index = found->second;
        if (added) {
            sectionNames.push_back(section);
            sections.emplace_back();
        }
        CConfigValues& values = sections[index];
        auto [keys, first] = keyIndexes.try_emplace(index);
        if (first) {
            for (size_t i = 0; i < values.size(); ++i) keys->second.emplace(values[i].name, i);
        }
        for (const TiXmlElement* keyElement = sectionElement->FirstChildElement(); keyElement;
             keyElement = keyElement->NextSiblingElement()) {
            const std::string key = MakeValidUtf8(keyElement->Value());
            if (!IsReadableXmlName(key)) {
                complete = false;
                continue;
            }
            const std::string type = GetXmlAttribute(keyElement, "type");
            const std::string text = GetXmlAttribute(keyElement, "value");
            CConfigValue value;
            if (type == "bool") {
                value.SetBool(key, text == "true");
            } else if (type == "str") {
                value.SetStrUtf8(key, text);
            } else if (type == "real" || type == "num") {
                // A hand-edited or truncated number must not stop the program: that one key is
                // skipped and its reader keeps its default.
                try {
                    if (type == "real") {
                        value.SetReal(key, StringToReal(text));
                    } else {
                        value.SetNum(key, StringToInt(text));
                    }
                } catch (const boost::bad_lexical_cast&) {
                    complete = false;
                    continue;
                }
            } else {
                complete = false;
                value.name = key;
            }
            // As SetValue: a key met before takes the new value in its place.
            const auto [slot, isNew] = keys->second.emplace(key, values.size());
            if (isNew) values.push_back(value);
            else values[slot->second] = value;
        }
    }
    return complete;
}

void CConfigFile::BuildDocument(TiXmlDocument* document) const {
    TiXmlDocument& doc = *document;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement(rootName.c_str());
    for (size_t s = 0; s < sectionNames.size(); ++s) {
        auto* sectionElement = new TiXmlElement(sectionNames[s].c_str());
        for (const CConfigValue& value : sections[s]) {
            auto* keyElement = new TiXmlElement(value.name.c_str());
            switch (value.type) {
                case kConfigTypeBool:
                    keyElement->SetAttribute("type", "bool");
                    keyElement->SetAttribute("value", value.boolValue ? "true" : "false");
                    break;
                case kConfigTypeStr:
                    keyElement->SetAttribute("type", "str");
                    keyElement->SetAttribute("value", value.strValue.c_str());
                    break;
                case kConfigTypeNum:
                    keyElement->SetAttribute("type", "num");
                    keyElement->SetAttribute("value", IntToString(value.numValue).c_str());
                    break;
                case kConfigTypeReal:
                    keyElement->SetAttribute("type", "real");
                    keyElement->SetAttribute("value", RealToString(value.realValue).c_str());
                    break;
                default:
                    break;  // a key without a usable type is written back without attributes
            }
            sectionElement->LinkEndChild(keyElement);
        }
        root->LinkEndChild(sectionElement);
    }
    doc.LinkEndChild(root);
}

bool CConfigFile::Save(const std::string& path) const {
    TiXmlDocument doc;
    BuildDocument(&doc);
    // The old file is replaced only once the new one is complete on the disk.
    return SaveXmlDocument(doc, path);
}

std::string CConfigFile::SaveToMemory() const {
    TiXmlDocument doc;
    BuildDocument(&doc);
    return PrintXmlDocument(doc);
}

}  // namespace tavu
