/*
 * Shows the fills of the current vector object in a tool window, where they can be worked with the
 * mouse, deleted or, for gradients, edited in a modal dialog. Handlers look up the active window,
 * layer and object afresh through Current, so a new selection is picked up at the next event,
 * while a timer shows or hides the window to match. Layout, drawing and mouse input go to the
 * view, which exists from FormCreate to FormDestroy and is tested for before use. Edits made here
 * record undo first, then change the fill, then refresh through AfterEdit.
 */
#include "panels/layers/form_object_filler.h"

#include <algorithm>
#include <iterator>

#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "document_window/mdi_child.h"
#include "panels/layers/object_panel_host.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_page_control.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "support/config_file.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/manga_vector.h"
#include "widgets/form_texts.h"
#include "widgets/place_control.h"
#include "widgets/tool_window_placement.h"

namespace tavu {

using namespace platform;

// Each is set at the end of its form's constructor and cleared by the destructor, so users have to
// test for null.
TFormObjectFiller* FormObjectFiller = nullptr;
TFormFillerProperty* FormFillerProperty = nullptr;

namespace {

// FormCreate reads the keys that SaveSettings writes under this section; the names have to stay
// the same in both.
constexpr const char* kObjectFillerWindowSection = "ObjectFillerWindow";

// clang-format off
const TFormTextRow kPropertyTexts[] = {
    {"", u8"塗り設定", nullptr},
    {"TabSheetGrad", u8"グラデーション", nullptr},
    {"LabelGradType", u8"形状", nullptr},
    {"ComboBoxGradType", nullptr, u8"線形\n円形 \n円形２"},
    {"LabelGradWrap", u8"ラップ", nullptr},
    {"ComboBoxGradWrap", nullptr, u8"クランプ\n繰り返し\nミラー"},
    {"LabelGradFill", u8"塗り", nullptr},
    {"ComboBoxGradFill", nullptr, u8"前景～背景色\n前景色"},
};
// clang-format on

struct TCurrent {
    TMDIChild* child = nullptr;
    CMangaLayer* layer = nullptr;
    // Points into the layer's own list, so it holds only as long as that object stays there.
    CMangaVector* object = nullptr;
    int32_t index = -1;
};

// Looks up the editing target from scratch. A set object means that child, its document and layer
// are set too, so callers need to test only the object.
TCurrent Current() {
    TCurrent c;
    c.child = ObjectPanelActiveChild();
    c.layer = c.child && c.child->document ? c.child->document->GetActiveLayer() : nullptr;
    // With a layer that isn't a vector layer the window is kept but layer, object and index are
    // cleared, so a fill edit can't reach it.
    if (!c.layer || !c.layer->IsVector()) return TCurrent{c.child, nullptr, nullptr, -1};
    c.object = c.layer->objects.GetCurrent();
    c.index = c.layer->objects.GetCurrentIndex();
    return c;
}

// The result points into the object itself, so changes made through it are changes to the
// document. It is null when no object is current.
CFiller* CurrentFills() {
    const TCurrent c = Current();
    return c.object ? &c.object->fills : nullptr;
}

// Needs a c whose object is set. It works outward from the object's thumbnail to the layer's image
// and previews, then the view and canvas, and last tells the panels.
void AfterEdit(const TCurrent& c) {
    c.object->UpdateThumbnail();
    c.layer->UpdateVectorImage();
    c.layer->UpdatePreviews();
    c.child->view.RefreshViewCaches(true, 0, -1);
    c.child->document->InvalidateCanvas();
    c.child->document->SetModified();
    ObjectPanelApplyFlags(kEventLayerList | kEventObjectList | kEventNaviRedraw | kEventCanvasRedraw |
                          kEventFillerLayout);
}

}  // namespace

TFormObjectFiller::TFormObjectFiller() : TForm("TFormObjectFiller", TFormStyle::StayOnTop, TBorderStyle::SizeToolWin) {
    SetBorderIcons(0);
    SetCaption(Utf8ToSjis("オブジェクトの塗り設定"));
    SetClientSize(211, 344);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    ScrollBarY = new TScrollBar(this, "ScrollBarY", true);
    ScrollBarY->SetAlign(TAlign::Right);
    ScrollBarY->SetWidth(17);
    // Starts disabled with no page size; FormCreate hands the bar to the view.
    ScrollBarY->SetEnabled(false);
    ScrollBarY->SetPageSize(0);
    MainMenu = new TMainMenu(this, "MainMenu");
    FillItem = new TMenuItem(MainMenu->Items(), "FillItem", Utf8ToSjis("塗り(&F)"));
    FillDeleteItem = new TMenuItem(FillItem, "FillDeleteItem", Utf8ToSjis("削除(&D)"));
    TimerVisible = new TTimer(this, "TimerVisible");
    // The selection is polled five times a second rather than reported to this window.
    TimerVisible->SetInterval(200);
    FillItem->OnClick = [this](TObject* s) { FillItemClick(s); };
    FillDeleteItem->OnClick = [this](TObject* s) { FillDeleteItemClick(s); };
    TimerVisible->OnTimer = [this](TObject* s) { TimerVisibleTimer(s); };
    // FormCreate is only hooked up here, so the view is still null when the constructor ends.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    OnDblClick = [this](TObject* s) { FormDblClick(s); };
    OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
    OnMouseWheelDown = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { FormMouseWheelDown(s, sh, p, h); };
    OnMouseWheelUp = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { FormMouseWheelUp(s, sh, p, h); };
    ScrollBarY->OnScroll = [this](TObject* s, TScrollCode c, int& p) { ScrollBarYScroll(s, c, p); };
    FormObjectFiller = this;
}

TFormObjectFiller::~TFormObjectFiller() {
    if (FormObjectFiller == this) FormObjectFiller = nullptr;
    // The view holds a plain pointer to ScrollBarY, so it goes before the components do. After
    // FormDestroy this does nothing.
    view.reset();
    DestroyComponents();
}

void TFormObjectFiller::FormCreate(TObject*) {
    SetImeEnabled(false);
    view = std::make_unique<CMangaViewFiller>();
    view->scrollBar = ScrollBarY;
    const CConfigFile* config = ObjectPanelHost().config;
    int32_t left = 0;
    // A saved Left decides whether there is a stored placement at all; the other keys are
    // optional. With only Left = 40 stored, the window moves to 40, keeps its other values and has
    // visibleFlag set. Without Left it goes above the object window.
    if (config && config->GetNum(kObjectFillerWindowSection, "Left", left)) {
        visibleFlag = true;
        SetLeft(int(left));
        int32_t v = 0;
        if (config->GetNum(kObjectFillerWindowSection, "Top", v)) SetTop(int(v));
        if (config->GetNum(kObjectFillerWindowSection, "ClientWidth", v)) SetClientWidth(int(v));
        if (config->GetNum(kObjectFillerWindowSection, "ClientHeight", v)) SetClientHeight(int(v));
        bool visible = true;
        if (config->GetBool(kObjectFillerWindowSection, "Visible", visible)) visibleFlag = visible;
    } else {
        PlaceAboveObjectWindow();
    }
    // Turned on last, since a tick can show the window and lay out the view.
    TimerVisible->SetEnabled(true);
}

void TFormObjectFiller::FormDestroy(TObject*) {
    view.reset();
}

void TFormObjectFiller::PlaceAboveObjectWindow() {
    TForm* object = ObjectPanelObjectWindow();
    if (!object) return;
    SetClientWidth(object->ClientWidth());
    SetClientHeight(128);
    SetLeft(object->Left());
    // Height depends on the client height set above, so this comes last. With the object window at
    // 500 and a height of 160, the top lands at 340 and the two windows touch.
    SetTop(object->Top() - Height());
}

void TFormObjectFiller::SaveSettings() {
    CConfigFile* config = ObjectPanelHost().config;
    if (!config) return;
    config->SetNum(kObjectFillerWindowSection, "Left", Left());
    config->SetNum(kObjectFillerWindowSection, "Top", Top());
    config->SetNum(kObjectFillerWindowSection, "ClientWidth", ClientWidth());
    config->SetNum(kObjectFillerWindowSection, "ClientHeight", ClientHeight());
    // Stores visibleFlag rather than Visible(), which the timer switches with the selection.
    config->SetBool(kObjectFillerWindowSection, "Visible", visibleFlag);
}

void TFormObjectFiller::TimerVisibleTimer(TObject*) {
    const TCurrent c = Current();
    TForm* object = ObjectPanelObjectWindow();
    // Shown only while the current object is a shape with at least one fill and the object window
    // is itself visible.
    const bool show = c.object && c.object->prop.IsShapeKind() && c.object->fills.fills.count > 0 && object &&
                      object->Visible();
    // Acts on a change only, so the window isn't laid out again at every tick.
    if (show != Visible()) {
        SetVisible(show);
        if (show) FormResize(this);
    }
}

void TFormObjectFiller::FormResize(TObject*) {
    if (!view) return;
    // The list gets what the scroll bar and status bar leave, less one pixel in width: 211 wide
    // with a bar of 17 gives 193.
    view->Layout(this, CurrentFills(), ClientWidth() - ScrollBarY->Width() - 1, ClientHeight() - StatusBar->Height());
}

void TFormObjectFiller::DrawList() {
    if (view) view->Draw(this, CurrentFills());
}

void TFormObjectFiller::FormPaint(TObject*) {
    DrawList();
}

// The scroll code and position aren't passed on, because the view has the scroll bar itself.
void TFormObjectFiller::ScrollBarYScroll(TObject*, TScrollCode, int&) {
    DrawList();
}

void TFormObjectFiller::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (view)
        ObjectPanelApplyFlags(
            view->MouseDown(this, ObjectPanelActiveView(), CurrentFills(), x, y, button == mbLeft));
}

void TFormObjectFiller::FormMouseMove(TObject*, TShiftState, int x, int y) {
    if (view) ObjectPanelApplyFlags(view->MouseMove(this, CurrentFills(), x, y));
}

// Unlike the other mouse handlers, this one hands the view the undo stack, or null with no active
// window.
void TFormObjectFiller::FormMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (!view) return;
    TMDIChild* child = ObjectPanelActiveChild();
    ObjectPanelApplyFlags(view->MouseUp(this, ObjectPanelActiveView(), CurrentFills(),
                                        child ? &child->undo : nullptr, x, y, button == mbLeft));
}

void TFormObjectFiller::FormKeyDown(TObject*, uint16_t& key, TShiftState shift) {
    // The key goes by reference to the host's hook, if one is set, so that shortcuts can work
    // while this window has the focus.
    if (ObjectPanelHost().forwardKeyDown) ObjectPanelHost().forwardKeyDown(key, shift);
}

void TFormObjectFiller::FormKeyUp(TObject*, uint16_t& key, TShiftState shift) {
    if (ObjectPanelHost().forwardKeyUp) ObjectPanelHost().forwardKeyUp(key, shift);
}

void TFormObjectFiller::FormMouseWheelDown(TObject*, TShiftState shift, TPoint pos, bool& handled) {
    if (ObjectPanelHost().forwardWheel) ObjectPanelHost().forwardWheel(true, shift, pos, handled);
}

void TFormObjectFiller::FormMouseWheelUp(TObject*, TShiftState shift, TPoint pos, bool& handled) {
    if (ObjectPanelHost().forwardWheel) ObjectPanelHost().forwardWheel(false, shift, pos, handled);
}

// Sets the state of the delete item as its menu is opened. A locked layer isn't looked at here;
// FillDeleteItemClick checks that itself.
void TFormObjectFiller::FillItemClick(TObject*) {
    const CFiller* fills = CurrentFills();
    FillDeleteItem->SetEnabled(fills && fills->fills.count > 0);
}

void TFormObjectFiller::FillDeleteItemClick(TObject*) {
    const TCurrent c = Current();
    if (!c.object || c.object->fills.fills.count == 0 || c.layer->prop.locked) return;
    // Recorded before the deletion, while the object still has the fill that undo must bring back.
    c.child->undo.PushFiller(c.object, c.child->document->GetActiveLayerIndex(), c.index, "Vector ()");
    c.object->fills.fills.Delete(c.object->fills.fills.current);
    AfterEdit(c);
    // The list is now shorter and has to be laid out again. If the last fill went, the count is 0
    // and the next timer tick hides the window.
    FormResize(this);
}

void TFormObjectFiller::FormDblClick(TObject*) {
    if (!view) return;
    const TCurrent c = Current();
    const int32_t index = view->DoubleClick(this, CurrentFills());
    // A negative index means that the double click gave no fill to edit.
    if (index < 0 || !c.object || !FormFillerProperty) return;
    CFillerInfo* fill = c.object->fills.fills.Get(index);
    if (!fill) return;
    TFormFillerProperty* dialog = FormFillerProperty;
    const bool gradient = fill->kind == CFillerInfo::kGradient;
    if (gradient) {
        // The stored numbers are the item positions in kPropertyTexts, so shape 2 selects the
        // third entry. Reordering those lists would change what existing fills mean.
        dialog->ComboBoxGradType->SetItemIndex(fill->gradient.shape);
        dialog->ComboBoxGradFill->SetItemIndex(fill->gradient.fill);
        dialog->ComboBoxGradWrap->SetItemIndex(fill->gradient.wrap);
        dialog->PageControl->SetActivePageIndex(0);
    }
    dialog->colorA = fill->gradient.colorA;
    dialog->colorB = fill->gradient.colorB;
    // The preview is drawn from a kept image, so it is rendered again once the lists and both
    // colours are set.
    dialog->UpdatePreview();
    if (dialog->ShowModal() != mrOk) return;
    // On a locked layer the dialog can still be opened, but its choices aren't written to the
    // fill.
    if (gradient && !c.layer->prop.locked) {
        c.child->undo.PushFiller(c.object, c.child->document->GetActiveLayerIndex(), c.index, "Vector ()");
        // Fetched again by index instead of trusting the pointer taken before the dialog and the
        // undo record.
        fill = c.object->fills.fills.Get(index);
        // With nothing selected the index is -1, which would turn into 255 in a uint8_t; max makes
        // it 0.
        fill->gradient.shape = uint8_t(std::max(0, dialog->ComboBoxGradType->ItemIndex()));
        fill->gradient.fill = uint8_t(std::max(0, dialog->ComboBoxGradFill->ItemIndex()));
        fill->gradient.wrap = uint8_t(std::max(0, dialog->ComboBoxGradWrap->ItemIndex()));
    }
    AfterEdit(c);
}

TFormFillerProperty::TFormFillerProperty() : TForm("TFormFillerProperty", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(222, 169);
    PageControl = Place(new TPageControl(this, "PageControl"), 4, 4, 214, 116);
    TabSheetGrad = new TTabSheet(PageControl, "TabSheetGrad");
    LabelGradType = Place(new TLabel(TabSheetGrad, "LabelGradType"), 8, 10, 40, 13);
    ComboBoxGradType =
        Place(new TComboBox(TabSheetGrad, "ComboBoxGradType", TComboBoxStyle::DropDownList), 52, 6, 100, 21);
    LabelGradWrap = Place(new TLabel(TabSheetGrad, "LabelGradWrap"), 8, 38, 40, 13);
    ComboBoxGradWrap =
        Place(new TComboBox(TabSheetGrad, "ComboBoxGradWrap", TComboBoxStyle::DropDownList), 52, 34, 100, 21);
    LabelGradFill = Place(new TLabel(TabSheetGrad, "LabelGradFill"), 8, 66, 40, 13);
    ComboBoxGradFill =
        Place(new TComboBox(TabSheetGrad, "ComboBoxGradFill", TComboBoxStyle::DropDownList), 52, 62, 100, 21);
    PaintBoxGrad = Place(new TPaintBox(TabSheetGrad, "PaintBoxGrad"), 160, 8, 45, 45);
    BitBtn1 = Place(new TBitBtn(this, "BitBtn1", TBitBtnKind::OK), 60, 124, 75, 25);
    BitBtn2 = Place(new TBitBtn(this, "BitBtn2", TBitBtnKind::Cancel), 140, 124, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    // Fills the combo boxes with their items, so it has to come before item 0 is selected below.
    ApplyFormTexts(this, kPropertyTexts, int(std::size(kPropertyTexts)));
    for (TComboBox* box : {ComboBoxGradType, ComboBoxGradWrap, ComboBoxGradFill}) {
        box->SetItemIndex(0);
        // Rendering alone changes only the kept image; painting straight after shows the new
        // choice at once.
        box->OnSelect = [this](TObject*) {
            UpdatePreview();
            PaintPreview();
        };
    }
    OnPaint = [this](TObject* s) { FormPaint(s); };
    // Called directly, and only after the combo boxes exist, because it renders a preview from
    // their selection.
    FormCreate(this);
    FormFillerProperty = this;
}

TFormFillerProperty::~TFormFillerProperty() {
    if (FormFillerProperty == this) FormFillerProperty = nullptr;
    DestroyComponents();
}

void TFormFillerProperty::FormCreate(TObject*) {
    // The image takes the paint box's size, 45 by 45, so it can be drawn at 0, 0 without scaling.
    preview.Resize(PaintBoxGrad->Width(), PaintBoxGrad->Height());
    // Starting colours only; FormDblClick replaces both with the fill's own before the dialog is
    // shown.
    colorA = 0xFF000000;
    colorB = 0xFFFFFFFF;
    UpdatePreview();
}

// Builds a temporary gradient from the lists and the two colours, so the preview follows the
// choices while the fill itself stays unchanged until OK.
void TFormFillerProperty::UpdatePreview() {
    TFillerGradient g;
    g.shape = uint8_t(std::max(0, ComboBoxGradType->ItemIndex()));
    g.wrap = uint8_t(std::max(0, ComboBoxGradWrap->ItemIndex()));
    g.fill = uint8_t(std::max(0, ComboBoxGradFill->ItemIndex()));
    g.colorA = colorA;
    g.colorB = colorB;
    RenderGradientPreview(&preview, g);
}

void TFormFillerProperty::PaintPreview() {
    preview.DrawToWindowAt(PaintBoxGrad, 0, 0);
}

void TFormFillerProperty::FormPaint(TObject*) {
    PaintPreview();
}

}  // namespace tavu
