// The object window's halftone quick menu: the line count of the program's binarisation when it
// draws 1-bit layers with halftone dots.
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filters/dither.h"
#include "panels/layers/form_object.h"
#include "panels/layers/object_panel_host.h"
#include "platform/forms_menus.h"
#include "platform/services_screen.h"
#include "support/manga_system.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// The index ties a count to its menu item: both item arrays below run in this order, so index 2 is
// 60 and L60Item. Reordering one alone would check or apply the wrong count.
constexpr int32_t kLineCounts[8] = {80, 70, 60, 50, 40, 30, 20, 10};

}  // namespace

void TFormObject::CreateHalftoneMenu() {
    PopupMenu = new TPopupMenu(this, "PopupMenu");
    TMenuItem** items[8] = {&L80Item, &L70Item, &L60Item, &L50Item, &L40Item, &L30Item, &L20Item, &L10Item};
    for (int32_t i = 0; i < 8; ++i) {
        const std::string lines = std::to_string(kLineCounts[i]);
        *items[i] = new TMenuItem(PopupMenu->Items(), "L" + lines + "Item", lines + "L");
        // A local copy gives each handler its own value: a click on L60Item calls
        // SetHalftoneLines(60).
        const int32_t count = kLineCounts[i];
        (*items[i])->OnClick = [this, count](TObject*) { SetHalftoneLines(count); };
    }
}

void TFormObject::PopupHalftoneMenu(TMouseButton button, TShiftState shift) {
    // A right click opens the menu, and so does another button with Ctrl held.
    if (button != mbRight && !(shift & ssCtrl)) return;
    TMDIChild* child = ObjectPanelActiveChild();
    CMangaSystem* settings = ObjectPanelHost().system;
    const CMangaLayer* layer = child && child->document ? child->document->GetActiveLayer() : nullptr;
    if (!layer || layer->kind != CMangaLayer::kKind1 || !settings) return;
    if (settings->ditherStyle != CDither::kHalftone) return;
    TMenuItem* items[8] = {L80Item, L70Item, L60Item, L50Item, L40Item, L30Item, L20Item, L10Item};
    // A stored count outside the table, such as 65, leaves every item unchecked.
    for (int32_t i = 0; i < 8; ++i) items[i]->SetChecked(kLineCounts[i] == settings->ditherLines);
    const TPoint p = GetCursorPos();
    PopupMenu->Popup(p.x, p.y);
}

void TFormObject::SetHalftoneLines(int lines) {
    CMangaSystem* settings = ObjectPanelHost().system;
    if (!settings) return;
    {
        CWaitCursorScope wait;
        TMDIChild* child = ObjectPanelActiveChild();
        // Starting from the stored settings lets whatever else they hold go back through
        // StoreDither beside the new line count.
        CDither dither = DitherFromSettings(*settings);
        // Without an open document the screen is set for 600 dpi.
        dither.SetScreen(lines, child && child->document ? child->document->GetDpi() : 600);
        dither.SetStyle(CDither::kHalftone);
        StoreDither(settings, dither);
    }
    UpdateView();
}

}  // namespace tavu
