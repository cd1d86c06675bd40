// The 3D object property dialog and the way the editor runs it.
#include "panels/scene3d_editor/form_object3d_property.h"

#include "commands/dialog_util.h"
#include "panels/scene3d_editor/edit_number.h"
#include "panels/scene3d_editor/form_object3d.h"
#include "panels/scene3d_editor/form_object3d_property_texts.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_image.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/gdi_canvas.h"
#include "scene3d/object3d.h"
#include "support/number_text.h"

namespace tavu {

using namespace platform;

// Runs a modal dialog over one scene object. EditObjectProperties saves the colour and position,
// LoadFromObject fills the controls and sets target, and the dialog then handles its own mouse
// events until it closes. Those events go to FPalette, ApplyColor copies the picked colour into
// FColor and target, and DrawColor repaints from FColor. LabelColor's enabled state doubles as the
// flag for whether the colour may be edited, so LoadFromObject must set it before anything is
// drawn or picked. FormCreate has to size the preview and the picker first.
TFormObject3DProperty* FormObject3DProperty = nullptr;

namespace {

constexpr int32_t kSquare = 128;
constexpr int32_t kStripWidth = 20;

TLabel* AddLabel(TForm* form, const char* name, int left, int top, int width = 60) {
    return Place(new TLabel(form, name), left, top, width, 13);
}

}  // namespace

TFormObject3DProperty::TFormObject3DProperty() : TForm("TFormObject3DProperty", TFormStyle::Normal, TBorderStyle::Dialog) {
    FormObject3DProperty = this;
    SetVisible(false);
    SetFormPosition(TPosition::ScreenCenter);
    // The fields stand clear of their labels in either language.
    SetClientSize(260, 242);
    LabelName = AddLabel(this, "LabelName", 12, 14, 50);
    EditName = Place(new TEdit(this, "EditName"), 92, 10, 140, 21);
    LabelPos = AddLabel(this, "LabelPos", 12, 44, 50);
    EditBoxX = Place(new TEdit(this, "EditBoxX"), 92, 40, 44, 21);
    EditBoxY = Place(new TEdit(this, "EditBoxY"), 140, 40, 44, 21);
    EditBoxZ = Place(new TEdit(this, "EditBoxZ"), 188, 40, 44, 21);
    LabelCm = AddLabel(this, "LabelCm", 236, 44, 20);
    LabelColor = AddLabel(this, "LabelColor", 12, 76, 50);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 12, 96, 32, 32);
    LabelR = AddLabel(this, "LabelR", 12, 136, 48);
    LabelG = AddLabel(this, "LabelG", 12, 152, 48);
    LabelB = AddLabel(this, "LabelB", 12, 168, 48);
    PaintBoxGrad = Place(new TPaintBox(this, "PaintBoxGrad"), 64, 76, kSquare, kSquare);
    PaintBoxGrad->SetVisible(false);
    PaintBoxHue = Place(new TPaintBox(this, "PaintBoxHue"), 196, 76, kStripWidth, kSquare);
    PaintBoxHue->SetVisible(false);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 91, 212, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 173, 212, 75, 25);
    // Runs after the controls exist, since the rows are matched by component name. The "255"
    // captions of the R, G and B labels last until DrawColor writes the real values.
    ApplyFormTexts(this, kFormObject3DPropertyTexts, kFormObject3DPropertyTextCount);

    // The hue strip and its marker are the picker's own pictures, kept as the dialog's images.
    CColorPalette defaults;
    // This palette serves only to produce the two pictures, so its rectangles start at 0, 0
    // instead of at a place on the form.
    defaults.Setup(kSquare, kStripWidth, NRECT(0, 0, kSquare, kSquare), NRECT(0, 0, kStripWidth, kSquare));
    ImageHue = new TImage(this, "ImageHue");
    ImageHue->SetVisible(false);
    ImageHue->SetPicture(defaults.strip.pixels, defaults.strip.width, defaults.strip.height);
    ImageHuePos = new TImage(this, "ImageHuePos");
    ImageHuePos->SetVisible(false);
    ImageHuePos->SetPicture(defaults.marker.pixels, defaults.marker.width, defaults.marker.height);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    EditName->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditNameKeyUp(s, k, sh); };
    PaintBox->OnPaint = [this](TObject*) { DrawColor(); };
}

TFormObject3DProperty::~TFormObject3DProperty() {
    // The global is cleared only while it still points here, so destroying one dialog does not
    // drop the pointer to another created after it.
    if (FormObject3DProperty == this) FormObject3DProperty = nullptr;
}

void TFormObject3DProperty::FormCreate(TObject*) {
    FColor = 0xff000000;
    FPreview.Resize(PaintBox->Width(), PaintBox->Height());
    // The rectangles are in form coordinates, the square at 64, 76 and the strip at 196, 76. That
    // lets the form's mouse handlers pass x and y to the palette unchanged.
    FPalette.Setup(kSquare, kStripWidth, NRECT(PaintBoxGrad->Left(), PaintBoxGrad->Top(), kSquare, kSquare),
                   NRECT(PaintBoxHue->Left(), PaintBoxHue->Top(), ImageHue->PictureWidth(), ImageHue->PictureHeight()));
    if (TCanvas* c = ImageHue->Canvas()) FPalette.strip.CopyFromDC(c->Handle(), ImageHue->PictureWidth(), ImageHue->PictureHeight());
    if (TCanvas* c = ImageHuePos->Canvas())
        FPalette.marker.CopyFromDC(c->Handle(), ImageHuePos->PictureWidth(), ImageHuePos->PictureHeight());
    FPalette.Render(true);
}

// A camera locks both colour and position; the stage locks only its position. The enabled states
// set here steer ApplyColor and DrawColor for the whole run.
void TFormObject3DProperty::LoadFromObject(CObject3D& object) {
    target = &object;
    EditName->SetText(object.name);
    const bool colourable = object.type != CObject3D::kCamera;
    LabelColor->SetEnabled(colourable);
    FColor = object.color;
    FPalette.SetColor(FColor);
    FPalette.Render(true);
    // One decimal is shown, so 12.34 appears as 12.3, and OK stores what the field shows.
    EditBoxX->SetText(RealToShortString(object.px, 1));
    EditBoxY->SetText(RealToShortString(object.py, 1));
    EditBoxZ->SetText(RealToShortString(object.pz, 1));
    const bool movable = colourable && !object.IsStage();
    for (TEdit* edit : {EditBoxX, EditBoxY, EditBoxZ}) edit->SetEnabled(movable);
    DrawColor();
}

void TFormObject3DProperty::ApplyColor() {
    if (!LabelColor->Enabled()) return;
    // The alpha byte is forced to 0xff, so a translucent colour turns opaque as soon as the picker
    // writes it. This is why EditObjectProperties keeps the full old value for Cancel.
    const uint32_t c = FPalette.GetColor() | 0xff000000u;
    FColor = c;
    if (target) target->color = c;
    DrawColor();
}

void TFormObject3DProperty::DrawColor() {
    const bool colourable = LabelColor->Enabled();
    if (colourable) {
        FPreview.Fill(FColor);
        // Two nested outlines make a frame two pixels thick: 32 x 32 outside and 30 x 30 inside
        // for the preview's size.
        FPreview.DrawRectOutline(0, 0, FPreview.width, FPreview.height, 0xffff0000, 255);
        FPreview.DrawRectOutline(1, 1, FPreview.width - 2, FPreview.height - 2, 0xffff0000, 255);
        // The channels are unpacked from 0xAARRGGBB: 0xff40ff40 gives R 64, G 255, B 64.
        LabelR->SetCaption("R : " + std::to_string((FColor >> 16) & 0xff));
        LabelG->SetCaption("G : " + std::to_string((FColor >> 8) & 0xff));
        LabelB->SetCaption("B : " + std::to_string(FColor & 0xff));
        FPalette.Render(false);
    } else {
        FPreview.FillCheckerOffset(0xffffffff, 0xffe0e0e0, 6, 0, 0);
        FPalette.squareDisplay.FillCheckerOffset(0xffffffff, 0xffe0e0e0, 6, 0, 0);
        FPalette.stripDisplay.FillCheckerOffset(0xffffffff, 0xffe0e0e0, 6, 0, 0);
        LabelR->SetCaption("R : ---");
        LabelG->SetCaption("G : ---");
        LabelB->SetCaption("B : ---");
    }
    for (TLabel* label : {LabelR, LabelG, LabelB}) label->SetEnabled(colourable);
    // The images go straight onto the form's window. The hidden paint boxes get no painting of
    // their own and lend only their positions.
    FPreview.DrawToWindowAt(this, PaintBox->Left(), PaintBox->Top());
    FPalette.squareDisplay.DrawToWindowAt(this, PaintBoxGrad->Left(), PaintBoxGrad->Top());
    FPalette.stripDisplay.DrawToWindowAt(this, PaintBoxHue->Left(), PaintBoxHue->Top());
}

void TFormObject3DProperty::FormActivate(TObject*) {
    EditName->SetFocus();
    EditName->SelectAll();
}

void TFormObject3DProperty::EditNameKeyUp(TObject*, uint16_t&, TShiftState) {
    // On key-up the text already includes the key's effect, so deleting the last character turns
    // OK off at once.
    BitBtnOk->SetEnabled(!EditName->Text().empty());
}

void TFormObject3DProperty::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    FPalette.MouseDown(x, y);
    ApplyColor();
    DrawColor();
}

void TFormObject3DProperty::FormMouseMove(TObject*, TShiftState, int x, int y) {
    FPalette.MouseMove(x, y);
    // Without the drag test, merely moving the pointer over the dialog would write the picker's
    // colour into the object.
    if (FPalette.draggingSquare || FPalette.draggingHue) ApplyColor();
    DrawColor();
}

void TFormObject3DProperty::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    FPalette.MouseUp();
    ApplyColor();
    DrawColor();
    // The scene is redrawn when the button is released, not on each step of a drag; until then
    // only the dialog's own preview follows the colour.
    if (FormObject3D) FormObject3D->RedrawAll();
}

void TFormObject3DProperty::FormPaint(TObject*) { DrawColor(); }

void TFormObject3D::EditObjectProperties(int32_t index) {
    TFormObject3DProperty* dialog = FormObject3DProperty;
    CObject3D* p = FObjects.objects.Get(index);
    // With no dialog created, or an index that holds no object, the call ends without changing
    // anything.
    if (!dialog || !p) return;
    const uint32_t keptColor = p->color;
    const double keptX = p->px, keptY = p->py, keptZ = p->pz;
    dialog->LoadFromObject(*p);
    // The same dialog serves run after run, and an emptied name in an earlier run may have left OK
    // disabled.
    dialog->BitBtnOk->SetEnabled(true);
    dialog->BitBtnCancel->SetEnabled(true);
    const int result = dialog->ShowModal();
    // Cleared as soon as the run ends, so a later mouse event in the dialog has no object to write
    // to.
    dialog->target = nullptr;
    if (result == mrOk) {
        p->name = dialog->EditName->Text();
        FNewObjectColor = dialog->FColor;
        double x = 0, y = 0, z = 0;
        // All three fields must read as numbers before any is stored; one unreadable field leaves
        // the whole position as it was, while name and colour are still taken.
        if (ReadEditReal(dialog->EditBoxX, &x) && ReadEditReal(dialog->EditBoxY, &y) &&
            ReadEditReal(dialog->EditBoxZ, &z)) {
            p->px = x;
            p->py = y;
            p->pz = z;
        }
    } else {
        // The colour exactly as it was, alpha included.
        p->color = keptColor;
        p->px = keptX;
        p->py = keptY;
        p->pz = keptZ;
    }
    // Needed after Cancel as well, because the scene may still show the colour that was being
    // tried.
    RedrawAll();
}

}  // namespace tavu
