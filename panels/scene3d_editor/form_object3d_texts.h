// The texts of the 3D scene editor: its menu tree, the captions and initial texts of its controls,
// the English captions the interface switch gives it, and the status-line and message texts
// (which stay Japanese in both interface languages).
#pragma once

#include "widgets/english_interface.h"

#include <cstdint>

#include "support/language_text.h"
#include "widgets/form_texts.h"

namespace tavu {

// One menu item: level 0 the menu bar's menus, 1 their items, 2 the items of a submenu; the
// caption "-" is a separator. The shortcut is a virtual key with the platform's modifier bits.
struct TFormObject3DMenuRow {
    uint8_t level;
    const char* name;
    const char8_t* caption;
    uint16_t shortcut;
};

extern const TFormObject3DMenuRow kFormObject3DMenu[];
extern const int kFormObject3DMenuCount;

extern const TFormTextRow kFormObject3DTexts[];
extern const int kFormObject3DTextCount;
extern const TFormTextRow kFormObject3DEnglishTexts[];
extern const int kFormObject3DEnglishTextCount;

// The status line: the hints of the three tools, the angles of the current object and the two
// refusals.
extern const TLanguageText kObject3DHintSelect;
extern const TLanguageText kObject3DHintMove;
extern const TLanguageText kObject3DHintRotate;
extern const TLanguageText kObject3DAngleYaw;
extern const TLanguageText kObject3DAnglePitch;
extern const TLanguageText kObject3DAngleRoll;
extern const TLanguageText kObject3DAngleReset;
extern const TLanguageText kObject3DCannotMove;
extern const TLanguageText kObject3DStageCannotMove;
// A mesh file that could not be read.
extern const TLanguageText kObject3DUnsupportedFormat;
// The filter of the open dialog of meshes.
extern const char* const kObject3DMeshFilter;

// English texts beyond the published tables.
extern const TEnglishText kFormObject3DOwnEnglish[];
extern const int kFormObject3DOwnEnglishCount;
extern const TEnglishList kFormObject3DOwnEnglishLists[];
extern const int kFormObject3DOwnEnglishListCount;

}  // namespace tavu
