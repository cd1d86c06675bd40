// Fuzz target of the "shortcut.xml" reader: the input is taken as the bytes of the file. It is copied
// into a buffer of exactly its size and read into the live shortcut table, starting from the built-in
// keys each time. The table then written must read back as the same table and write the same text.
//
// Built with the rest of the fuzz targets; it needs sorvel_core and TinyXML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "shortcuts/shortcut_file.h"
#include "shortcuts/shortcut_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(block.get(), data, size);

    tavu::ResetShortcuts();
    tavu::ReadShortcutsXmlFromMemory(block.get(), size);
    tavu::ShortcutTable read;
    tavu::SaveShortcutsTo(read);

    const std::string text = tavu::WriteShortcutsXmlToMemory();
    tavu::ResetShortcuts();
    tavu::ReadShortcutsXmlFromMemory(text.data(), text.size());
    // A command without a key comes back with its Shift flag clear; every other entry as it was.
    for (int id = 0; id < tavu::kShortcutCount; ++id) {
        if (tavu::gShortcutTable.key[id] != read.key[id]) std::abort();
        if (tavu::gShortcutTable.shift[id] != (read.key[id] == 0 ? 0 : read.shift[id])) std::abort();
    }
    if (tavu::WriteShortcutsXmlToMemory() != text) std::abort();
    return 0;
}
