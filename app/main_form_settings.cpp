// The main window's settings in "config.xml" (section "MainWindow") and the set labels in
// "label.xml": read once while the window is created, written once when it closes.
#include <algorithm>
#include <cmath>

#include "app/main_form.h"
#include "document/manga_control.h"
#include "formats/native/document_locks.h"
#include "platform/forms_menus.h"
#include "platform/services_screen.h"
#include "shortcuts/shortcut_key_names.h"
#include "support/message_catalogue.h"
#include "support/tablet.h"

namespace tavu {

using namespace platform;

namespace {

// Loading and saving mirror each other through the key names, so a key changed on one side must
// change on the other or its setting is lost. Loading relies on the config's getters leaving a
// variable alone when its key is absent: a default is put in first, or the value already held
// stays. Values are then checked before use, since the file may hold anything. The set labels
// follow the same pattern in a config object of their own, and the last method rebuilds the View
// menu captions from the current key names.
const char* const kSection = "MainWindow";
// The position in this list is the index into tabHide for both loading and saving; a reordering
// here must match the order used there.
const char* const kTabKeys[10] = {"TabNavi",  "TabLayer", "TabObject",  "TabBrush",   "TabBrushControl",
                                  "TabColor", "TabPalette", "TabToolbar", "TabControl", "TabAlign"};
// Keys and default labels pair up by index. The first pair differs in text: the label "--" is
// stored under the key "__".
const char* const kSetKeys[6] = {"__", "A", "B", "C", "D", "E"};
const char* const kSetDefaults[6] = {"--", "A", "B", "C", "D", "E"};

// The grid spacings as the grid settings keep them: each setter also chooses its unit.
void SetPixelSpacing(CMangaSystem& s, int32_t x, int32_t y) {
    // Unit 0 stands for pixels. The limits apply to each axis, so a stored 2 becomes 5.
    s.gridUnit = 0;
    s.gridPixelX = std::clamp(x, 5, 1000);
    s.gridPixelY = std::clamp(y, 5, 1000);
}

// Unit 1 stands for centimetres. The finiteness tests must come before the clamp, because
// std::clamp hands a NaN straight through. An infinite value also becomes 1.0, whereas 250 becomes
// 100.
void SetCmSpacing(CMangaSystem& s, double x, double y) {
    s.gridUnit = 1;
    // A value that is not a number falls back to the default spacing.
    if (!std::isfinite(x)) x = 1.0;
    if (!std::isfinite(y)) y = 1.0;
    s.gridCmX = std::clamp(x, 0.1, 100.0);
    s.gridCmY = std::clamp(y, 0.1, 100.0);
}

}  // namespace

// Runs through the settings in an order that matters in places: the grid unit comes after the
// spacings, and the window state before the size.
void TMainForm::LoadMainSettings() {
    const CConfigFile& c = config;
    // Gives the placement that remains for any of the four keys the file lacks.
    ResetChildPlacement();
    c.GetNum(kSection, "ChildLeft", childLeft);
    c.GetNum(kSection, "ChildTop", childTop);
    c.GetNum(kSection, "ChildWidth", childWidth);
    c.GetNum(kSection, "ChildHeight", childHeight);
    // A document window narrower than its frame can be used in falls back to the default size.
    if (childWidth < 100 || childWidth > 32760) childWidth = 550;
    if (childHeight < 100 || childHeight > 32760) childHeight = 550;

    bool b = false;
    // The member changes only if the key was found, so a value left in b by an earlier key cannot
    // reach it.
    auto getFlag = [&](const char* key, uint8_t& member) {
        if (c.GetBool(kSection, key, b)) member = b ? 1 : 0;
    };
    getFlag("RulerShow", system.rulerShow);
    getFlag("BrushsizeShow", system.brushSizeShow);
    getFlag("ActiveEmphasis", system.activeEmphasis);
    getFlag("CheckerBG", system.checkerBG);
    getFlag("RotAA", system.rotAA);
    // This flag is on unless the file says otherwise; the flags around it keep whatever system
    // already holds.
    system.newView = 1;
    getFlag("NewView", system.newView);
    getFlag("SkipGrid", system.skipGrid);
    getFlag("FitZoom", system.fitZoom);
    getFlag("LayerPreview", system.layerPreview);
    getFlag("GridShow", system.gridShow);
    int32_t n = 0;
    if (c.GetNum(kSection, "GridZoom", n)) system.gridZoom = n >= 1 ? n : 8;
    getFlag("GridZoomEnabled", system.gridZoomEnabled);
    // The axes are stored under separate keys, so each is set together with the other's current
    // value. That also puts the other one through the limits again.
    if (c.GetNum(kSection, "GridPixelX", n)) SetPixelSpacing(system, n, system.gridPixelY);
    if (c.GetNum(kSection, "GridPixelY", n)) SetPixelSpacing(system, system.gridPixelX, n);
    double r = 0;
    if (c.GetReal(kSection, "GridCmX", r)) SetCmSpacing(system, r, system.gridCmY);
    if (c.GetReal(kSection, "GridCmY", r)) SetCmSpacing(system, system.gridCmX, r);
    // Must follow the four spacings, whose setters overwrite the unit. With pixels stored as 0,
    // the centimetre keys have just set it to 1, and this line puts 0 back.
    if (c.GetNum(kSection, "GridUnit", n)) system.gridUnit = uint8_t(n);

    bool ants = true, colour = true;
    c.GetBool(kSection, "SelectAnts", ants);
    c.GetBool(kSection, "SelectColor", colour);
    // The mode is a pair of bits, 1 for the ants and 2 for the colour, so both give 3. A file
    // without either key also gives 3; with both off the mode stays as it was.
    if (ants && colour) system.selectDisplayMode = 3;
    else if (ants) system.selectDisplayMode = 1;
    else if (colour) system.selectDisplayMode = 2;
    if (c.GetNum(kSection, "SelectColorAlpha", n)) system.selectColorAlpha = uint8_t(n);
    // The number is signed in the file and taken back bit for bit. The alpha byte is forced to
    // full, so a stored 255 becomes 0xFF0000FF; the strength of the colour is kept apart in the
    // alpha setting.
    if (c.GetNum(kSection, "SelectColorValue", n)) system.selectColorValue = uint32_t(n) | 0xFF000000u;
    if (c.GetNum(kSection, "QuickMaskAlpha", n)) system.quickMaskAlpha = uint8_t(n);
    if (c.GetNum(kSection, "QuickMaskColor", n)) system.quickMaskColor = uint32_t(n) | 0xFF000000u;

    lastOpenIndex = 0;
    c.GetNum(kSection, "LastOpenIndex", lastOpenIndex);
    lastOpenFile.clear();
    lastSaveFile.clear();
    c.GetStr(kSection, "LastOpenFile", lastOpenFile);
    c.GetStr(kSection, "LastSaveFile", lastSaveFile);

    // The window's present bounds stand in for missing keys: if only Left is stored, Top stays
    // where it is.
    int32_t left = Left(), top = Top(), width = Width(), height = Height();
    const bool hasLeft = c.GetNum(kSection, "Left", left);
    const bool hasTop = c.GetNum(kSection, "Top", top);
    if (hasLeft || hasTop) SetBounds(left, top, Width(), Height());
    int32_t state = 0;
    if (c.GetNum(kSection, "WindowState", state)) {
        // The stored size is used for a normal window only. A maximized one was saved with its
        // maximized size, which would be wrong as a normal size.
        if (state == 0) {
            SetWindowState(TWindowState::Normal);
            const bool hasW = c.GetNum(kSection, "Width", width);
            const bool hasH = c.GetNum(kSection, "Height", height);
            // Keeps the frame at least 100 pixels each way, so a stored width of 0 cannot make the
            // window vanish.
            if (hasW || hasH) SetFrameBounds(Left(), Top(), std::max(width, 100), std::max(height, 100));
        } else if (state == 1) {
            SetWindowState(TWindowState::Maximized);
        }
    } else {
        // Without a stored state, as on a first start, the window is placed at the top left corner
        // and sized by the primary screen's full-screen client area.
        SetBounds(0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    }

    if (c.GetBool(kSection, "MouseCoordinates", b)) {
        // The menu item and the paint state have to agree: painting uses the one, and saving reads
        // the check mark of the other.
        if (TMenuItem* item = Item("FileTabletMouseItem")) item->SetChecked(b);
        if (paintState) paintState->TabletMouse = b;
    }
    // The default is set first and again for a value out of range, so 97 becomes 80 and not the
    // nearest limit, 95.
    jpegQuality = 80;
    c.GetNum(kSection, "JpegQuality", jpegQuality);
    // Values the dialogs could never give fall back to their defaults.
    if (jpegQuality < 5 || jpegQuality > 95) jpegQuality = 80;
    thumbSave = false;
    thumbFolder = true;
    thumbFolderName = "_thumb_";
    thumbWidth = 256;
    textSave = false;
    autoBackup = false;
    autoBackupFolderName = "_backup_";
    c.GetBool(kSection, "ThumbSave", thumbSave);
    c.GetBool(kSection, "ThumbFolder", thumbFolder);
    c.GetStr(kSection, "ThumbFolderName", thumbFolderName);
    c.GetNum(kSection, "ThumbWidth", thumbWidth);
    if (thumbWidth < 1 || thumbWidth > 2048) thumbWidth = 256;
    c.GetBool(kSection, "TextSave", textSave);
    c.GetBool(kSection, "AutoBackup", autoBackup);
    c.GetStr(kSection, "AutoBackupFolderName", autoBackupFolderName);
    fileLock = false;
    fileLockUser = "UserName";
    c.GetBool(kSection, "FileLock", fileLock);
    c.GetStr(kSection, "FileLockUser", fileLockUser);
    // Locks left behind by an earlier run are removed at every start.
    RemoveOwnLocks(settingsFolder);

    // Keys count from 1 and the array from 0: "LayerName1" fills layerNames[0], which is
    // "Undefined 1" if the key is missing.
    for (int i = 1; i <= 14; ++i) {
        layerNames[i - 1] = "Undefined " + std::to_string(i);
        c.GetStr(kSection, "LayerName" + std::to_string(i), layerNames[i - 1]);
    }
    for (int i = 1; i <= 10; ++i) c.GetStr(kSection, "RecentFont" + std::to_string(i), recentFonts[i - 1]);

    tabletMode = 0;
    // The tablet is reopened only if a mode is stored; otherwise it stays as it was opened. A mode
    // out of range goes to the nearer end, so 5 becomes 1.
    if (c.GetNum(kSection, "TabletMode", n)) {
        tabletMode = std::clamp(n, 0, 1);
        if (tablet) tablet->Reopen(this, tabletMode);
    }
    tailMode = 0;
    c.GetNum(kSection, "TailMode", tailMode);
    if (tailMode != 0 && tailMode != 1) tailMode = 0;
    c.GetNum(kSection, "FrameMarginX", system.frameMarginX);
    c.GetNum(kSection, "FrameMarginY", system.frameMarginY);
    c.GetNum(kSection, "FrameMarginUnit", system.frameMarginUnit);
    // Belongs to the running session only: it starts off and is not saved.
    penSwitched = false;
    naviHighQuality = false;
    c.GetBool(kSection, "NaviHQ", naviHighQuality);
    // The rotation keys divide the full turn by the step: a step outside 1 .. 360 keeps the default.
    if (c.GetNum(kSection, "ViewRotDeg", n)) system.viewRotationStep = n >= 1 && n <= 360 ? n : 30;
    getFlag("ZoomCenter", system.zoomCenter);
    // A tab without a stored key counts as hidden.
    for (int i = 0; i < 10; ++i) {
        tabHide[i] = true;
        c.GetBool(kSection, kTabKeys[i], tabHide[i]);
    }
}

// Writes the values as they now stand, without the range checks of loading, which are applied when
// they are read back.
void TMainForm::SaveMainSettings() {
    CConfigFile& c = config;
    c.SetNum(kSection, "Left", Left());
    c.SetNum(kSection, "Top", Top());
    // A minimized window's size is not worth keeping. The size and state stored before are left in
    // place, so the next start returns to them.
    if (WindowState() != TWindowState::Minimized) {
        c.SetNum(kSection, "Width", Width());
        c.SetNum(kSection, "Height", Height());
        c.SetNum(kSection, "WindowState", 0);
        if (WindowState() == TWindowState::Maximized) c.SetNum(kSection, "WindowState", 1);
    }
    c.SetNum(kSection, "ChildLeft", childLeft);
    c.SetNum(kSection, "ChildTop", childTop);
    c.SetNum(kSection, "ChildWidth", childWidth);
    c.SetNum(kSection, "ChildHeight", childHeight);
    c.SetBool(kSection, "GridShow", system.gridShow != 0);
    c.SetNum(kSection, "GridZoom", system.gridZoom);
    c.SetBool(kSection, "GridZoomEnabled", system.gridZoomEnabled != 0);
    c.SetNum(kSection, "GridUnit", system.gridUnit);
    c.SetNum(kSection, "GridPixelX", system.gridPixelX);
    c.SetNum(kSection, "GridPixelY", system.gridPixelY);
    c.SetReal(kSection, "GridCmX", system.gridCmX);
    c.SetReal(kSection, "GridCmY", system.gridCmY);
    c.SetBool(kSection, "RulerShow", system.rulerShow != 0);
    c.SetBool(kSection, "BrushsizeShow", system.brushSizeShow != 0);
    c.SetBool(kSection, "ActiveEmphasis", system.activeEmphasis != 0);
    c.SetBool(kSection, "CheckerBG", system.checkerBG != 0);
    c.SetBool(kSection, "RotAA", system.rotAA != 0);
    c.SetBool(kSection, "NewView", system.newView != 0);
    c.SetBool(kSection, "SkipGrid", system.skipGrid != 0);
    c.SetBool(kSection, "FitZoom", system.fitZoom != 0);
    c.SetBool(kSection, "LayerPreview", system.layerPreview != 0);
    // The check mark is the source here; if the menu item does not exist, false is stored.
    const TMenuItem* mouseItem = Item("FileTabletMouseItem");
    c.SetBool(kSection, "MouseCoordinates", mouseItem && mouseItem->Checked());
    // Splits the mode back into its two bits: 2 is stored as ants off and colour on, which loading
    // turns into 2 again.
    c.SetBool(kSection, "SelectAnts", (system.selectDisplayMode & 1) != 0);
    c.SetBool(kSection, "SelectColor", (system.selectDisplayMode & 2) != 0);
    c.SetNum(kSection, "SelectColorAlpha", system.selectColorAlpha);
    // The cast keeps the bits, so 0xFF0000FF is written as -16776961 and loading casts it back to
    // the same colour.
    c.SetNum(kSection, "SelectColorValue", int32_t(system.selectColorValue));
    c.SetNum(kSection, "QuickMaskAlpha", system.quickMaskAlpha);
    c.SetNum(kSection, "QuickMaskColor", int32_t(system.quickMaskColor));
    c.SetNum(kSection, "LastOpenIndex", lastOpenIndex);
    c.SetNum(kSection, "TabletMode", tabletMode);
    c.SetNum(kSection, "TailMode", tailMode);
    c.SetNum(kSection, "FrameMarginX", system.frameMarginX);
    c.SetNum(kSection, "FrameMarginY", system.frameMarginY);
    c.SetNum(kSection, "FrameMarginUnit", system.frameMarginUnit);
    c.SetNum(kSection, "JpegQuality", jpegQuality);
    c.SetBool(kSection, "ThumbSave", thumbSave);
    c.SetBool(kSection, "ThumbFolder", thumbFolder);
    c.SetStr(kSection, "ThumbFolderName", thumbFolderName);
    c.SetNum(kSection, "ThumbWidth", thumbWidth);
    c.SetBool(kSection, "TextSave", textSave);
    c.SetBool(kSection, "AutoBackup", autoBackup);
    c.SetStr(kSection, "AutoBackupFolderName", autoBackupFolderName);
    c.SetBool(kSection, "FileLock", fileLock);
    c.SetStr(kSection, "FileLockUser", fileLockUser);
    c.SetBool(kSection, "NaviHQ", naviHighQuality);
    c.SetNum(kSection, "ViewRotDeg", system.viewRotationStep);
    c.SetBool(kSection, "ZoomCenter", system.zoomCenter != 0);
    // LoadMainSettings does not read the language keys. If neither language item is checked, the
    // stored language is left as it was.
    const TMenuItem* saveLang = Item("HelpSaveLangItem");
    c.SetBool(kSection, "SaveLanguage", saveLang && saveLang->Checked());
    const TMenuItem* japanese = Item("HelpJapaneseItem");
    const TMenuItem* english = Item("HelpEnglishItem");
    if (japanese && japanese->Checked()) c.SetStr(kSection, "Language", "Japanese");
    else if (english && english->Checked()) c.SetStr(kSection, "Language", "English");
    c.SetStr(kSection, "LastOpenFile", lastOpenFile);
    c.SetStr(kSection, "LastSaveFile", lastSaveFile);
    for (int i = 0; i < 10; ++i) c.SetBool(kSection, kTabKeys[i], tabHide[i]);
    for (int i = 1; i <= 14; ++i) c.SetStr(kSection, "LayerName" + std::to_string(i), layerNames[i - 1]);
    for (int i = 1; i <= 10; ++i) c.SetStr(kSection, "RecentFont" + std::to_string(i), recentFonts[i - 1]);
}

// Fills three arrays of six labels, one section each: key "A" of section "Pattern" goes to
// patternSetLabels[1]. The default goes in first, so a missing key also clears a label held from
// before.
void TMainForm::LoadSetLabels() {
    std::string* sets[3] = {brushSetLabels, patternSetLabels, paletteSetLabels};
    const char* sections[3] = {"Brush", "Pattern", "Palette"};
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 6; ++i) {
            sets[s][i] = kSetDefaults[i];
            labels.GetStr(sections[s], kSetKeys[i], sets[s][i]);
        }
    }
}

// The order of arrays and sections must be the same as in LoadSetLabels, or the labels of one kind
// would come back under another.
void TMainForm::SaveSetLabels() {
    const std::string* sets[3] = {brushSetLabels, patternSetLabels, paletteSetLabels};
    const char* sections[3] = {"Brush", "Pattern", "Palette"};
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 6; ++i) labels.SetStr(sections[s], kSetKeys[i], sets[s][i]);
    }
}

// Captions are built whole from the message text and the key name, so this has to run again after
// either changes. The tab separates the text from the shortcut column of the menu.
void TMainForm::UpdateViewMenuShortcuts() {
    auto keyText = [](int8_t command) { return KeyIndexName(command); };
    std::string a = keyText(41);
    // The separator is added only if a key is assigned: a key named Z gives "Z / Ctrl+ +", and no
    // key gives "Ctrl+ +" alone.
    if (!a.empty()) a += " / ";
    std::string b = keyText(42);
    if (!b.empty()) b += " / ";
    if (TMenuItem* item = Item("ViewZoomInItem")) item->SetCaption(GetMessageText(217) + "\t" + a + "Ctrl+ +");
    if (TMenuItem* item = Item("ViewZoomOutItem")) item->SetCaption(GetMessageText(218) + "\t" + b + "Ctrl+ -");
    // These two items have no fixed shortcut to add, so without an assigned key nothing follows
    // the tab.
    if (TMenuItem* item = Item("ViewMirrorItem")) item->SetCaption(GetMessageText(221) + "\t" + keyText(40));
    if (TMenuItem* item = Item("ViewAllEndItem")) item->SetCaption(GetMessageText(219) + "\t" + keyText(39));
}

}  // namespace tavu
