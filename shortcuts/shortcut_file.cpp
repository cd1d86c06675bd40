#include "shortcuts/shortcut_file.h"

#include <tinyxml.h>

#include <boost/lexical_cast.hpp>

#include "shortcuts/command_xml_name.h"
#include "shortcuts/shortcut_table.h"
#include "support/file_services.h"
#include "support/number_text.h"
#include "support/xml_access.h"
#include "support/xml_load_file.h"
#include "support/xml_save_file.h"

namespace tavu {

namespace {

void BuildShortcutsDocument(TiXmlDocument* document) {
    TiXmlDocument& doc = *document;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("Shortcuts");
    for (int id = 0; id < kShortcutCount; ++id) {
        int32_t key = 0;
        bool shift = false;
        const std::string name = CommandXmlName(int8_t(id), key, shift);
        if (key == 0) continue;
        // Identifiers and numbers are plain ASCII, so nothing is converted on the way.
        auto* data = new TiXmlElement("Data");
        data->SetAttribute("type", name.c_str());
        data->SetAttribute("vkey", IntToString(key).c_str());
        data->SetAttribute("shift", BoolToString(shift).c_str());
        root->LinkEndChild(data);
    }
    doc.LinkEndChild(root);
}

void ReadShortcutsDocument(const TiXmlDocument& doc) {
    // A well-formed file of some other kind is no statement about the keys: the table keeps what it
    // has. An empty "Shortcuts" element, on the other hand, is how a keyboard without keys is saved.
    const TiXmlElement* root = doc.FirstChildElement("Shortcuts");
    if (!root) return;
    ClearShortcuts();
    // One walk along the children: a file of many thousand elements is read in time linear in its size.
    for (const TiXmlElement* data = root->FirstChildElement("Data"); data;
         data = data->NextSiblingElement("Data")) {
        const std::string type = GetXmlAttribute(data, "type");
        int32_t key = 0;
        try {
            key = StringToInt(GetXmlAttribute(data, "vkey"));
        } catch (const boost::bad_lexical_cast&) {
            continue;  // a key that is not a whole decimal number drops this element only
        }
        const bool shift = StringToBool(GetXmlAttribute(data, "shift"));
        CommandFromXmlName(type, key, shift);
    }
}

}  // namespace

bool WriteShortcutsXml(const std::string& path) {
    TiXmlDocument doc;
    BuildShortcutsDocument(&doc);
    return SaveXmlDocument(doc, path);
}

std::string WriteShortcutsXmlToMemory() {
    TiXmlDocument doc;
    BuildShortcutsDocument(&doc);
    return PrintXmlDocument(doc);
}

void ReadShortcutsXml(const std::string& path, TXmlRefusal* refusal) {
    if (refusal) *refusal = TXmlRefusal();
    if (!PathExists(path)) return;
    TiXmlDocument doc;
    if (!LoadXmlFile(&doc, path, kShortcutXmlLimits, refusal)) return;
    ReadShortcutsDocument(doc);
}

void ReadShortcutsXmlFromMemory(const void* data, size_t size) {
    TiXmlDocument doc;
    if (!ParseXmlText(&doc, data, size, kShortcutXmlLimits)) return;
    ReadShortcutsDocument(doc);
}

}  // namespace tavu
