/*
 * Converts between the live snap model and the document's list of saved guides. Saving copies the
 * model into a new entry at the front; applying moves an entry to the front and writes it back
 * into the model. List position therefore records recency, and the menu captions are numbered from
 * it.
 */
#include "input/snap_guides.h"

#include "document/manga_engine.h"
#include "document/snap_data.h"
#include "support/language_text.h"
#include "support/message_catalogue.h"
#include "vector/manga_align.h"

namespace tavu {

namespace {

// The catalogue names the other kinds; this one follows the interface language as they do.
const TLanguageText kVanishingPointKind = {u8"消失点", u8"Vanishing Point"};

}  // namespace

bool CanSaveSnapGuide(const CMangaAlign& align) {
    const int8_t mode = align.GetSnapMode();
    return !align.active && (mode == 1 || mode == 4 || mode == 5 || mode == 6);
}

void SaveSnapGuide(CMangaEngine* document, const CMangaAlign& align, const std::string& name) {
    if (!document) return;
    CSnapData guide;
    guide.FromAlign(align);
    guide.name = name;
    // The new guide goes in before the list is cut, so a full list loses its last entry, not the
    // new one.
    document->snaps.insert(document->snaps.begin(), guide);
    if (document->snaps.size() > kMaxSnapGuides) document->snaps.resize(kMaxSnapGuides);
    document->modified = true;
}

bool ApplySnapGuide(CMangaEngine* document, CMangaAlign* align, int32_t index) {
    if (!document || !align || index < 0 || size_t(index) >= document->snaps.size()) return false;
    // This has to be a copy: the erase below would invalidate a reference into the list.
    const CSnapData guide = document->snaps[size_t(index)];
    if (index != 0) {
        document->snaps.erase(document->snaps.begin() + index);
        document->snaps.insert(document->snaps.begin(), guide);
    }
    guide.ApplyToAlign(*align);
    document->modified = true;
    return true;
}

std::string SnapGuideCaption(const CSnapData& guide, int32_t index) {
    std::string kind;
    switch (guide.kind) {
        case CSnapData::kParallel: kind = GetMessageText(165); break;
        case CSnapData::kRadial:
            kind = guide.radialKind == 1 ? InLanguage(kVanishingPointKind) : GetMessageText(168);
            break;
        case CSnapData::kCircle: kind = GetMessageText(169); break;
        case CSnapData::kCurve: kind = GetMessageText(170); break;
        default: break;
    }
    const char digit = char('0' + (index + 1) % 10);
    // Starting from a std::string makes + append the digit; a bare literal plus a char would be
    // pointer arithmetic.
    return std::string("&") + digit + " " + kind + " : " + guide.name;
}

}  // namespace tavu
