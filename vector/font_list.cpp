/*
 * Gathers font faces by running the platform's enumeration once or twice and passing its reports
 * through one callback into two parallel vectors. AddFont and Enumerate change names, records and
 * count together, so an index found by name also picks the record. Since a listed name is refused,
 * the order of the passes decides which character set a face keeps.
 */
#include "vector/font_list.h"

#include <algorithm>

namespace tavu {

bool CFontList::AddFont(const std::string& name, const platform::TEnumLogFontEx& record) {
    int32_t index = -1;
    if (FindFace(name, index)) return false;
    names.push_back(name);
    records.push_back(record);
    ++count;
    return true;
}

int CFontList::EnumFontProc(const platform::TEnumLogFontEx* record, const platform::TTextMetric* metrics,
                            int fontType, CFontList* list) {
    return EnumFontCallback(record, metrics, fontType, list);
}

int EnumFontCallback(const platform::TEnumLogFontEx* record, const platform::TTextMetric* metrics,
                     int fontType, CFontList* list) {
    (void)metrics;
    if (!record || !list) return 1;
    // The type is compared for equality, not tested as bit flags, so a combination such as 2 | 4
    // matches neither branch.
    if (fontType == platform::TRUETYPE_FONTTYPE)
        list->AddFont(record->elfFullName, *record);
    else if (fontType == platform::DEVICE_FONTTYPE)
        list->AddFont(record->elfLogFont.faceName, *record);
    return 1;
}

void CFontList::Enumerate(platform::TDeviceContext* dc, bool includeShiftJis) {
    records.clear();
    names.clear();
    count = 0;
    const platform::TFontEnumProc proc = [this](const platform::TEnumLogFontEx& record,
                                                const platform::TTextMetric& metrics, int fontType) {
        return EnumFontProc(&record, &metrics, fontType, this);
    };
    platform::TLogFont filter;
    if (includeShiftJis) {
        filter.charSet = platform::SHIFTJIS_CHARSET;
        platform::EnumFontFamiliesEx(dc, filter, proc);
    }
    filter.charSet = platform::ANSI_CHARSET;
    platform::EnumFontFamiliesEx(dc, filter, proc);
}

std::string CFontList::GetFaceName(int32_t index) const {
    // The range test must come before the cast, which would turn a negative index into a huge one.
    return index >= 0 && index < count ? names[size_t(index)] : std::string();
}

bool CFontList::FindFace(const std::string& name, int32_t& index) const {
    const auto it = std::find(names.begin(), names.end(), name);
    index = it == names.end() ? -1 : int32_t(it - names.begin());
    return index >= 0;
}

uint8_t CFontList::GetCharSet(const std::string& name) const {
    int32_t index = -1;
    // The index may be used only when FindFace succeeds, as it is -1 otherwise.
    return FindFace(name, index) ? uint8_t(records[size_t(index)].elfLogFont.charSet) : uint8_t(0);
}

}  // namespace tavu
