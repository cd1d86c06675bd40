// "shortcut.xml": the keys of the live shortcut table between runs, one "Data" element per command that
// has a key, named by the command's identifier:
//   <Shortcuts>
//       <Data type="ToolBrush" vkey="66" shift="false" />
//   </Shortcuts>
// The main window reads it as the last step of its creation and writes it when it closes.
#pragma once

#include <cstddef>
#include <string>

#include "shortcuts/shortcut_commands.h"
#include "support/xml_shape.h"

namespace tavu {

// One "Data" element for each command with a key.
inline constexpr TXmlList kShortcutXmlLists[] = {{"Shortcuts", kShortcutCount}};
inline constexpr TXmlLimits kShortcutXmlLimits{kXmlFewChildren, kShortcutXmlLists};

// Writes the live table to path through a temporary file. False when the file could not be written;
// the previous file at path is then left as it was, and the caller tells the user.
bool WriteShortcutsXml(const std::string& path);
// The text WriteShortcutsXml writes.
std::string WriteShortcutsXmlToMemory();

// Replaces the live table by the keys of the file: a command that the file does not name ends without
// a key. A missing file, one that is not well-formed XML, and one without a "Shortcuts" root element
// leave the table as it was; so does one refused for its shape (support/xml_shape.h), whose limit
// then goes to *refusal (when given).
void ReadShortcutsXml(const std::string& path, TXmlRefusal* refusal = nullptr);
// The same for the file's bytes in memory (size bytes at data, no closing zero needed).
void ReadShortcutsXmlFromMemory(const void* data, size_t size);

}  // namespace tavu
