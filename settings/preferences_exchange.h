// The preferences command's exchange with the preferences dialog: the values it shows and edits, filled
// into the controls before the dialog opens and read back only after OK. The keyboard shortcuts are
// edited in the live table directly; the exchange keeps a snapshot and puts it back unless the dialog
// closes with OK.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class TFormEnv;

// The values as the main window and the settings record hold them (configuration keys in comments).
struct TPreferenceValues {
    bool thumbSave = false;                         // ThumbSave
    bool thumbFolder = true;                        // ThumbFolder
    std::string thumbFolderName = "_thumb_";        // ThumbFolderName
    int32_t thumbWidth = 256;                       // ThumbWidth
    bool textSave = false;                          // TextSave
    bool autoBackup = false;                        // AutoBackup
    std::string autoBackupFolderName = "_backup_";  // AutoBackupFolderName
    int32_t tailMode = 0;                           // TailMode
    int32_t frameMarginX = 2;                       // FrameMarginX
    int32_t frameMarginY = 6;                       // FrameMarginY
    int32_t frameMarginUnit = 0;                    // FrameMarginUnit: 0 mm, 1 pixel
    bool skipGridWhileSnapping = false;             // SkipGrid
    bool fileLock = false;                          // FileLock
    std::string fileLockUser = "UserName";          // FileLockUser
    bool naviHighQuality = false;                   // NaviHQ
    bool zoomAtCentre = false;                      // ZoomCenter
    int32_t viewRotationStep = 30;                  // ViewRotDeg
    // The labels of the brush, pattern and palette sets "--", "A" to "E" (label.xml).
    std::string brushLabels[6];
    std::string patternLabels[6];
    std::string paletteLabels[6];
    std::string layerNames[14];  // LayerName1 to LayerName14
};

// Fills the controls. The lock options can be changed only while no document window is open.
void FillPreferences(TFormEnv& form, const TPreferenceValues& values, bool documentOpen);
// Reads the controls back. The thumbnail's long side is kept within 1 to 2048; a text that is no
// number leaves it as it was.
void ReadPreferences(const TFormEnv& form, TPreferenceValues& values);

// One use of the dialog: fill, snapshot of the shortcut table, modal dialog, then the values read
// back after OK (true) or the shortcut table restored (false).
bool RunPreferences(TFormEnv& form, TPreferenceValues& values, bool documentOpen);

}  // namespace tavu
