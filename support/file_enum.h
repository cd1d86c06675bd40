// Collects the files of a folder, and optionally of its subfolders, whose extension is in a filter:
// script files, pattern pictures, document templates. Entries of a folder come in the order of their
// Shift-JIS names, a subfolder's files at the place of the subfolder; a symbolic link back into a
// folder being scanned is not followed, so a link loop ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavu {

class CFileEnum {
public:
    // Full paths (Shift-JIS) collected so far, in the order found.
    std::vector<std::string> files;
    // Accepted extensions with their dot (".lua"); an empty list accepts every file.
    std::vector<std::string> extensions;

    // Empties the file list; the extensions stay.
    void Clear() { files.clear(); }
    // Appends to the filter as given (callers pass lower case with the dot).
    void AddExtension(const std::string& extension) { extensions.push_back(extension); }
    // True when the filter is empty or holds this extension, byte for byte.
    bool AcceptsExtension(const std::string& extension) const;
    // Appends folder + name for each file whose extension, lowered, the filter accepts. The folder ends
    // with the separator. A folder that does not exist or cannot be read adds nothing; the list is not
    // cleared first, so scanning twice appends twice.
    void Scan(const std::string& folder, bool recursive);
    // The path at index; empty for an index outside the list.
    std::string GetFile(int32_t index) const;
    int32_t GetCount() const { return int32_t(files.size()); }
};

}  // namespace tavu
