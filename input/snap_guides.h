// The saved snap guides of a document, kept most recently saved or used first: saving the current
// guide, making a saved one current again, and the Snap menu's caption of each. Guides are saved
// with the document, so every change of the list or of the current guide made from it marks the
// document modified.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class CMangaAlign;
class CMangaEngine;
class CSnapData;

constexpr size_t kMaxSnapGuides = 10;

// The current guide can be saved: not while one is being defined, and only for the parallel,
// radial, circle and curve modes.
bool CanSaveSnapGuide(const CMangaAlign& align);
// The current guide under the name at the front of the list; the oldest beyond ten is dropped.
void SaveSnapGuide(CMangaEngine* document, const CMangaAlign& align, const std::string& name);
// The guide at index becomes current and moves to the front; false, changing nothing, for an
// index outside the list.
bool ApplySnapGuide(CMangaEngine* document, CMangaAlign* align, int32_t index);
// "&1 Parallel : name" for index 0 up to "&0 ..." for index 9, in the interface language (a
// vanishing-point guide reads "消失点" in both).
std::string SnapGuideCaption(const CSnapData& guide, int32_t index);

}  // namespace tavu
