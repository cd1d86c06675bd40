/*
 * Loads and saves the brush sets, one XML file per set, and builds the factory set. Load records
 * in damaged which files were present but could not be read, and Save consults that mark together
 * with changed to decide which files it may touch. Load must therefore run before Save on the same
 * object.
 */
#include "panels/brushes/brush_sets.h"

#include "brush/brush_list_file.h"
#include "panels/brushes/panel_text.h"
#include "platform/fs_file.h"
#include "support/file_services.h"
#include "support/refused_settings.h"

namespace tavu {

std::string CBrushSets::SetPath(const std::string& folder, int32_t set) {
    static const char* const kNames[kCount] = {"brush.xml",  "brushA.xml", "brushB.xml",
                                               "brushC.xml", "brushD.xml", "brushE.xml"};
    // An index out of range falls back to set 0: 2 gives "brushB.xml", while -1 and 6 both give
    // "brush.xml".
    return folder + kNames[set >= 0 && set < kCount ? set : 0];
}

bool CBrushSets::Load(const std::string& folder) {
    bool first = false;
    for (int32_t set = 0; set < kCount; ++set) {
        const std::string path = SetPath(folder, set);
        TXmlRefusal refusal;
        const bool read = PathExists(path) && ReadBrushListXml(path, lists[set], &refusal);
        // This comes before the second PathExists below: if the refused file is no longer at its
        // path afterwards, the set does not count as damaged and can be saved normally.
        if (refusal.kind != EXmlRefusal::kNone) SetRefusedSettingsFileAside(path, refusal);
        // A file that is there but gives no brush is not ours to overwrite.
        damaged[set] = !read && PathExists(path);
        changed[set] = false;
        if (set == 0) first = read && !lists[0].empty();
    }
    return first;
}

bool CBrushSets::Save(const std::string& folder, std::vector<std::string>* failed) const {
    bool ok = true;
    for (int32_t set = 0; set < kCount; ++set) {
        // A skipped set counts as success and is not reported in failed.
        if (damaged[set] && !changed[set]) continue;
        const std::string path = SetPath(folder, set);
        bool done = true;
        // An empty set without a file needs no work, so done stays true. A failure does not end
        // the loop; the remaining sets are still written.
        if (!lists[set].empty())
            done = WriteBrushListXml(path, lists[set]);
        else if (PathExists(path))
            done = platform::RemoveFile(path);
        if (!done) {
            ok = false;
            if (failed) failed->push_back(path);
        }
    }
    return ok;
}

void CreateDefaultBrushSet(CBrushList* list, bool japanese) {
    struct Factory {
        const char* english;
        const char8_t* japanese;
        int8_t type;
        double size;
        bool pressWidth, pressTrans;
        double minR;
        bool softEdge;
    };
    static const Factory kFactory[8] = {
        {"Pen", u8"ペン", CBrushInfo::kPen, 15.0, true, false, 0.0, false},
        {"Pencil", u8"鉛筆", CBrushInfo::kPen, 10.0, true, true, 0.3, false},
        {"AirBrush", u8"エアブラシ", CBrushInfo::kAirbrush, 50.0, true, true, 0.8, false},
        {"Watercolor", u8"水彩", CBrushInfo::kWatercolor, 40.0, true, true, 0.7, true},
        {"Edge", u8"ふちペン", CBrushInfo::kEdge, 20.0, true, false, 0.2, false},
        {"Round", u8"丸筆", CBrushInfo::kRound, 80.0, true, false, 0.65, false},
        {"Blur", u8"ぼかし", CBrushInfo::kBlur, 40.0, true, true, 0.7, false},
        {"Eraser", u8"消しゴム", CBrushInfo::kErase, 8.5, true, true, 0.6, false},
    };
    for (const Factory& f : kFactory) {
        list->emplace_back();
        // The reference holds only until the next emplace_back, which may move the list's storage.
        CBrushInfo& brush = list->back();
        brush.SetSizeAndPressure(f.size, f.pressWidth, f.pressTrans, f.minR);
        switch (f.type) {
            case CBrushInfo::kPen: brush.SetTypePen(); break;
            case CBrushInfo::kAirbrush: brush.SetTypeAirbrush(); break;
            case CBrushInfo::kWatercolor: brush.SetTypeWatercolor(); break;
            case CBrushInfo::kEdge: brush.SetTypeEdge(); break;
            case CBrushInfo::kRound: brush.SetTypeRound(); break;
            case CBrushInfo::kBlur: brush.SetTypeBlur(); break;
            // The eraser has no case of its own, so a table row with a type not listed above would
            // also become an eraser.
            default: brush.SetTypeErase(); break;
        }
        brush.name = japanese ? Sjis(f.japanese) : std::string(f.english);
        // Set after the type setter, so that these values win over any it assigns.
        brush.alpha = 1.0;
        brush.softEdge = f.softEdge;
    }
}

}  // namespace tavu
