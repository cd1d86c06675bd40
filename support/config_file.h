// The configuration store: named sections of named, typed values (bool, str, real, num), exchanged with
// an XML file whose root element is "Config", one element per section and one per key:
//   <Config><Main><Left type="num" value="10" /></Main></Config>
// Callers pass and receive strings in Shift-JIS; the store keeps them in UTF-8, the file's encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/config_value.h"
#include "support/xml_shape.h"

class TiXmlDocument;

namespace tavu {

// What a settings file holds: the program writes some 20 sections into "config.xml", most for its
// tool windows, the largest the main window's with some 90 keys and 29 more when the recent lists
// are full; a store merges whatever files of other versions held, so each limit leaves ample room
// above that. Keys hold nothing, and the document holds the declaration and the root.
inline constexpr TXmlList kConfigXmlLists[] = {{"Config", 1024}};
inline constexpr TXmlLimits kConfigXmlLimits{4096, kConfigXmlLists};

// The values of one section, in the order their keys were first set.
using CConfigValues = std::vector<CConfigValue>;
using CConfigValuesList = std::vector<CConfigValues>;

class CConfigFile {
public:
    CConfigFile();
    ~CConfigFile();

    // Merges the file into the store: sections and keys met for the first time are appended, keys
    // already present take the file's value in place. A missing or unreadable file adds nothing. A key
    // whose type is unknown is kept without a value; a num or real key whose text is not a number, and
    // an element left without a name where a damaged file breaks off, are skipped, so the store keeps
    // what it held. Answers false when any key was kept without a value or skipped, true otherwise.
    // A file refused for its shape (support/xml_shape.h) adds nothing either; the limit it broke goes
    // to *refusal (when given).
    bool Load(const std::string& path, TXmlRefusal* refusal = nullptr);
    // The same for the file's bytes in memory (size bytes at data, no closing zero needed).
    bool LoadFromMemory(const void* data, size_t size);

    // Writes the whole store to a temporary file beside path and renames it over path. Answers false
    // when anything failed; the old file at path is then left as it was.
    bool Save(const std::string& path) const;
    // The text Save writes.
    std::string SaveToMemory() const;

    // Setters build a fresh value; a key of another type takes the new type in its old position, and a
    // missing section is created at the end.
    void SetNum(const std::string& section, const std::string& key, int32_t value);
    void SetReal(const std::string& section, const std::string& key, double value);
    void SetStr(const std::string& section, const std::string& key, const std::string& value);
    void SetBool(const std::string& section, const std::string& key, bool value);

    // Getters answer true and fill value when the key exists with the getter's type; otherwise they
    // answer false and leave value untouched, so the caller keeps its default.
    bool GetNum(const std::string& section, const std::string& key, int32_t& value) const;
    bool GetReal(const std::string& section, const std::string& key, double& value) const;
    bool GetStr(const std::string& section, const std::string& key, std::string& value) const;
    bool GetBool(const std::string& section, const std::string& key, bool& value) const;

    // Lookups by exact, case-sensitive name, scanning from the first entry.
    bool FindSection(const std::string& section, int& index) const;
    static bool FindValue(const CConfigValues& values, const std::string& key, int& index);
    // The index of the section, appended first when it does not exist yet.
    void AddSection(const std::string& section, int& index);
    bool GetValue(const std::string& section, const std::string& key, const CConfigValue*& value) const;
    // Stores value (its name is the key) in the section, created when missing. Answers true when the
    // key was appended, false when it replaced an existing key in place.
    bool SetValue(const std::string& section, const CConfigValue& value);

    const std::string& RootName() const { return rootName; }
    const std::vector<std::string>& SectionNames() const { return sectionNames; }
    const CConfigValuesList& Sections() const { return sections; }

private:
    bool LoadDocument(const TiXmlDocument& document);
    void BuildDocument(TiXmlDocument* document) const;

    std::string rootName;
    std::vector<std::string> sectionNames;  // entry i names sections[i]
    CConfigValuesList sections;
};

}  // namespace tavu
