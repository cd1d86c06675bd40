/*
 * Builds a small tool window that starts hidden, with a status bar along the bottom and a
 * one-entry menu.
 */
#include "panels/brushes/form_material.h"

#include "panels/brushes/panel_text.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"

namespace tavu {

using namespace platform;

// Each menu item is created under its parent, so MainMenu must exist before MaterialItem, and
// MaterialItem before MaterialAddItem.
TFormMaterial::TFormMaterial() : TForm("TFormMaterial", TFormStyle::StayOnTop, TBorderStyle::SizeToolWin) {
    SetCaption(Sjis(u8"マテリアル"));
    SetClientSize(289, 230);
    SetVisible(false);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    MainMenu = new TMainMenu(this, "MainMenu");
    MaterialItem = new TMenuItem(MainMenu->Items(), "MaterialItem", Sjis(u8"マテリアル(&M)"));
    MaterialAddItem = new TMenuItem(MaterialItem, "MaterialAddItem", Sjis(u8"追加(&A)..."));
    // Adding a material has no command: the item stays disabled rather than do nothing.
    MaterialAddItem->SetEnabled(false);
}

// Nothing is deleted singly; the components go together here.
TFormMaterial::~TFormMaterial() { DestroyComponents(); }

}  // namespace tavu
