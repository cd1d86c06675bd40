// Commands and their identifiers in "shortcut.xml", carrying the command's key along both ways.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// The identifier of the command (an id below 0 counts as 0, above 52 as 52), with its key and Shift
// flag from the live shortcut table in key and shift.
std::string CommandXmlName(int8_t id, int32_t& key, bool& shift);

// Stores key and shift into the live entry of the command whose identifier equals name exactly (same
// bytes, same length, same case). A name of no command changes nothing.
void CommandFromXmlName(std::string name, int32_t key, bool shift);

}  // namespace tavu
