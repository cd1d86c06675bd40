// Fuzz target of the settings file reader: the input is taken as the bytes of "config.xml". It is copied
// into a buffer of exactly its size, loaded into a store, and every key is read back through its
// getter. What the store writes must be valid UTF-8 and must load back into a store that writes the
// very same text: no key, section or value may be lost or changed by a save and a load.
//
// Built with the rest of the fuzz targets; it needs sorvel_core and TinyXML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "support/config_file.h"
#include "support/textcode/utf8_valid.h"

namespace {

// Every getter on every key, as the windows ask for their settings. Answers whether some key has no
// usable type.
bool ReadEveryKey(const tavu::CConfigFile& store) {
    bool valueless = false;
    for (size_t s = 0; s < store.SectionNames().size(); ++s) {
        const std::string& section = store.SectionNames()[s];
        for (const tavu::CConfigValue& value : store.Sections()[s]) {
            int32_t n = 0;
            double r = 0;
            bool b = false;
            std::string text;
            // Exactly the getter of the key's type answers.
            const int answers =
                int(store.GetNum(section, value.name, n)) + int(store.GetReal(section, value.name, r)) +
                int(store.GetBool(section, value.name, b)) + int(store.GetStr(section, value.name, text));
            if (answers != (value.type == tavu::kConfigTypeNone ? 0 : 1)) std::abort();
            valueless = valueless || value.type == tavu::kConfigTypeNone;
        }
    }
    return valueless;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(block.get(), data, size);

    tavu::CConfigFile store;
    const bool complete = store.LoadFromMemory(block.get(), size);
    const bool valueless = ReadEveryKey(store);
    if (complete && valueless) std::abort();

    const std::string text = store.SaveToMemory();
    if (!tavu::IsValidUtf8(text)) std::abort();
    tavu::CConfigFile again;
    // Keys skipped for a number that does not read are gone from the text; keys without a type stay.
    if (again.LoadFromMemory(text.data(), text.size()) != !valueless) std::abort();
    if (again.SaveToMemory() != text) std::abort();
    return 0;
}
