/*
 * Builds a new brush around a script or picture file and hands it to the brush window. Both
 * installers ask about a name clash first, then test the file, and build the brush last, so a
 * refusal or an unreadable file ends the call before AddBrush.
 */
#include "panels/brushes/brush_install.h"

#include "brush/brush_design.h"
#include "brush/brush_script.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_design_texts.h"
#include "support/file_services.h"
#include "support/path_text.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

// Asks before a file of the same name in the folder would be replaced.
bool MayReplace(TFormBrush* window, const std::string& folder, const std::string& name) {
    // Folder and name are joined as they stand, so the folder has to end with a separator.
    return !PathExists(folder + name) ||
           ShowMessageBox(window, InLanguage(kBrushReplaceQuestion) + "\n\n" + name, kMessageIconInformation,
                          kMessageButtonsOkCancel) == kMessageAnswerOk;
}

}  // namespace

void InstallBrushScript(TFormBrush* window, const std::string& path) {
    if (!window) return;
    const std::string name = GetPathFileName(path);
    if (!MayReplace(window, window->GetBrushScriptFolder(), name)) return;
    if (!BrushScriptLoads(path)) {
        ShowMessageBox(window, InLanguage(kBrushScriptBroken) + "\n\n" + name, kMessageIconWarning,
                       kMessageButtonsOk);
        return;
    }
    CBrushInfo brush;
    brush.SetTypeProgram();
    brush.programFile = path;
    // The evaluation is given only the brush, so the type and the script's path must be set before
    // it.
    EvaluateScriptParams(&brush, true);
    brush.SetMinR(0.5);
    brush.SetSize(15.0);
    brush.name = ReplacePathExtension(name, "");
    window->AddBrush(brush);
}

void InstallBrushBitmap(TFormBrush* window, const std::string& path) {
    if (!window) return;
    const std::string name = GetPathFileName(path);
    if (!MayReplace(window, window->GetBrushBitmapFolder(), name)) return;
    if (!window->LoadBrushBitmap(path)) return;
    CBrushInfo brush;
    brush.SetTypeBitmap();
    brush.bitmapFile = path;
    brush.SetMinR(0.5);
    brush.SetSize(50.0);
    brush.name = ReplacePathExtension(name, "");
    // Points at the window's own bitmap, not at a copy, so it holds only while the window lives.
    brush.tipBitmap = &window->brushBitmap;
    window->AddBrush(brush);
}

}  // namespace tavu
