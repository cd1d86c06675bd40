// The document window's popups: snap modes for the brushes, snap overlays for the shape and
// selection tools, comic panel division, and the small undo popup. A right click released exactly
// where it was pressed, or a middle click shorter than 300 ms that moved less than 10 pixels,
// opens the popup of the current tool group when no key is held.
#include <cstdlib>

#include "commands/panel_division_dialog.h"
#include "document/event_flags.h"
#include "document/tool_state.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "image/runtime_info.h"
#include "image/time_ms.h"
#include "platform/forms_menus.h"
#include "shortcuts/shortcut_key_names.h"
#include "support/key_down.h"
#include "support/message_catalogue.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/manga_align.h"

namespace tavu {

using namespace platform;

namespace {

// The popups are built from one table and later addressed by item name, so the table, the name
// lists and the handlers must agree. PopupOnRelease decides whether a click counts, refreshes
// ticks, enabled states and shortcut captions from the shared snap settings, and then opens the
// menu for the current tool group. Item handlers change those settings through the host and mostly
// redraw; those that need a position take it from the stored press point, not from where the menu
// item was chosen.
struct TPopupRow {
    int menu;  // 0 PopupMenu, 1 brush, 2 shape, 3 division
    const char* name;
    const char* caption;
};

// Rows of one menu appear in the order listed here, and a caption of "-" makes a separator. Names
// must be unique over all four menus, because PopupItem returns the first match; hence the
// suffixes 2 and 3 on the repeated division items.
const TPopupRow kPopupRows[] = {
    {0, "PopUndoItem", "取り消し(&Z)"},
    {0, "PopRedoItem", "やり直し(&Y)"},
    {0, "N1", "-"},
    {0, "PopScriptItem", "この位置でスクリプトを実行(&S)..."},
    {1, "ItemSnapNone", "スナップしない(&1)"},
    {1, "ItemSnapPara", "平行にスナップ(&2)"},
    {1, "ItemSnapXY", "縦横方向にスナップ(&3)"},
    {1, "ItemSnap3D", "3Dパースにスナップ(&4)"},
    {1, "ItemSnapRad", "放射状にスナップ(&5)"},
    {1, "ItemSnapCircle", "同心円にスナップ(&6)"},
    {1, "ItemSnapCurve", "曲線にスナップ(&7)"},
    {1, "N2", "-"},
    {1, "ItemSnapCenter", "スナップの中心をここに設定(&C)"},
    {1, "ItemSnapWay", "スナップの方向を指定(&W)"},
    {1, "N3", "-"},
    {1, "ItemCurveSnapCenter", "曲線スナップの回転中心をここに設定(&R)"},
    {1, "ItemCurveSnapCenterEnd", "曲線スナップの回転中心を解除(&X)"},
    {1, "ItemCurveSnapFixed", "曲線スナップの全長を固定(&F)"},
    {1, "N5", "-"},
    {1, "RowDivItem2", "コマを横に分割(&R)"},
    {1, "ColumnDivItem2", "コマを縦に分割(&C)"},
    {1, "KomaDivItem2", "コマを分割(&D)..."},
    {2, "ItemShapeNone", "スナップしない(&1)"},
    {2, "ItemShapeGrid", "グリッドでスナップ(&2)"},
    {2, "ItemShapeRuler", "ルーラーでスナップ/cm(&3)"},
    {2, "ItemShapeRuler2", "ルーラーでスナップ/mm(&4)"},
    {2, "N4", "-"},
    {2, "RowDivItem", "コマを横に分割(&R)"},
    {2, "ColumnDivItem", "コマを縦に分割(&C)"},
    {2, "KomaDivItem", "コマを分割(&D)..."},
    {3, "RowDivItem3", "コマを横に分割(&R)"},
    {3, "ColumnDivItem3", "コマを縦に分割(&C)"},
    {3, "KomaDivItem3", "コマを分割(&D)..."},
};

// The index is the snap mode number: entry 4, ItemSnapRad, is ticked when snapMode is 4, and its
// click handler sets 4.
const char* const kSnapItems[7] = {"ItemSnapNone", "ItemSnapPara",   "ItemSnapXY",   "ItemSnap3D",
                                   "ItemSnapRad",  "ItemSnapCircle", "ItemSnapCurve"};
// Indexed by shape mode in the same way, 0 to 3.
const char* const kShapeItems[4] = {"ItemShapeNone", "ItemShapeGrid", "ItemShapeRuler", "ItemShapeRuler2"};
// Kept in triples of row, column and grid, one triple per menu; the code takes the action from the
// index modulo 3.
const char* const kDivItems[9] = {"RowDivItem",  "ColumnDivItem",  "KomaDivItem",  "RowDivItem2", "ColumnDivItem2",
                                  "KomaDivItem2", "RowDivItem3",   "ColumnDivItem3", "KomaDivItem3"};

}  // namespace

// Needs the window's four popup menus to exist already. All items are created before any is looked
// up, since PopupItem gives null for an unknown name and its result is used here without a test.
void BuildDocumentWindowPopups(TMDIChild* w) {
    TPopupMenu* menus[4] = {w->PopupMenu, w->PopupMenuBrush, w->PopupMenuShape, w->PopupMenuDiv};
    for (const TPopupRow& row : kPopupRows) new TMenuItem(menus[row.menu]->Items(), row.name, Utf8ToSjis(row.caption));
    w->PopupItem("ItemSnapNone")->SetChecked(true);
    w->PopupItem("ItemShapeNone")->SetChecked(true);
    // The handler pointer and the window are captured by value, so the closure stays valid after
    // this function returns. It does hold the bare window pointer and must not run once the window
    // is gone.
    auto bind = [w](const char* name, void (TMDIChild::*handler)(TObject*)) {
        w->PopupItem(name)->OnClick = [w, handler](TObject* sender) { (w->*handler)(sender); };
    };
    bind("PopUndoItem", &TMDIChild::PopUndoItemClick);
    bind("PopRedoItem", &TMDIChild::PopRedoItemClick);
    bind("ItemSnapNone", &TMDIChild::ItemSnapNoneClick);
    bind("ItemSnapPara", &TMDIChild::ItemSnapParaClick);
    bind("ItemSnapXY", &TMDIChild::ItemSnapXYClick);
    bind("ItemSnap3D", &TMDIChild::ItemSnap3DClick);
    bind("ItemSnapRad", &TMDIChild::ItemSnapRadClick);
    bind("ItemSnapCircle", &TMDIChild::ItemSnapCircleClick);
    bind("ItemSnapCurve", &TMDIChild::ItemSnapCurveClick);
    bind("ItemSnapCenter", &TMDIChild::ItemSnapCenterClick);
    bind("ItemCurveSnapCenter", &TMDIChild::ItemCurveSnapCenterClick);
    bind("ItemCurveSnapCenterEnd", &TMDIChild::ItemCurveSnapCenterEndClick);
    bind("ItemSnapWay", &TMDIChild::ItemSnapWayClick);
    bind("ItemCurveSnapFixed", &TMDIChild::ItemCurveSnapFixedClick);
    bind("ItemShapeNone", &TMDIChild::ItemShapeNoneClick);
    bind("ItemShapeGrid", &TMDIChild::ItemShapeGridClick);
    bind("ItemShapeRuler", &TMDIChild::ItemShapeRulerClick);
    bind("ItemShapeRuler2", &TMDIChild::ItemShapeRuler2Click);
    // Panel division at the point where the popup was asked for: by a row, by a column, or by the
    // grid of the division dialog.
    for (int i = 0; i < 9; ++i) {
        // For example, index 5 is KomaDivItem2, and 5 % 3 = 2 selects the grid dialog.
        const int kind = i % 3;
        w->PopupItem(kDivItems[i])->OnClick = [w, kind](TObject*) {
            double x = 0, y = 0;
            w->PressPointOnCanvas(&x, &y);
            // The last argument below is true for a row division and false for a column division.
            if (kind == 2) CmdDivideFrameGrid(int32_t(x), int32_t(y));
            else CmdDivideFrameAtPoint(int32_t(x), int32_t(y), kind == 0);
        };
    }
    // Only captions that PopupOnRelease leaves alone are replaced here. The snap modes, the shape
    // modes and ItemSnapWay get theirs from the message catalogue each time their popup opens.
    if (GetRuntimeInfo().language == 1) {
        w->PopupItem("ItemSnapCenter")->SetCaption("Set Snap Center");
        w->PopupItem("ItemCurveSnapCenter")->SetCaption("Set CurveSnap Rotate's Center");
        w->PopupItem("ItemCurveSnapCenterEnd")->SetCaption("End CurveSnap Rotate's Center");
        w->PopupItem("ItemCurveSnapFixed")->SetCaption("Set CurveSnap Fixed Long");
        for (int i = 0; i < 9; ++i) {
            w->PopupItem(kDivItems[i])->SetCaption(i % 3 == 0 ? "Divide &Row" : i % 3 == 1 ? "Divide &Column" : "&Divide...");
        }
    }
}

// Undo goes through the host's callback rather than straight to this window's history; when no
// callback is set the click does nothing.
void TMDIChild::PopUndoItemClick(TObject*) {
    if (DocumentWindowHost().undo) DocumentWindowHost().undo();
}

void TMDIChild::PopRedoItemClick(TObject*) {
    if (DocumentWindowHost().redo) DocumentWindowHost().redo();
}

// The mode is stored first, so that both the redraw and the snap window see the new value. The
// popup's ticks are not touched; they are renewed at the next opening.
void TMDIChild::SetSnapMode(int8_t mode) {
    if (CMangaAlign* align = DocumentWindowHost().align) align->SetSnapMode(mode);
    RedrawCanvas();
    // The snap window names the mode now in force and presses its button.
    ApplyFlags(kEventSnapPanel);
}

// Shape mode is a separate setting from snap mode, so changing the overlay leaves the brush's
// snapping as it was.
void TMDIChild::SetShapeMode(int8_t mode) {
    if (CMangaAlign* align = DocumentWindowHost().align) align->SetShapeMode(mode);
    RedrawCanvas();
    ApplyFlags(kEventSnapPanel);
}

void TMDIChild::ItemSnapNoneClick(TObject*) { SetSnapMode(0); }
void TMDIChild::ItemSnapParaClick(TObject*) { SetSnapMode(1); }
void TMDIChild::ItemSnapXYClick(TObject*) { SetSnapMode(2); }
void TMDIChild::ItemSnap3DClick(TObject*) { SetSnapMode(3); }
void TMDIChild::ItemSnapRadClick(TObject*) { SetSnapMode(4); }
void TMDIChild::ItemSnapCircleClick(TObject*) { SetSnapMode(5); }
void TMDIChild::ItemSnapCurveClick(TObject*) { SetSnapMode(6); }
void TMDIChild::ItemShapeNoneClick(TObject*) { SetShapeMode(0); }
void TMDIChild::ItemShapeGridClick(TObject*) { SetShapeMode(1); }
void TMDIChild::ItemShapeRulerClick(TObject*) { SetShapeMode(2); }
void TMDIChild::ItemShapeRuler2Click(TObject*) { SetShapeMode(3); }

// Moves the centre that the radial and concentric modes offer in the popup. The coordinates lose
// their fraction: 120.8 becomes 120.
void TMDIChild::ItemSnapCenterClick(TObject*) {
    double x = 0, y = 0;
    PressPointOnCanvas(&x, &y);
    if (CMangaAlign* align = DocumentWindowHost().align) {
        align->centerX = int32_t(x);
        align->centerY = int32_t(y);
    }
    RedrawCanvas();
}

// Unlike the snap centre, the curve's rotation centre keeps its fractional canvas position. The
// flag marks the stored point as in force.
void TMDIChild::ItemCurveSnapCenterClick(TObject*) {
    double x = 0, y = 0;
    PressPointOnCanvas(&x, &y);
    if (CMangaAlign* align = DocumentWindowHost().align) {
        align->hasFixedCenter = true;
        align->fixedCenter = CVector2<double>(x, y);
    }
    RedrawCanvas();
}

// Only the flag is cleared; the stored point remains but no longer counts as set.
void TMDIChild::ItemCurveSnapCenterEndClick(TObject*) {
    if (CMangaAlign* align = DocumentWindowHost().align) align->hasFixedCenter = false;
    RedrawCanvas();
}

void TMDIChild::ItemSnapWayClick(TObject*) {
    double x = 0, y = 0;
    PressPointOnCanvas(&x, &y);
    BeginSnapWay(int32_t(x), int32_t(y));
}

// Switches to parallel mode, whatever the mode was, and marks the definition as active with this
// point as its pivot. Pointer moves then set the angle until a click ends it. Without snap
// settings it returns before any redraw.
void TMDIChild::BeginSnapWay(int32_t x, int32_t y) {
    CMangaAlign* align = DocumentWindowHost().align;
    if (!align) return;
    align->SetSnapMode(1);
    align->snapX = x;
    align->snapY = y;
    align->active = true;
    ApplyFlags(kEventSnapPanel);
    RedrawCanvas();
}

// Toggles between 0 and 1. The tick follows when the popup is next opened.
void TMDIChild::ItemCurveSnapFixedClick(TObject*) {
    if (CMangaAlign* align = DocumentWindowHost().align) align->fixedLength = align->fixedLength ? 0 : 1;
}

// Searches the top level of each menu in turn and returns null when no item has the name.
TMenuItem* TMDIChild::PopupItem(const std::string& name) const {
    for (TPopupMenu* menu : {PopupMenu, PopupMenuBrush, PopupMenuShape, PopupMenuDiv}) {
        TMenuItem* items = menu->Items();
        for (int i = 0; i < items->Count(); ++i) {
            if (items->Items(i)->Name() == name) return items->Items(i);
        }
    }
    return nullptr;
}

// Converts at the moment of the call, so the result follows the view's present zoom, offset and
// rotation.
void TMDIChild::PressPointOnCanvas(double* x, double* y) {
    view.WindowToCanvas(pressX, pressY, x, y);
}

// Relies on buttonState, pressX, pressY and middlePressTime still describing the press that is
// being released, so it has to run before they are reset.
void TMDIChild::PopupOnRelease(int32_t x, int32_t y) {
    bool qualifies = false;
    if (buttonState == 1) qualifies = x == pressX && y == pressY;
    else if (buttonState == 2) {
        // The limits are exclusive for time and inclusive for distance, each axis on its own: 299
        // ms and 9 pixels still open the popup, 300 ms or 10 pixels do not.
        qualifies = GetTimeMs() - middlePressTime < 300 && std::abs(pressX - x) <= 9 && std::abs(pressY - y) <= 9;
    }
    if (!qualifies || !NoShortcutKeyDown()) return;
    // The division items act on the rectangular panel under the point.
    double cx = 0, cy = 0;
    PressPointOnCanvas(&cx, &cy);
    int32_t frame = -1;
    const bool onFrame = event.FindFrameRectAt(int32_t(cx), int32_t(cy), &frame);
    // Done for all three menus at once, before the tool group is looked at, so whichever opens has
    // the right state.
    for (const char* name : kDivItems) PopupItem(name)->SetEnabled(onFrame);
    const TToolState& tool = GetCurrentTool();
    // Popup takes screen coordinates, while the mouse position arrives relative to the client
    // area.
    const TPoint screen = ClientToScreen(TPoint{x, y});
    CMangaAlign* align = DocumentWindowHost().align;
    // Without snap settings both modes count as 0, so the items for no snapping are ticked.
    const int8_t snap = align ? align->snapMode : 0;
    const int8_t shape = align ? align->shapeMode : 0;
    if (tool.group == TToolState::kBrush) {
        // Command numbers in the order of the snap modes; KeyIndexName turns each into the
        // shortcut text added to the caption. The shape popup uses the first four of the same
        // numbers.
        const int8_t commands[7] = {44, 45, 46, 47, 48, 49, 50};
        for (int i = 0; i < 7; ++i) {
            TMenuItem* item = PopupItem(kSnapItems[i]);
            // Message numbers run parallel to the modes, 222 for mode 0 up to 228 for mode 6.
            item->SetCaption(GetMessageText(uint8_t(222 + i)) + KeyIndexName(commands[i]));
            item->SetChecked(snap == i);
        }
        PopupItem("ItemSnapWay")->SetCaption(GetMessageText(229) + KeyIndexName(32));
        // Each setting is offered only in the modes it belongs to: the centre for radial and
        // concentric, the direction for parallel, the length and rotation centre for curves.
        PopupItem("ItemSnapCenter")->SetEnabled(snap == 4 || snap == 5);
        PopupItem("ItemSnapWay")->SetEnabled(snap == 1);
        PopupItem("ItemCurveSnapFixed")->SetEnabled(snap == 6);
        PopupItem("ItemCurveSnapFixed")->SetChecked(align && align->fixedLength);
        PopupItem("ItemCurveSnapCenter")->SetEnabled(snap == 6);
        PopupItem("ItemCurveSnapCenterEnd")->SetEnabled(snap == 6 && align && align->hasFixedCenter);
        // While a curve guide is being defined the right button belongs to its definition.
        if (snap == 6 && align && align->active) return;
        PopupMenuBrush->Popup(screen.x, screen.y);
    } else if (tool.group == TToolState::kFill || tool.group == TToolState::kSelect) {
        // These tools get no popup at all, not even the division one.
        if (tool.IsSelectPolygon() || tool.IsFillPolygon() || tool.IsFillLine() || tool.IsFillFrame()) return;
        const int8_t commands[4] = {44, 45, 46, 47};
        for (int i = 0; i < 4; ++i) {
            TMenuItem* item = PopupItem(kShapeItems[i]);
            item->SetCaption(GetMessageText(uint8_t(230 + i)) + KeyIndexName(commands[i]));
            item->SetChecked(shape == i);
        }
        PopupMenuShape->Popup(screen.x, screen.y);
    } else if (tool.group != TToolState::kView) {
        // Every remaining group except the view tools gets the division items alone.
        PopupMenuDiv->Popup(screen.x, screen.y);
    }
}

}  // namespace tavu
