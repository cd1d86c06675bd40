/*
 * Builds the object window and routes its events between the list view, the active document and
 * the rest of the program. The constructor makes the controls, menus and icons and wires the
 * handlers, but the list view itself is made only in FormCreate, so handlers that draw or pass
 * input to it first test it for null. Mouse input goes to the view, and the flags it returns go to
 * ObjectPanelApplyFlags; painting, scrolling and keys end in UpdateView. Menu items get their
 * enabled state when their top menu is clicked, from the active layer as it then stands. The host
 * is reached through the callbacks of ObjectPanelHost, each tested before it is called.
 */
#include "panels/layers/form_object.h"

#include "commands/object_commands.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "panels/layers/object_panel_host.h"
#include "platform/forms_image.h"
#include "platform/forms_menus.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/services_screen.h"
#include "support/config_file.h"
#include "support/message_catalogue.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/manga_vector.h"
#include "widgets/scroll_bar_range.h"
#include "widgets/tool_window_placement.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Null except while a window exists: the constructor sets it as its last step and the destructor
// clears it.
TFormObject* FormObject = nullptr;

namespace {

// Read in FormCreate and written in SaveSettings; a change to the name would orphan placements
// already saved.
constexpr const char* kObjectWindowSection = "ObjectWindow";

// The literals are UTF-8 whatever the source encoding, while the controls take Shift-JIS strings.
// The cast is needed because char8_t is a type distinct from char.
std::string S(const char8_t* utf8) {
    return Utf8ToSjis(reinterpret_cast<const char*>(utf8));
}

// Without a hint the item's hint is left untouched, rather than set to an empty string.
TMenuItem* Item(TMenuItem* parent, const char* name, const char8_t* caption, const char8_t* hint = nullptr) {
    auto* item = new TMenuItem(parent, name, S(caption));
    if (hint) item->SetHint(S(hint));
    return item;
}

// A caption of a single hyphen is what makes the item a dividing line. The pointer is dropped
// because nothing here addresses a separator again.
void Separator(TMenuItem* parent) {
    new TMenuItem(parent, "", "-");
}

// The kind icons: a 12 x 12 outline of each kind, drawn here.
void DrawKindIcon(CImage32& icon, int32_t slot) {
    icon.Resize(12, 12);
    // Opaque white first, so that the pixels no case draws on have a defined colour. Colours here
    // carry the alpha in the top byte.
    icon.Fill(0xFFFFFFFF);
    const uint32_t k = 0xFF000000;
    // The slot numbers are a contract with the arrays in the constructor and with SetKindIcon in
    // FormCreate; renumbering a case here means changing the order there too.
    switch (slot) {
        case 0:  // text: a T
            // The bar covers x 2 to 9 and the stem x 5 to 6, so the stem stands in the middle of
            // the bar.
            icon.FillRect(2, 2, 8, 2, k);
            icon.FillRect(5, 2, 2, 8, k);
            break;
        case 1:  // rectangle
            icon.DrawRectOutline(1, 2, 10, 8, k, 255);
            break;
        case 2:  // polygon
            icon.DrawLine(6, 1, 11, 10, k, 255);
            icon.DrawLine(11, 10, 1, 10, k, 255);
            icon.DrawLine(1, 10, 6, 1, k, 255);
            break;
        case 3:  // ellipse
            icon.DrawLine(3, 2, 9, 2, k, 255);
            icon.DrawLine(9, 2, 10, 6, k, 255);
            icon.DrawLine(10, 6, 9, 9, k, 255);
            icon.DrawLine(9, 9, 3, 9, k, 255);
            icon.DrawLine(3, 9, 1, 6, k, 255);
            icon.DrawLine(1, 6, 3, 2, k, 255);
            break;
        case 4:  // image
            // The fill comes before the outline because both cover the same 10 x 10 square; the
            // other way round the border would vanish.
            icon.FillRect(1, 1, 10, 10, 0xFF80A0FF);
            icon.DrawRectOutline(1, 1, 10, 10, k, 255);
            break;
        case 5:  // stroke
            icon.DrawLine(1, 9, 5, 3, k, 255);
            icon.DrawLine(5, 3, 10, 8, k, 255);
            break;
        case 6:  // frame
        case 10:  // rectangular frame
            // Two nested outlines, 1 to 10 and 2 to 9, make a border two pixels thick.
            icon.DrawRectOutline(1, 1, 10, 10, k, 255);
            icon.DrawRectOutline(2, 2, 8, 8, k, 255);
            // The bar across the middle is all that tells a frame from a rectangular frame.
            if (slot == 6) icon.DrawLine(2, 6, 9, 6, k, 255);
            break;
        case 7:  // line
            icon.DrawLine(1, 10, 10, 1, k, 255);
            break;
        case 8:  // comic page guide
            icon.DrawRectOutline(2, 1, 8, 10, 0xFF0000FF, 255);
            icon.DrawRectOutline(3, 2, 6, 8, 0xFF0000FF, 255);
            break;
        // Of the slots 0 to 10 that the constructor passes, only 9 arrives here.
        default:  // 3D
            icon.DrawLine(2, 9, 6, 3, k, 255);
            icon.DrawLine(6, 3, 10, 9, k, 255);
            icon.DrawLine(2, 9, 10, 9, k, 255);
            break;
    }
}

}  // namespace

TFormObject::TFormObject() : TForm("TFormObject", TFormStyle::StayOnTop, TBorderStyle::SizeToolWin) {
    // It stands in the layout of the tool windows, which keeps it on the screen.
    SetKeepOnScreen(false);
    SetBorderIcons(biSystemMenu);
    SetClientSize(204, 350);
    // The same message UpdateView shows when Draw reports a negative mode.
    SetCaption(GetMessageText(77));
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    ScrollBarY = new TScrollBar(this, "ScrollBarY", true);
    ScrollBarY->SetAlign(TAlign::Right);
    ScrollBarY->SetWidth(17);
    // The bar stays disabled with no page until the view takes it over in FormCreate.
    ScrollBarY->SetEnabled(false);
    ScrollBarY->SetPageSize(0);

    MainMenu = new TMainMenu(this, "MainMenu");
    TMenuItem* root = MainMenu->Items();
    // The ampersand marks the access key; it stands on a Latin letter in brackets because the
    // Japanese caption has none to underline.
    ObjectItem = Item(root, "ObjectItem", u8"オブジェクト(&O)");
    ObjectAddItem = Item(ObjectItem, "ObjectAddItem", u8"追加(&A)");
    ObjectAddRectItem = Item(ObjectAddItem, "ObjectAddRectItem", u8"矩形(&R)...", u8"矩形オブジェクトを追加します");
    ObjectAddEllipseItem =
        Item(ObjectAddItem, "ObjectAddEllipseItem", u8"楕円(&E)...", u8"楕円オブジェクトを追加します");
    ObjectAddPolygonItem =
        Item(ObjectAddItem, "ObjectAddPolygonItem", u8"多角形(&P)...", u8"多角形オブジェクトを追加します");
    ObjectAddFrameItem = Item(ObjectAddItem, "ObjectAddFrameItem", u8"フレーム(&F)...");
    ObjectAddRectFrameItem = Item(ObjectAddItem, "ObjectAddRectFrameItem", u8"矩形フレーム(&K)...");
    Separator(ObjectAddItem);
    ObjectAddNameItem =
        Item(ObjectAddItem, "ObjectAddNameItem", u8"テキスト(&T)...", u8"ネームオブジェクトを追加します");
    ObjectAddImageItem =
        Item(ObjectAddItem, "ObjectAddImageItem", u8"画像(&I)...", u8"画像オブジェクトを追加します");
    Separator(ObjectAddItem);
    ObjectAddComicItem = Item(ObjectAddItem, "ObjectAddComicItem", u8"漫画補助線(&C)...");
    ObjectAdd3DItem = Item(ObjectAddItem, "ObjectAdd3DItem", u8"3Dパース(&D)...");
    ObjectCopyItem = Item(ObjectItem, "ObjectCopyItem", u8"複製(&C)");
    Separator(ObjectItem);
    ObjectTransformItem = Item(ObjectItem, "ObjectTransformItem", u8"移動・変形(&M)");
    ObjectMoveItem = Item(ObjectTransformItem, "ObjectMoveItem", u8"移動(&M)...");
    ObjectCenterItem = Item(ObjectTransformItem, "ObjectCenterItem", u8"中央に移動(&C)");
    ObjectMirrorItem = Item(ObjectTransformItem, "ObjectMirrorItem", u8"左右反転(&X)");
    ObjectUpsideItem = Item(ObjectTransformItem, "ObjectUpsideItem", u8"上下反転(&Y)");
    Separator(ObjectTransformItem);
    ObjectZoomItem = Item(ObjectTransformItem, "ObjectZoomItem", u8"拡大縮小(&S)...");
    ObjectZoomFixedItem = Item(ObjectTransformItem, "ObjectZoomFixedItem", u8"拡大縮小 / 位置固定 (&F)...");
    ObjectConvertItem = Item(ObjectItem, "ObjectConvertItem", u8"変換(&T)");
    ObjectConvertLineItem = Item(ObjectConvertItem, "ObjectConvertLineItem", u8"ラインに変換(&L)");
    ObjectConvertStrokeItem = Item(ObjectConvertItem, "ObjectConvertStrokeItem", u8"ストロークに変換(&S)");
    Separator(ObjectConvertItem);
    ObjectConvertPolygonItem = Item(ObjectConvertItem, "ObjectConvertPolygonItem", u8"多角形に変換(&P)");
    ObjectConvertFrameItem = Item(ObjectConvertItem, "ObjectConvertFrameItem", u8"フレームに変換(&F)");
    ObjectConvertFrameRectItem = Item(ObjectConvertItem, "ObjectConvertFrameRectItem", u8"矩形フレームに変換(&K)");
    Separator(ObjectConvertItem);
    ObjectConvertImageItem =
        Item(ObjectConvertItem, "ObjectConvertImageItem", u8"画像をクリップボードにコピー(&I)");
    Separator(ObjectItem);
    ObjectImportItem = Item(ObjectItem, "ObjectImportItem", u8"インポート(&I)");
    ObjectImportFileItem = Item(ObjectImportItem, "ObjectImportFileItem", u8"ファイルから(&F)...");
    ObjectImportTwainItem = Item(ObjectImportItem, "ObjectImportTwainItem", u8"TWAIN32機器から(&T)...");
    ObjectExportItem = Item(ObjectItem, "ObjectExportItem", u8"エクスポート(&E)...");
    Separator(ObjectItem);
    ObjectPropertyItem =
        Item(ObjectItem, "ObjectPropertyItem", u8"プロパティ(&P)...", u8"オブジェクトのプロパティを設定します");
    Separator(ObjectItem);
    ObjectDeleteItem = Item(ObjectItem, "ObjectDeleteItem", u8"削除(&D)", u8"オブジェクトを削除します");
    SelectItem = Item(root, "SelectItem", u8"選択(&S)");
    SelectAllItem = Item(SelectItem, "SelectAllItem", u8"全てのオブジェクトを選択(&A)");
    SelectInverseItem = Item(SelectItem, "SelectInverseItem", u8"選択状態の反転(&I)");

    // Addresses of the member pointers, so that one loop can fill them all. Both arrays follow the
    // slots of DrawKindIcon: 7 is the line, 8 the comic page guide, 9 the 3D object and 10 the
    // rectangular frame, which is why the rectangular frame stands last and not beside the frame.
    TImage** images[11] = {&ImageObjectText,  &ImageObjectRect,  &ImageObjectPolygon, &ImageObjectCircle,
                           &ImageObjectImg,   &ImageObjectStroke, &ImageObjectFrame,  &ImageObjectLine,
                           &ImageObjectComic, &ImageObject3D,    &ImageObjectFrameRect};
    const char* names[11] = {"ImageObjectText",  "ImageObjectRect",  "ImageObjectPolygon", "ImageObjectCircle",
                             "ImageObjectImg",   "ImageObjectStroke", "ImageObjectFrame",  "ImageObjectLine",
                             "ImageObjectComic", "ImageObject3D",    "ImageObjectFrameRect"};
    for (int i = 0; i < 11; ++i) {
        // The drawing is kept in the member array, whose entries FormCreate later gives to the
        // view; the image component receives the same pixels but stays hidden.
        DrawKindIcon(icons[i], i);
        *images[i] = new TImage(this, names[i]);
        (*images[i])->SetVisible(false);
        (*images[i])->SetPicture(icons[i].pixels, 12, 12);
    }

    // Turns a member function into a click handler. The lambda holds this, so it is valid only as
    // long as the form, and the item must already exist when bind is called.
    auto bind = [this](TMenuItem* item, void (TFormObject::*handler)(TObject*)) {
        item->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    };
    // These two handlers do no editing: they set which entries are enabled just as the menu is
    // about to open. Items that merely open a submenu, such as ObjectAddItem, are not bound at
    // all.
    bind(ObjectItem, &TFormObject::ObjectItemClick);
    bind(SelectItem, &TFormObject::SelectItemClick);
    bind(ObjectAddRectItem, &TFormObject::ObjectAddRectItemClick);
    bind(ObjectAddEllipseItem, &TFormObject::ObjectAddEllipseItemClick);
    bind(ObjectAddPolygonItem, &TFormObject::ObjectAddPolygonItemClick);
    bind(ObjectAddFrameItem, &TFormObject::ObjectAddFrameItemClick);
    bind(ObjectAddRectFrameItem, &TFormObject::ObjectAddRectFrameItemClick);
    bind(ObjectAddNameItem, &TFormObject::ObjectAddNameItemClick);
    bind(ObjectAddImageItem, &TFormObject::ObjectAddImageItemClick);
    bind(ObjectAddComicItem, &TFormObject::ObjectAddComicItemClick);
    bind(ObjectAdd3DItem, &TFormObject::ObjectAdd3DItemClick);
    bind(ObjectCopyItem, &TFormObject::ObjectCopyItemClick);
    bind(ObjectMoveItem, &TFormObject::ObjectMoveItemClick);
    bind(ObjectCenterItem, &TFormObject::ObjectCenterItemClick);
    bind(ObjectMirrorItem, &TFormObject::ObjectMirrorItemClick);
    bind(ObjectUpsideItem, &TFormObject::ObjectUpsideItemClick);
    bind(ObjectZoomItem, &TFormObject::ObjectZoomItemClick);
    bind(ObjectZoomFixedItem, &TFormObject::ObjectZoomFixedItemClick);
    bind(ObjectConvertLineItem, &TFormObject::ObjectConvertLineItemClick);
    bind(ObjectConvertStrokeItem, &TFormObject::ObjectConvertStrokeItemClick);
    bind(ObjectConvertPolygonItem, &TFormObject::ObjectConvertPolygonItemClick);
    bind(ObjectConvertFrameItem, &TFormObject::ObjectConvertFrameItemClick);
    bind(ObjectConvertFrameRectItem, &TFormObject::ObjectConvertFrameRectItemClick);
    bind(ObjectConvertImageItem, &TFormObject::ObjectConvertImageItemClick);
    bind(ObjectImportFileItem, &TFormObject::ObjectImportFileItemClick);
    bind(ObjectImportTwainItem, &TFormObject::ObjectImportTwainItemClick);
    bind(ObjectExportItem, &TFormObject::ObjectExportItemClick);
    bind(ObjectPropertyItem, &TFormObject::ObjectPropertyItemClick);
    bind(ObjectDeleteItem, &TFormObject::ObjectDeleteItemClick);
    bind(SelectAllItem, &TFormObject::SelectAllItemClick);
    bind(SelectInverseItem, &TFormObject::SelectInverseItemClick);
    CreateHalftoneMenu();

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    OnDblClick = [this](TObject* s) { FormDblClick(s); };
    OnMouseWheelDown = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { FormMouseWheelDown(s, sh, p, h); };
    OnMouseWheelUp = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { FormMouseWheelUp(s, sh, p, h); };
    OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
    ScrollBarY->OnChange = [this](TObject* s) { ScrollBarYChange(s); };
    ScrollBarY->OnScroll = [this](TObject* s, TScrollCode c, int& p) { ScrollBarYScroll(s, c, p); };
    // Set last, so that code reaching the window through the global finds all the controls and
    // menus made. The view may still be null at that point.
    FormObject = this;
}

TFormObject::~TFormObject() {
    // The test keeps the global intact should it already point to another instance.
    if (FormObject == this) FormObject = nullptr;
    // The view was given ScrollBarY, so it goes before the components do. After FormDestroy the
    // pointer is already empty and the reset does nothing.
    view.reset();
    DestroyComponents();
}

void TFormObject::FormCreate(TObject*) {
    // With the input method off, presses arrive as plain keys, which FormKeyDown can pass on to
    // the host.
    SetImeEnabled(false);
    view = std::make_unique<CMangaViewObject>();
    view->SetScrollBar(ScrollBarY);
    // PlaceDefault runs only when no stored placement could be loaded. Either way the window may
    // be resized here, which is why the view is made beforehand.
    if (!LoadToolWindowPlacement(ObjectPanelHost().config, kObjectWindowSection, this, true, &visibleFlag))
        PlaceDefault();
    for (int i = 0; i < 11; ++i) view->SetKindIcon(&icons[i], i);
    // Called directly so that the view is laid out even if the placement caused no resize event.
    FormResize(this);
}

void TFormObject::FormDestroy(TObject*) {
    view.reset();
}

// The close action is left as it came; only the flag changes, and SaveSettings stores it, so a
// closed window is remembered as closed.
void TFormObject::FormClose(TObject*, TCloseAction&) {
    visibleFlag = false;
}

// Puts the window to the left of the layer window and just above the status bar of the main frame.
// Where the host lacks a callback, the present left or top is kept.
void TFormObject::PlaceDefault() {
    const TObjectPanelHost& host = ObjectPanelHost();
    const int32_t width = 212, height = 225;
    int32_t left = Left();
    if (host.layerWindowLeft) {
        const int32_t layerLeft = host.layerWindowLeft();
        // A negative value counts as no position. With the layer window at 800, the left edge
        // becomes 800 - 212 = 588, so the two windows touch.
        if (layerLeft >= 0) left = layerLeft - width;
    }
    int32_t top = Top();
    if (host.mainFrame) {
        int32_t mainTop = 0, mainHeight = 0, status = 0;
        host.mainFrame(mainTop, mainHeight, status);
        // With the main frame at 0, 1000 high and a status bar of 20, top is 0 + 1000 - 225 - 20 -
        // 4 = 751: the window ends at 976, four pixels above the status bar at 980.
        top = mainTop + mainHeight - height - status - 4;
    }
    // Applied after the sum, because a low main frame can push top too high: a height of 200 in
    // the same example gives -49.
    if (host.clampBelowMenuBar) top = host.clampBelowMenuBar(top);
    SetBounds(left, top, width, height);
    ShowToolWindow(this, &visibleFlag);
}

void TFormObject::SaveSettings() {
    // The section and the fourth argument must match those of the load in FormCreate.
    SaveToolWindowPlacement(ObjectPanelHost().config, kObjectWindowSection, this, true, visibleFlag);
}

// Null without a document window, a document or an active layer, and for a raster layer. The
// result points into the layer itself, so fetch it anew for each use rather than keep it.
TObjectArray* TFormObject::GetActiveObjects() const {
    TMDIChild* child = ObjectPanelActiveChild();
    CMangaLayer* layer = child && child->document ? child->document->GetActiveLayer() : nullptr;
    return layer && layer->IsVector() ? &layer->objects : nullptr;
}

void TFormObject::FormResize(TObject*) {
    // A resize can arrive before FormCreate has made the view.
    if (!view) return;
    ClampScrollBarPosition(ScrollBarY);
    // The view gets what the scroll bar and status bar leave, less one pixel column: a client
    // width of 204 with a bar of 17 gives 186.
    view->Layout(this, ObjectPanelActiveView(), ClientWidth() - ScrollBarY->Width() - 1,
                 ClientHeight() - StatusBar->Height());
    UpdateView();
}

void TFormObject::FormPaint(TObject*) {
    UpdateView();
}

// Redraws the list and brings the caption and top menus into line with it. While the window is
// hidden nothing happens, so both keep their last state until the next call with the window shown.
void TFormObject::UpdateView() {
    if (!view || !Visible()) return;
    const int32_t mode = view->Draw(this, ObjectPanelActiveView());
    // Below zero gives message 77, zero gives 78 and anything above gives 79. The menus are
    // stricter and need a mode of exactly 1.
    SetCaption(GetMessageText(mode < 0 ? 77 : mode == 0 ? 78 : 79));
    ObjectItem->SetEnabled(mode == 1);
    SelectItem->SetEnabled(mode == 1);
}

void TFormObject::FormMouseDown(TObject*, TMouseButton, TShiftState shift, int x, int y) {
    const TObjectPanelHost& host = ObjectPanelHost();
    // A pending transform must be settled before the press can change anything in the list; if the
    // host answers false, the press is dropped.
    if (host.resolvePendingTransform && !host.resolvePendingTransform()) return;
    if (!view) return;
    // The button is not passed on, so the list treats all buttons alike; only FormMouseUp looks at
    // it, for the halftone menu.
    ObjectPanelApplyFlags(view->MouseDown(this, ObjectPanelActiveView(), x, y, shift));
}

void TFormObject::FormMouseMove(TObject*, TShiftState, int x, int y) {
    if (!view) return;
    ObjectPanelApplyFlags(view->MouseMove(this, ObjectPanelActiveView(), x, y));
}

void TFormObject::FormMouseUp(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    if (!view) return;
    TMDIChild* child = ObjectPanelActiveChild();
    // The undo of the active document window is handed over so that the view can record what a
    // release changes; without a window it is null.
    ObjectPanelApplyFlags(view->MouseUp(this, ObjectPanelActiveView(), child ? &child->undo : nullptr, x, y));
    // Comes after the flags have been applied, so the menu is offered on the state the release has
    // left.
    PopupHalftoneMenu(button, shift);
}

void TFormObject::FormDblClick(TObject*) {
    if (!view) return;
    const int32_t index = view->DoubleClick(this, ObjectPanelActiveView());
    // The value returned is needed to put the earlier cursor back once EditProperties has
    // returned.
    const int32_t cursor = BeginWaitCursor();
    EditProperties(index);
    RestoreCursor(cursor);
}

// The wheel does not scroll this list but goes to the host, where the first argument tells down
// (true) from up (false). Without the callback, handled stays as it came.
void TFormObject::FormMouseWheelDown(TObject*, TShiftState shift, TPoint pos, bool& handled) {
    if (ObjectPanelHost().forwardWheel) ObjectPanelHost().forwardWheel(true, shift, pos, handled);
}

void TFormObject::FormMouseWheelUp(TObject*, TShiftState shift, TPoint pos, bool& handled) {
    if (ObjectPanelHost().forwardWheel) ObjectPanelHost().forwardWheel(false, shift, pos, handled);
}

// The key goes on by reference, so the host can alter it. The redraw follows because a forwarded
// key may have changed the objects or the active layer.
void TFormObject::FormKeyDown(TObject*, uint16_t& key, TShiftState shift) {
    if (ObjectPanelHost().forwardKeyDown) ObjectPanelHost().forwardKeyDown(key, shift);
    UpdateView();
}

void TFormObject::FormKeyUp(TObject*, uint16_t& key, TShiftState shift) {
    if (ObjectPanelHost().forwardKeyUp) ObjectPanelHost().forwardKeyUp(key, shift);
    UpdateView();
}

void TFormObject::ScrollBarYChange(TObject*) {
    UpdateView();
}

// Stores the position in the active layer, so each layer keeps its own. It accepts raster layers
// too, and leaves the redraw to ScrollBarYChange.
void TFormObject::ScrollBarYScroll(TObject*, TScrollCode, int& pos) {
    TMDIChild* child = ObjectPanelActiveChild();
    CMangaLayer* layer = child && child->document ? child->document->GetActiveLayer() : nullptr;
    if (layer) layer->objectScroll = pos;
}

// Meant to be called repeatedly: it compares the pointer with the result of the previous call,
// since a pointer that leaves the window sends it no further move. During a drag it does nothing,
// as the pointer may then rightly be outside.
void TFormObject::TrackPointerLeave() {
    if (!view || view->buttonDown || !Visible()) return;
    const TPoint p = ScreenToClient(GetCursorPos());
    // The right and bottom limits are exclusive: in a picture 186 wide, x = 185 is the last one
    // inside.
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < view->picture.width && p.y < view->picture.height;
    // Only the change from inside to outside sends a move, once, to a point that lies outside the
    // picture on both axes.
    if (pointerInside && !inside) view->MouseMove(this, ObjectPanelActiveView(), -1, -1);
    pointerInside = inside;
}

void TFormObject::ObjectItemClick(TObject*) {
    // Everything is switched off first, so the early return below leaves the menu dead and each
    // later line only has to enable.
    for (TMenuItem* item : {ObjectAddItem, ObjectCopyItem, ObjectPropertyItem, ObjectDeleteItem, ObjectImportItem,
                            ObjectExportItem, ObjectTransformItem, ObjectConvertItem, ObjectConvertLineItem,
                            ObjectConvertStrokeItem, ObjectConvertPolygonItem, ObjectConvertFrameItem,
                            ObjectConvertFrameRectItem, ObjectConvertImageItem})
        item->SetEnabled(false);
    TMDIChild* child = ObjectPanelActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsVector()) return;
    const TObjectArray& objects = layer->objects;
    const bool editable = !layer->prop.locked;
    const bool has = objects.Count() > 0;
    // Copying and converting work on a single object, so two selected objects disable them just as
    // none does.
    const bool one = objects.CountSelected() == 1;
    ObjectAddItem->SetEnabled(editable);
    ObjectImportItem->SetEnabled(editable);
    ObjectCopyItem->SetEnabled(has && editable && one);
    ObjectDeleteItem->SetEnabled(has && editable);
    ObjectTransformItem->SetEnabled(has && editable);
    ObjectPropertyItem->SetEnabled(has && editable);
    ObjectExportItem->SetEnabled(has);
    // The comic page guide is limited to one per document, so the count runs over the document and
    // not just this layer.
    ObjectAddComicItem->SetEnabled(doc->CountComicPageObjects() == 0);
    ObjectImportTwainItem->SetEnabled(editable);
    const CMangaVector* current = objects.GetCurrent();
    // The current object decides the conversions, but only while exactly one is selected and the
    // layer is not locked.
    if (current && one && editable) {
        ObjectConvertItem->SetEnabled(true);
        // Lines and strokes convert into each other, and polygons and rectangular frames into
        // frames. Any kind not listed opens a submenu with all its entries disabled.
        switch (current->prop.kind) {
            case TMangaVectorProp::kLine:
                ObjectConvertStrokeItem->SetEnabled(true);
                break;
            case TMangaVectorProp::kStroke:
                ObjectConvertLineItem->SetEnabled(true);
                break;
            case TMangaVectorProp::kPolygon:
            case TMangaVectorProp::kFrameRect:
                ObjectConvertFrameItem->SetEnabled(true);
                break;
            case TMangaVectorProp::kFrame: {
                ObjectConvertPolygonItem->SetEnabled(true);
                double x, y, w, h;
                // Only whether the frame's points form a rectangle matters here; the four values
                // are required by the call and then discarded.
                ObjectConvertFrameRectItem->SetEnabled(GetFrameRectangle(current->points, &x, &y, &w, &h));
                break;
            }
            case TMangaVectorProp::kImage:
            case TMangaVectorProp::kText:
                ObjectConvertImageItem->SetEnabled(true);
                break;
            default:
                break;
        }
    }
    // The comic page guide cannot be transformed. Only the current object is examined, and a
    // locked layer needs no test because the parent item is already off.
    const bool movable = current && current->prop.kind != TMangaVectorProp::kComicPage;
    for (TMenuItem* item : {ObjectMoveItem, ObjectCenterItem, ObjectMirrorItem, ObjectUpsideItem, ObjectZoomItem,
                            ObjectZoomFixedItem})
        item->SetEnabled(movable);
    if (ObjectPropertyItem->Enabled()) {
        const int32_t selected = objects.CountSelected();
        // Several objects can share the properties dialog only if all are text. Two texts enable
        // the item, a text with a rectangle does not, and neither does an empty selection. The
        // loop ends at the first object that breaks the rule.
        bool allText = selected >= 2;
        for (int32_t i = 0; allText && i < objects.Count(); ++i)
            if (objects.IsSelected(i) && objects.Get(i)->prop.kind != TMangaVectorProp::kText) allText = false;
        ObjectPropertyItem->SetEnabled(selected == 1 || allText);
    }
}

void TFormObject::SelectItemClick(TObject*) {
    SelectAllItem->SetEnabled(false);
    SelectInverseItem->SetEnabled(false);
    const TObjectArray* objects = GetActiveObjects();
    if (!objects) return;
    // Equal counts mean all selected or an empty layer: 3 of 3 and 0 of 0 disable both items,
    // while 0 of 3 and 2 of 3 enable them.
    const bool some = objects->CountSelected() != objects->Count();
    SelectAllItem->SetEnabled(some);
    SelectInverseItem->SetEnabled(some);
}

}  // namespace tavu
