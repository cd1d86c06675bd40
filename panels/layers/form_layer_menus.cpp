// The layer window's Layer, Edit and Convert menus, its popups and the commands behind them.
#include <algorithm>
#include <cmath>
#include <utility>

#include "commands/canvas_dialogs.h"
#include "commands/layer_commands.h"
#include "commands/rotation_commands.h"
#include "commands/select_menu_commands.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "document_window/mdi_child.h"
#include "image/progress.h"
#include "image/progress_display.h"
#include "panels/layers/form_custom_layer.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_layer_texts.h"
#include "panels/layers/layer_panel_host.h"
#include "panels/layers/layer_text.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/services_screen.h"
#include "support/message_catalogue.h"
#include "support/number_text.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// One menu entry: the component name by which Item finds it later, and a UTF-8 caption. A caption
// that starts with '-' makes a separator.
struct TItemRow {
    const char* name;
    const char8_t* caption;
};

// The six conversions of the Convert menu and the texts of their questions.
const TLanguageText* const kConvertQuestions[] = {&kConvert1bppQuestion,  &kConvert8bppQuestion,
                                                  &kConvert32bppQuestion, &kConvertHalftoneQuestion,
                                                  &kConvertAlphaQuestion, &kConvertBrightQuestion};
// Both tables are indexed by the number that is cast to TLayerConversion, so their order must
// follow that enum. Index 1, for example, is the conversion to 8bpp in the question, in the menu
// item and in the extra colour question of Convert.
const char* const kConvertItems[] = {"Convert1bppItem",    "Convert8bppItem",  "Convert32bppItem",
                                     "ConvertHalftoneItem", "ConvertAlphaItem", "ConvertBrightItem"};

}  // namespace

// Gives null when no component has the name or when the component is not a menu item. The menu
// state handlers below use the result without a test, so each name they list must be one that
// BuildMenus creates.
TMenuItem* TFormLayer::Item(const std::string& name) const {
    return dynamic_cast<TMenuItem*>(FindComponent(name));
}

// A name that is not found is passed over silently. The sender is dropped, so this suits handlers
// that do not need it.
void TFormLayer::Bind(const std::string& name, std::function<void()> handler) {
    if (TMenuItem* item = Item(name)) item->OnClick = [handler](TObject*) { handler(); };
}

// Creates all items first and attaches handlers afterwards, because the handlers are attached by
// looking the items up by name. It has to run before any of the menu state handlers.
void TFormLayer::BuildMenus() {
    MainMenu = new TMainMenu(this, "MainMenu");
    LayerItem = new TMenuItem(MainMenu->Items(), "LayerItem", JpText(u8"レイヤー(&L)"));
    // Appends one entry to the parent, so the order of the calls below is the order in the menu.
    // Separators get the bare "-" and skip the text conversion.
    auto add = [](TMenuItem* parent, const TItemRow& row) {
        return new TMenuItem(parent, row.name, row.caption[0] == u8'-' ? "-" : JpText(row.caption));
    };
    for (const TItemRow& s : {TItemRow{"LayerAdd1Item", u8"追加・1bpp / モノクロ(&M)"},
                               TItemRow{"LayerAdd8Item", u8"追加・8bpp / グレー(&G)"},
                               TItemRow{"LayerAdd32Item", u8"追加・32bpp / カラー(&T)"},
                               TItemRow{"LayerAddVectorItem", u8"追加・ベクター(&V)"}, TItemRow{"N1", u8"-"}})
        add(LayerItem, s);
    TMenuItem* custom = add(LayerItem, {"LayerAddCustomItem", u8"追加・カスタム(&A)"});
    // The captions are placeholders. LayerItemClick replaces them with the preset names and
    // disables the slots that hold no preset.
    for (int32_t i = 0; i < kCustomLayerCount; ++i)
        layerAddCustomItems[i] = new TMenuItem(custom, "LayerAddCustom" + IntToString(i) + "Item", "Undefined" + IntToString(i));
    add(custom, {"N2", u8"-"});
    add(custom, {"LayerAddCustomCurrentItem", u8"アクティブレイヤーの設定を保存(&A)..."});
    for (const TItemRow& s :
         {TItemRow{"N3", u8"-"}, TItemRow{"LayerCopyItem", u8"複製(&C)"}, TItemRow{"LayerRasterItem", u8"ラスタライズ(&R)..."},
          TItemRow{"N4", u8"-"}, TItemRow{"LayerClippingItem", u8"下のレイヤーでクリッピング(&L)"},
          TItemRow{"LayerMaskItem", u8"下のレイヤーのマスクにする(&K)"},
          TItemRow{"LayerMaskInverseItem", u8"下のレイヤーの逆マスクにする(&I)"}, TItemRow{"N5", u8"-"},
          TItemRow{"LayerPropertyItem", u8"プロパティ(&P)..."}, TItemRow{"N6", u8"-"},
          TItemRow{"LayerDeleteItem", u8"削除(&D)"}})
        add(LayerItem, s);

    EditItem = new TMenuItem(MainMenu->Items(), "EditItem", JpText(u8"編集(&E)"));
    add(EditItem, {"EditCombineItem", u8"下のレイヤに統合(&C)"});
    add(EditItem, {"EditZoomItem", u8"拡大縮小(&Z)..."});
    // The rotations form a submenu, so the rows that follow are added to this item instead of to
    // the Edit menu.
    TMenuItem* rotate = add(EditItem, {"EditRotateItem", u8"レイヤーの回転(&R)"});
    for (const TItemRow& s : {TItemRow{"EditRotateMirrorItem", u8"左右反転(&M)"}, TItemRow{"EditRotateUpsideItem", u8"上下反転(&U)"},
                               TItemRow{"N7", u8"-"}, TItemRow{"EditRotateRightItem", u8"右に90度回転(&R)"},
                               TItemRow{"EditRotateLeftItem", u8"左に90度回転(&L)"}, TItemRow{"EditRotate180Item", u8"180度回転(&1)"},
                               TItemRow{"EditRotateRadItem", u8"回転角の指定(&N)..."}})
        add(rotate, s);
    for (const TItemRow& s : {TItemRow{"N8", u8"-"}, TItemRow{"EditExtendItem", u8"領域の拡張(&E)..."},
                               TItemRow{"EditShrinkItem", u8"領域の収縮(&S)..."}, TItemRow{"EditHomogenItem", u8"領域の均一化(&H)..."},
                               TItemRow{"N9", u8"-"}, TItemRow{"EditFore2LayerItem", u8"前景色をレイヤーカラーに(&L)"},
                               TItemRow{"EditLayer2ForeItem", u8"レイヤーカラーを前景色に(&F)"}})
        add(EditItem, s);

    ConvertItem = new TMenuItem(MainMenu->Items(), "ConvertItem", JpText(u8"変換(&C)"));
    for (const TItemRow& s : {TItemRow{"Convert1bppItem", u8"&1bppレイヤーに変換..."},
                               TItemRow{"Convert8bppItem", u8"&8bppレイヤーに変換..."},
                               TItemRow{"Convert32bppItem", u8"&32bppレイヤーに変換..."}, TItemRow{"N10", u8"-"},
                               TItemRow{"ConvertHalftoneItem", u8"ハーフトーンを定着させる(&H)..."},
                               TItemRow{"ConvertAlphaItem", u8"透過部分の不透明化(&O)..."},
                               TItemRow{"ConvertBrightItem", u8"主線に変換(&L)..."}})
        add(ConvertItem, s);

    PopupMenu = new TPopupMenu(this, "PopupMenu");
    PopupFore2Layer = add(PopupMenu->Items(), {"PopupFore2Layer", u8"前景色をレイヤーカラーに(&L)"});
    PopupLayer2Fore = add(PopupMenu->Items(), {"PopupLayer2Fore", u8"レイヤーカラーを前景色に(&F)"});
    PopupMenuCustom = new TPopupMenu(this, "PopupMenuCustom");
    // A second set of preset items for the popup of the custom layer button;
    // SpeedButtonAddCustomClick fills in their captions before it shows them.
    for (int32_t i = 0; i < kCustomLayerCount; ++i)
        customItems[i] = new TMenuItem(PopupMenuCustom->Items(), "Custom" + IntToString(i) + "Item", "Undefined" + IntToString(i));

    // The handlers of these three top items run no command; they set which entries beneath them
    // are enabled and ticked.
    LayerItem->OnClick = [this](TObject* s) { LayerItemClick(s); };
    EditItem->OnClick = [this](TObject* s) { EditItemClick(s); };
    ConvertItem->OnClick = [this](TObject* s) { ConvertItemClick(s); };
    // The index is captured by value, so each item keeps its own slot. Items with the same index
    // in the two menus add a layer from the same preset.
    for (int32_t i = 0; i < kCustomLayerCount; ++i) {
        layerAddCustomItems[i]->OnClick = [this, i](TObject*) { AddCustomLayer(i); };
        customItems[i]->OnClick = [this, i](TObject*) { AddCustomLayer(i); };
    }
    Bind("LayerAddCustomCurrentItem", [this] { LayerAddCustomCurrentItemClick(this); });
    using Handler = void (TFormLayer::*)(TObject*);
    // Maps item names to member functions. An entry whose name matches no item is skipped without
    // a message, so a renamed item must be renamed here too.
    const std::pair<const char*, Handler> handlers[] = {
        {"LayerAdd1Item", &TFormLayer::LayerAdd1ItemClick},
        {"LayerAdd8Item", &TFormLayer::LayerAdd8ItemClick},
        {"LayerAdd32Item", &TFormLayer::LayerAdd32ItemClick},
        {"LayerAddVectorItem", &TFormLayer::LayerAddVectorItemClick},
        {"LayerCopyItem", &TFormLayer::LayerCopyItemClick},
        {"LayerRasterItem", &TFormLayer::LayerRasterItemClick},
        {"LayerClippingItem", &TFormLayer::LayerClippingItemClick},
        {"LayerMaskItem", &TFormLayer::LayerMaskItemClick},
        {"LayerMaskInverseItem", &TFormLayer::LayerMaskInverseItemClick},
        {"LayerPropertyItem", &TFormLayer::LayerPropertyItemClick},
        {"LayerDeleteItem", &TFormLayer::LayerDeleteItemClick},
        {"EditCombineItem", &TFormLayer::EditCombineItemClick},
        {"EditZoomItem", &TFormLayer::EditZoomItemClick},
        {"EditRotateMirrorItem", &TFormLayer::EditRotateMirrorItemClick},
        {"EditRotateUpsideItem", &TFormLayer::EditRotateUpsideItemClick},
        {"EditRotateRightItem", &TFormLayer::EditRotateRightItemClick},
        {"EditRotateLeftItem", &TFormLayer::EditRotateLeftItemClick},
        {"EditRotate180Item", &TFormLayer::EditRotate180ItemClick},
        {"EditRotateRadItem", &TFormLayer::EditRotateRadItemClick},
        {"EditExtendItem", &TFormLayer::EditExtendItemClick},
        {"EditShrinkItem", &TFormLayer::EditShrinkItemClick},
        {"EditHomogenItem", &TFormLayer::EditHomogenItemClick},
        {"EditFore2LayerItem", &TFormLayer::EditFore2LayerItemClick},
        {"EditLayer2ForeItem", &TFormLayer::EditLayer2ForeItemClick},
        {"PopupFore2Layer", &TFormLayer::PopupFore2LayerClick},
        {"PopupLayer2Fore", &TFormLayer::PopupLayer2ForeClick},
        {"Convert1bppItem", &TFormLayer::Convert1bppItemClick},
        {"Convert8bppItem", &TFormLayer::Convert8bppItemClick},
        {"Convert32bppItem", &TFormLayer::Convert32bppItemClick},
        {"ConvertHalftoneItem", &TFormLayer::ConvertHalftoneItemClick},
        {"ConvertAlphaItem", &TFormLayer::ConvertAlphaItemClick},
        {"ConvertBrightItem", &TFormLayer::ConvertBrightItemClick},
    };
    // The handler goes into the lambda by an init-capture: a structured binding itself cannot be
    // captured before C++20's rules that clang 14 does not have.
    for (const auto& [name, handler] : handlers)
        if (TMenuItem* item = Item(name))
            item->OnClick = [this, method = handler](TObject* sender) { (this->*method)(sender); };
}

// Starts from everything disabled and unticked and then enables what the active document allows.
// Each early return therefore leaves a state in which the remaining commands cannot be chosen.
void TFormLayer::LayerItemClick(TObject*) {
    for (const char* name : {"LayerAdd32Item", "LayerAdd8Item", "LayerAdd1Item", "LayerAddVectorItem", "LayerAddCustomItem",
                             "LayerCopyItem", "LayerDeleteItem", "LayerClippingItem", "LayerMaskItem",
                             "LayerMaskInverseItem", "LayerPropertyItem", "LayerRasterItem"})
        Item(name)->SetEnabled(false);
    for (const char* name : {"LayerClippingItem", "LayerMaskItem", "LayerMaskInverseItem"}) Item(name)->SetChecked(false);
    TMDIChild* child = LayerHostActiveChild();
    // A busy document is treated like no document at all, so nothing can be added or changed while
    // it works.
    if (!child || !child->document || child->document->busy) return;
    CMangaEngine* doc = child->document;
    const int32_t n = doc->GetLayerCount();
    // Adding, copying and rasterizing all need a free place in the stack, so they share this
    // condition.
    const bool room = n != CMangaEngine::kMaxLayers;
    for (const char* name : {"LayerAdd32Item", "LayerAdd8Item", "LayerAdd1Item", "LayerAddVectorItem", "LayerAddCustomItem"})
        Item(name)->SetEnabled(room);
    // Presets can change while the program runs, through LayerAddCustomCurrentItemClick, so
    // captions and states are taken from them afresh here.
    for (int32_t i = 0; i < kCustomLayerCount; ++i) {
        layerAddCustomItems[i]->SetCaption(CustomLayerCaption(presets[i], i));
        layerAddCustomItems[i]->SetEnabled(presets[i].IsDefined());
    }
    const CMangaLayer* layer = doc->GetActiveLayer();
    // Without an active layer only adding is offered.
    if (!layer) return;
    const bool unlocked = !layer->prop.locked;
    const int32_t active = doc->GetActiveLayerIndex();
    Item("LayerCopyItem")->SetEnabled(room);
    // The last remaining layer cannot be deleted; DeleteActiveLayer checks the count again because
    // its button does not go through this menu.
    Item("LayerDeleteItem")->SetEnabled(n > 1 && unlocked);
    Item("LayerPropertyItem")->SetEnabled(unlocked);
    Item("LayerRasterItem")->SetEnabled(layer->IsVector() && room);
    const bool c = layer->prop.clipping, m = layer->prop.masking;
    // The tick shows the layer's clipping even when the item is disabled, so a locked layer still
    // displays its state.
    Item("LayerClippingItem")->SetEnabled(unlocked && CanToggleClipping(doc, active));
    Item("LayerClippingItem")->SetChecked(c);
    const bool maskable = unlocked && CanToggleMasking(doc, active);
    Item("LayerMaskItem")->SetEnabled(maskable);
    Item("LayerMaskInverseItem")->SetEnabled(maskable);
    // Type 0 ticks the plain mask and type 1 the inverse one, so at most one of the two is ticked.
    // Without masking both keep the cleared state from above.
    if (m) {
        Item("LayerMaskItem")->SetChecked(layer->prop.maskingType == 0);
        Item("LayerMaskInverseItem")->SetChecked(layer->prop.maskingType == 1);
    }
}

// Like LayerItemClick, it disables first and enables afterwards. The entries of the rotation
// submenu are not in the list: while their parent is disabled their own state does not matter.
void TFormLayer::EditItemClick(TObject*) {
    const char* const names[] = {"EditCombineItem", "EditRotateItem",  "EditZoomItem",       "EditExtendItem",
                                 "EditShrinkItem",  "EditHomogenItem", "EditFore2LayerItem", "EditLayer2ForeItem"};
    for (const char* name : names) Item(name)->SetEnabled(false);
    TMDIChild* child = LayerHostActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    // Called with a null document when there is no window. The lines below rely on that giving no
    // layer, since they then use both the window and the document without a test.
    const CMangaLayer* layer = EditableActiveLayer(doc);
    if (!layer || child->view.transformActive) return;
    // A selection object may exist and still be empty, so both facts are needed; an empty one
    // counts as no selection.
    const CMangaSelect* select = doc->GetActiveSelect();
    const bool selected = select && !select->IsEmpty();
    const bool freeForm = select && select->shapeKind == 2;
    const bool vector = layer->IsVector();
    Item("EditCombineItem")->SetEnabled(doc->CanMergeDown());
    Item("EditZoomItem")->SetEnabled(!selected);
    // Mirroring and flipping accept a selection unless its shape kind is 2, while the rotations
    // accept none. With a non-empty selection of another kind on a raster layer, flip is true and
    // the four rotations stay off. The submenu itself follows flip, which holds whenever the
    // rotations are allowed, so it does not hide an enabled one.
    const bool flip = !vector && !(freeForm && selected);
    for (const char* name : {"EditRotateItem", "EditRotateMirrorItem", "EditRotateUpsideItem"}) Item(name)->SetEnabled(flip);
    for (const char* name : {"EditRotateRadItem", "EditRotateRightItem", "EditRotateLeftItem", "EditRotate180Item"})
        Item(name)->SetEnabled(!selected && !vector);
    // Relies on the order of the kinds: 1-bit and 8-bit layers come first, then 32-bit and vector.
    // The low ones are those drawn in a single layer colour, hence its use for the colour commands
    // too.
    const bool lowDepth = layer->kind <= CMangaLayer::kKind8;
    Item("EditExtendItem")->SetEnabled(lowDepth && !selected);
    Item("EditShrinkItem")->SetEnabled(lowDepth && !selected);
    Item("EditHomogenItem")->SetEnabled(layer->kind == CMangaLayer::kKind8);
    Item("EditFore2LayerItem")->SetEnabled(lowDepth);
    Item("EditLayer2ForeItem")->SetEnabled(lowDepth);
}

void TFormLayer::ConvertItemClick(TObject*) {
    TMDIChild* child = LayerHostActiveChild();
    const bool transforming = child && child->view.transformActive;
    // The test of child comes before child->document is read, so the order of the conditions
    // matters.
    for (int32_t i = 0; i < 6; ++i)
        Item(kConvertItems[i])->SetEnabled(!transforming && child &&
                                           CanConvertLayer(child->document, TLayerConversion(i)));
}

// The view goes along with the document and history because the add command takes it as well; the
// kind is passed on unchecked.
void TFormLayer::AddLayer(uint8_t kind) {
    TMDIChild* child = LayerHostActiveChild();
    if (!child || !child->document) return;
    Apply(AddLayerCommand(child->document, &child->undo, &child->view, kind));
    RefreshAfterStackChange();
}

// The index is checked before it is used on presets, so a number outside the slots adds nothing.
void TFormLayer::AddCustomLayer(int32_t index) {
    TMDIChild* child = LayerHostActiveChild();
    if (index < 0 || index >= kCustomLayerCount || !child || !child->document) return;
    // The vector cache size comes from the window's view, because a preset may describe a vector
    // layer and the command does not receive the view itself.
    Apply(AddCustomLayerCommand(child->document, &child->undo, presets[index], child->view.VectorLayerCacheBytes()));
    RefreshAfterStackChange();
}

// The popup items are brought up to date first, since they are separate objects from those in the
// Layer menu and are not touched by LayerItemClick.
void TFormLayer::SpeedButtonAddCustomClick(TObject*) {
    for (int32_t i = 0; i < kCustomLayerCount; ++i) {
        customItems[i]->SetCaption(CustomLayerCaption(presets[i], i));
        customItems[i]->SetEnabled(presets[i].IsDefined());
    }
    const TPoint p = GetCursorPos();
    PopupMenuCustom->Popup(p.x, p.y);
}

// Saves the active layer's settings as a preset. The dialog proposes the layer's own name and a
// slot, and nothing is stored until it is confirmed.
void TFormLayer::LayerAddCustomCurrentItemClick(TObject*) {
    TMDIChild* child = LayerHostActiveChild();
    const CMangaLayer* layer = ActiveLayerOf(child ? child->document : nullptr);
    if (!layer) return;
    TFormCustomLayer& form = CustomLayerForm();
    // Proposes the first slot without a preset: with slots 0 and 1 taken and 2 free it becomes 2.
    // If all are taken it stays -1 and the dialog starts at slot 0, so confirming then replaces
    // that preset.
    int32_t slot = -1;
    std::string names[kCustomLayerCount];
    for (int32_t i = 0; i < kCustomLayerCount; ++i) {
        names[i] = presets[i].IsDefined() ? presets[i].name : "Undefined" + IntToString(i);
        if (slot == -1 && !presets[i].IsDefined()) slot = i;
    }
    // Indexed by the layer kind, so the order must match the kind values. The mask with 3 keeps
    // both indexes inside their four-entry tables.
    static const char* const kKinds[] = {"1bpp ", "8bpp ", "32bpp ", "Vector "};
    static const uint8_t kModeTexts[] = {83, 85, 84, 86};
    const std::string status = std::string(kKinds[layer->kind & 3]) + FormatOpacity(layer->prop.alpha) + " " +
                               GetMessageText(kModeTexts[layer->prop.mode & 3]) + " ...";
    form.Prepare(layer->prop.name, names, slot == -1 ? 0 : slot, status);
    if (form.ShowModal() != mrOk) return;
    // The list may have no selected item, which gives -1; such an index stores nothing.
    const int32_t chosen = form.ComboBox->ItemIndex();
    if (chosen < 0 || chosen >= kCustomLayerCount) return;
    // An existing preset in the slot is overwritten without a further question. The menus show the
    // new name the next time their captions are filled.
    presets[chosen] = CCustomLayer::FromLayer(*layer, form.EditName->Text());
}

void TFormLayer::DeleteActiveLayer(bool ask) {
    TMDIChild* child = LayerHostActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    const CMangaLayer* layer = EditableActiveLayer(doc);
    // A stack must keep at least one layer, so the deletion stops here when just one is left.
    if (!layer || doc->GetLayerCount() <= 1) return;
    // With ask false the first condition fails and no box is shown. Otherwise every answer but OK
    // leaves the layer in place.
    if (ask && ShowMessageBox(this, GetMessageText(236) + "\n\n" + layer->prop.name, kMessageIconInformation,
                              kMessageButtonsOkCancel) != kMessageAnswerOk)
        return;
    Apply(DeleteLayerCommand(doc, &child->undo));
    RefreshAfterStackChange();
}

// The number must lie in 0 to 5 before it is used on the question table, and the conversion is
// checked again here even though the menu already disables what is not possible.
void TFormLayer::Convert(int32_t what) {
    TMDIChild* child = LayerHostActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    if (what < 0 || what > 5 || !CanConvertLayer(doc, TLayerConversion(what))) return;
    const CMangaLayer* layer = doc->GetActiveLayer();
    if (ShowMessageBox(child, InLanguage(*kConvertQuestions[what], layer->prop.name), kMessageIconInformation,
                       kMessageButtonsOkCancel) != kMessageAnswerOk)
        return;
    bool applyColor = false;
    // Asked just for a 1-bit layer going to 8 bits whose colour is not opaque black. A layer
    // coloured 0xffff0000 brings up the question; one with 0xff000000 does not, as there is no
    // colour to carry over.
    if (what == 1 && layer->kind == CMangaLayer::kKind1 && layer->prop.color != 0xff000000) {
        // Compared against No, so any other answer applies the colour. CombineDown tests for Yes
        // instead, so there any other answer means without colour.
        applyColor = ShowMessageBox(child, InLanguage(kConvertApplyColorQuestion), kMessageIconInformation,
                                    kMessageButtonsYesNo) != kMessageAnswerNo;
    }
    const CMangaControl* paint = LayerPanelHost().paintState;
    // Opaque black stands in when there is no paint state to ask.
    const uint32_t fore = paint ? paint->GetForeColor() : 0xff000000;
    Apply(ConvertLayerCommand(doc, &child->undo, TLayerConversion(what), applyColor, fore));
    RefreshAfterStackChange();
}

void TFormLayer::CombineDown() {
    TMDIChild* child = LayerHostActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    if (!doc || !doc->CanMergeDown()) return;
    bool withColour = false;
    // The question is put only when the document says that merging with colour is possible;
    // otherwise the merge runs without it.
    if (doc->CanMergeDownWithColor())
        withColour = ShowMessageBox(this, GetMessageText(16), kMessageIconInformation, kMessageButtonsYesNo) ==
                     kMessageAnswerYes;
    // The flags are kept because the window is laid out again between the merge and Apply.
    const uint32_t flags = MergeDownCommand(doc, &child->undo, withColour);
    child->FormResize(nullptr);
    Apply(flags);
    RefreshAfterStackChange();
}

// Asks for a size, checks that the same layer is still there, and then resamples it as one
// command. The dialog is modal but windows can change beneath it, so nothing read before it is
// trusted without the check that follows.
void TFormLayer::ResizeActiveLayer() {
    TMDIChild* child = LayerHostActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    CMangaLayer* layer = EditableActiveLayer(doc);
    if (!layer) return;
    const int32_t w0 = layer->GetWidth(), h0 = layer->GetHeight();
    // The serial number identifies the window. Comparing addresses would not be enough, since a
    // new window could be placed where a closed one was.
    const uint64_t window = child->Serial();
    TFormResample& form = ResampleForm();
    form.PrepareForLayer(*doc, GetMessageText(26));
    if (form.ShowModal() != mrOk) return;
    // The window may have closed while the dialog was open, its document and layer with it.
    child = LayerHostActiveChild();
    // The old layer pointer is just compared, not followed, as its object may be gone. The serial
    // is tested before the document is looked at.
    if (!child || child->Serial() != window || EditableActiveLayer(child->document) != layer) return;
    // The dialog's sizes are fractional, so they are rounded to the nearest pixel and then held
    // between 1 and 32760 on each side.
    int32_t w = int32_t(std::lround(form.size.widthPixels)), h = int32_t(std::lround(form.size.heightPixels));
    w = std::clamp(w, 1, 32760);
    h = std::clamp(h, 1, 32760);
    // The question concerns growth in area, not in one side: 1000 by 1000 to 2000 by 500 keeps the
    // area and passes without asking.
    if (int64_t(w) * h > int64_t(w0) * h0 &&
        ShowMessageBox(child, GetMessageText(102) + "\n\n" + IntToString(w) + " px * " + IntToString(h) + " px",
                       kMessageIconInformation, kMessageButtonsOkCancel) != kMessageAnswerOk)
        return;
    // An unchanged size ends here, so it leaves no step in the history.
    if (w == w0 && h == h0) return;
    {
        // The inner block ends the progress display before the panel is refreshed. When the
        // command reports failure the method returns without applying flags.
        CProgressScope progress(false);
        if (!ResampleLayerCommand(doc, &child->undo, w, h, GetProgramProgress())) return;
    }
    // The resample command's result is used just as success or failure, so the flags are given
    // here as a constant.
    Apply(0x221);
    RefreshAfterStackChange();
}

// Unlike the other commands it does not refresh the stack, because the layers and their order stay
// the same.
void TFormLayer::ForeToLayer(int32_t index) {
    TMDIChild* child = LayerHostActiveChild();
    const CMangaControl* paint = LayerPanelHost().paintState;
    if (!child || !child->document || !paint) return;
    Apply(SetLayerColorCommand(child->document, &child->undo, index, paint->GetForeColor()));
}

// Changes the paint state and not the document, so there is no history step and no Apply. An index
// without a layer gives null and ends the call.
void TFormLayer::LayerToFore(int32_t index) {
    TMDIChild* child = LayerHostActiveChild();
    CMangaControl* paint = LayerPanelHost().paintState;
    const CMangaLayer* layer = child && child->document ? child->document->GetLayerAt(index) : nullptr;
    if (!layer || !paint) return;
    paint->SetForeColor(layer->prop.color);
    // The hook is optional, so it is tested before the call; it lets other displays of the
    // foreground colour follow.
    if (LayerPanelHost().syncForeColor) LayerPanelHost().syncForeColor();
}

}  // namespace tavu
