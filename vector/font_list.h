// The installed font faces that text objects can use. The main window fills the list once when it
// is created, Japanese-capable faces first; the text dialog offers its names, and the text dialog
// and the document reader look a face's character set up here before giving the face to a text
// object, so that a face missing from the system gets character set 0. Names are unique (byte
// strings) and keep the order the system reported them in; each face keeps the record, and so the
// character set, of its first report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi_font_enum.h"

namespace platform {
class TDeviceContext;
}

namespace tavu {

class CFontList {
public:
    int32_t count = 0;
    std::vector<platform::TEnumLogFontEx> records;
    std::vector<std::string> names;  // Shift-JIS; names[i] belongs to records[i]

    // Appends the face unless its name is listed already (then false, nothing changes).
    bool AddFont(const std::string& name, const platform::TEnumLogFontEx& record);
    bool AddFace(const std::string& name, const platform::TEnumLogFontEx& record) {
        return AddFont(name, record);
    }
    // The enumeration callback with the list as its parameter (see EnumFontCallback).
    static int EnumFontProc(const platform::TEnumLogFontEx* record, const platform::TTextMetric* metrics,
                            int fontType, CFontList* list);

    // Rebuilds the list: the Shift-JIS faces first when asked, then the faces of character set 0.
    void Enumerate(platform::TDeviceContext* dc, bool includeShiftJis);
    int32_t GetCount() const { return count; }
    // The name at index; empty outside 0..count-1.
    std::string GetFaceName(int32_t index) const;
    std::string GetName(int32_t index) const { return GetFaceName(index); }
    // index = the first entry of that name (byte-exact) and true; -1 and false when there is none.
    bool FindFace(const std::string& name, int32_t& index) const;
    // The character set the face was listed under; 0 for a face that is not listed.
    uint8_t GetCharSet(const std::string& name) const;
};

// A TrueType face (type 4) is added under its full name, a device face (type 2) under the face name of
// its logical font; every other type (raster fonts, combinations) is skipped. Always answers 1, so the
// enumeration goes on.
int EnumFontCallback(const platform::TEnumLogFontEx* record, const platform::TTextMetric* metrics,
                     int fontType, CFontList* list);

}  // namespace tavu
