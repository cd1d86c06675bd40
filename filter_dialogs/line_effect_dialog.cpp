/*
 * Runs the controls, the preview and the final painting shared by the dialogs that draw strokes. A
 * slider move draws a fast preview and stamps the time; the timer follows with a full one once the
 * values have rested. Apply draws the strokes as 8-bit coverage of the whole canvas, then paints
 * the foreground colour through it into the layer. Derived dialogs supply Draw and their own
 * controls. Preview and Apply both reseed the random generator with the seed taken in Prepare,
 * right before drawing, so they start from the same random sequence.
 */
#include "filter_dialogs/line_effect_dialog.h"

#include <cstdio>
#include <initializer_list>
#include <optional>

#include "document/apply_mask.h"
#include "document/document_busy.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/masked_rect.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_dialog_host.h"
#include "filter_dialogs/filter_form_texts.h"
#include "image/blt_info.h"
#include "image/progress.h"
#include "image/progress_display.h"
#include "image/random.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// A fast preview draws one-pixel lines once a full one has taken longer than this.
constexpr uint32_t kSlowPreviewMs = 150;
// The full preview follows once the controls have rested this long.
constexpr uint32_t kRestMs = 800;
constexpr int32_t kRowHeight = 24;

CMangaControl* ControlOf(TMDIChild* child) { return child->event.control; }

uint32_t ForeColour(TMDIChild* child) {
    CMangaControl* c = ControlOf(child);
    return c ? c->GetForeColor() : CMangaControl::kDefaultForeColor;
}

// Null means no selection; one whose mask has no tiles counts as none, so the strokes are then not
// limited by it.
CImageTile8* SelectionMask(CMangaEngine& doc) {
    CMangaSelect* select = doc.GetActiveSelect();
    return select && select->mask.HasTiles() ? &select->mask : nullptr;
}

}  // namespace

// A slider step is half a pixel, and 2.54 cm per inch times 10 gives millimetres: position 100 at
// 600 dpi is 50 px, 50 * 2.54 / 600 * 10 = 2.12 mm. A dpi of 0 or less is read as 600, which also
// avoids the division by zero.
std::string StrokeWidthText(int32_t position, int32_t dpi) {
    const double px = position * 0.5;
    const double mm = px * 2.54 / (dpi > 0 ? dpi : 600) * 10;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f px / %.2f mm", px, mm);
    return text;
}

TLineEffectDialog::TLineEffectDialog(std::string className, int32_t width, int32_t height, int32_t left,
                                     int32_t top)
    : TFilterDialog(std::move(className), "Filter (Line)", TFilterPreviewMode::Canvas),
      rowTop_(top),
      rowLeft_(left) {
    SetClientSize(width, height);
    // AddSliderRow places a row and moves rowTop_ down, so the order of these calls is the order
    // on screen, and a derived constructor continues below them.
    TrackBarLen = AddSliderRow("LabelLength", "TrackBarLen", "LabelLenValue", 4, 100, 50, &LabelLength, &LabelLenValue);
    TrackBarWidth =
        AddSliderRow("LabelWidth", "TrackBarWidth", "LabelWidthValue", 4, 100, 33, &LabelWidth, &LabelWidthValue);
    TrackBarDensity = AddSliderRow("LabelDensity", "TrackBarDensity", "LabelDensityValue", 1, 100, 25, &LabelDensity,
                                   &LabelDensityValue);
    TrackBarLenRandom = AddSliderRow("LabelLineRandom", "TrackBarLenRandom", "LabelLenRandomValue", 0, 100, 20,
                                     &LabelLineRandom, &LabelLenRandomValue);
    TrackBarDensityRandom = AddSliderRow("LabelDensityRandom", "TrackBarDensityRandom", "LabelDensityRandomValue", 0,
                                         100, 20, &LabelDensityRandom, &LabelDensityRandomValue);
    TrackBarWidthRandom = AddSliderRow("LabelWidthRandom", "TrackBarWidthRandom", "LabelWidthRandomValue", 0, 100, 0,
                                       &LabelWidthRandom, &LabelWidthRandomValue);
    // "50.00 px / 2.12 mm" is longer than the other values: its slider is shorter, and its label
    // runs to the dialog's edge.
    TrackBarWidth->SetBounds(rowLeft_ + 84, TrackBarWidth->Top(), 170, 24);
    LabelWidthValue->SetBounds(rowLeft_ + 260, LabelWidthValue->Top(), width - rowLeft_ - 264, 13);
    // Same order as the bars array in ButtonResetClick, which pairs them by index; the values
    // repeat the start positions given above.
    defaults_ = {50, 33, 25, 20, 20, 0};
    CheckBoxAADraw = new TCheckBox(this, "CheckBoxAADraw");
    CheckBoxAADraw->SetBounds(8, height - 56, 160, 17);
    CheckBoxAADraw->SetChecked(true);
    CheckBoxAADraw->OnClick = [this](TObject*) { UpdatePreview(false); };
    ButtonReset = new TButton(this, "ButtonReset");
    ButtonReset->SetBounds(width - 260, height - 60, 84, 25);
    ButtonReset->OnClick = [this](TObject*) { ButtonResetClick(); };
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(width - 168, height - 60, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(width - 86, height - 60, 75, 25);
    okButton = BitBtnOk;
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetBounds(0, height - 22, width, 22);
    Timer = new TTimer(this, "Timer", 100);
    // Stays off until Prepare has taken the seed and placed the effect.
    Timer->SetEnabled(false);
    Timer->OnTimer = [this](TObject*) { TimerTimer(); };
    ApplyFormTexts(this, kLineEffectTexts, kLineEffectTextCount);
    OnShow = [this](TObject*) { UpdatePreview(false); };
}

// A null label or valueOut leaves that part of the row out. A value label is stored with its
// slider in valueLabels_, from which UpdateLabels refreshes its number.
TTrackBar* TLineEffectDialog::AddSliderRow(const char* label, const char* bar, const char* value, int32_t min,
                                           int32_t max, int32_t position, TLabel** labelOut, TLabel** valueOut) {
    if (label) {
        auto* l = new TLabel(this, label);
        l->SetBounds(rowLeft_, rowTop_ + 6, 80, 13);
        if (labelOut) *labelOut = l;
    }
    auto* t = new TTrackBar(this, bar);
    t->SetBounds(rowLeft_ + 84, rowTop_, 200, 24);
    t->SetMin(min);
    t->SetMax(max);
    t->SetFrequency(10);
    t->SetPosition(position);
    // Assigned after SetPosition, so setting the start value does not call the handler while the
    // dialog is still being built.
    t->OnChange = [this](TObject*) { TrackBarLenChange(); };
    if (valueOut) {
        *valueOut = new TLabel(this, value);
        (*valueOut)->SetBounds(rowLeft_ + 290, rowTop_ + 6, 40, 13);
        valueLabels_.emplace_back(*valueOut, t);
    }
    // With a first top of 8, the six shared rows stand at 8 to 128 and the next one starts at 152.
    rowTop_ += kRowHeight;
    return t;
}

// Optional part of the dialog: other methods test UpDownWaveNum to learn whether these controls
// exist. The two sliders take the next rows, while left and top place the wave count alone, so the
// caller must choose a top clear of those rows.
void TLineEffectDialog::AddWaveControls(int32_t left, int32_t top) {
    TrackBarWavePower = AddSliderRow("LabelWavePower", "TrackBarWavePower", "LabelWavePowerValue", 0, 50, 10,
                                     &LabelWavePower, &LabelWavePowerValue);
    TrackBarWavePhase = AddSliderRow("LabelWavePhase", "TrackBarWavePhase", "LabelWavePhaseValue", 0, 100, 0,
                                     &LabelWavePhase, &LabelWavePhaseValue);
    LabelWaveNum = new TLabel(this, "LabelWaveNum");
    LabelWaveNum->SetBounds(left, top + 4, 70, 13);
    EditWaveNum = new TEdit(this, "EditWaveNum");
    EditWaveNum->SetBounds(left + 76, top, 50, 21);
    UpDownWaveNum = new TUpDown(this, "UpDownWaveNum");
    UpDownWaveNum->SetBounds(left + 126, top, 16, 21);
    UpDownWaveNum->SetMin(0);
    UpDownWaveNum->SetMax(1024);
    UpDownWaveNum->SetAssociate(EditWaveNum);
    UpDownWaveNum->SetPosition(0);
    // Restarts the rest time without drawing; the timer finds the new count through State(), so a
    // preview is not drawn for each key typed.
    const auto changed = [this] {
        if (!updating) lastChange = FilterClockMs();
    };
    UpDownWaveNum->OnChanging = [changed](TObject*, bool&) { changed(); };
    UpDownWaveNum->OnMouseDown = [changed](TObject*, TMouseButton, TShiftState, int, int) { changed(); };
    EditWaveNum->OnKeyDown = [changed](TObject*, uint16_t&, TShiftState) { changed(); };
}

void TLineEffectDialog::ReadCommon(TLineEffectParam* p) const {
    p->length = TrackBarLen->Position() * 0.01;
    // A quarter pixel of half width per step equals the half pixel of full width that
    // StrokeWidthText shows: 33 gives 8.25 here and 16.5 px on the label.
    p->halfWidth = TrackBarWidth->Position() * 0.25;
    p->density = TrackBarDensity->Position() * 0.01;
    p->lengthJitter = TrackBarLenRandom->Position() * 0.01;
    p->spacingJitter = TrackBarDensityRandom->Position() * 0.01;
    p->widthJitter = TrackBarWidthRandom->Position() * 0.01;
    p->antiAlias = CheckBoxAADraw->Checked();
    if (UpDownWaveNum) {
        p->waveCount = UpDownWaveNum->Position();
        p->waveAmplitude = TrackBarWavePower->Position() * 0.01;
        p->wavePhase = TrackBarWavePhase->Position() * 0.01;
    }
}

void TLineEffectDialog::Prepare(TMDIChild* child) {
    // One seed serves the whole run of the dialog, so a redraw after a slider move restarts the
    // same random sequence instead of scattering the strokes anew.
    seed = FilterClockMs();
    CMangaLayer* layer = child->document->GetActiveLayer();
    // A 1-bit layer cannot hold grey edges, so the smoothing choice is locked there.
    CheckBoxAADraw->SetEnabled(!layer || layer->kind != CMangaLayer::kKind1);
    PlaceEffect(*child->document);
    Timer->SetEnabled(true);
    // Takes the starting values as the baseline, so opening the dialog does not count as a change
    // for the timer.
    SaveState();
}

void TLineEffectDialog::Execute() {
    TFilterDialog::Execute();
    // Stops the timer that Prepare started, once the base class's run has returned.
    Timer->SetEnabled(false);
}

// Snapshot compared as a whole by ParamsChanged, so a control left out here cannot bring the
// delayed preview. CheckBoxAADraw is left out because its click draws a full preview itself.
std::vector<int32_t> TLineEffectDialog::State() {
    std::vector<int32_t> s = {TrackBarLen->Position(),       TrackBarWidth->Position(),
                              TrackBarDensity->Position(),   TrackBarLenRandom->Position(),
                              TrackBarDensityRandom->Position(), TrackBarWidthRandom->Position()};
    if (UpDownWaveNum) {
        s.push_back(int16_t(UpDownWaveNum->Position()));
        s.push_back(TrackBarWavePower->Position());
        s.push_back(TrackBarWavePhase->Position());
    }
    AppendState(&s);
    return s;
}

// Makes the current values the baseline and clears mouseReleased, so ParamsChanged is false until
// something changes again.
void TLineEffectDialog::SaveState() {
    mouseReleased = false;
    saved_ = State();
    StatusBar->SetSimpleText("");
    lastChange = FilterClockMs();
}

// A released mouse counts as a change by itself, even when the control values equal the saved
// ones.
bool TLineEffectDialog::ParamsChanged() { return mouseReleased || State() != saved_; }

void TLineEffectDialog::TrackBarLenChange() {
    // Set while ButtonResetClick moves the sliders, which would otherwise draw a preview for each
    // of them.
    if (updating) return;
    UpdatePreview(true);
    // Stamped after drawing, so the rest time does not include the time the fast preview took.
    lastChange = FilterClockMs();
}

void TLineEffectDialog::TimerTimer() {
    if (!Visible()) return;
    if (UpDownWaveNum) {
        // Strength and phase have no use with a count of 0. The state is polled here, and compared
        // before it is set so that an idle tick leaves the controls alone.
        const bool on = UpDownWaveNum->Position() != 0;
        for (TControl* c : std::initializer_list<TControl*>{TrackBarWavePower, TrackBarWavePhase, LabelWavePower,
                                                            LabelWavePowerValue, LabelWavePhase, LabelWavePhaseValue})
            if (c->Enabled() != on) c->SetEnabled(on);
    }
    // With the last change at 1000 ms, the first tick later than 1800 ms draws the full preview.
    // SaveState comes first, so the following ticks find nothing changed.
    if (ParamsChanged() && FilterClockMs() - lastChange > kRestMs) {
        SaveState();
        UpdatePreview(false);
    }
}

void TLineEffectDialog::ButtonResetClick() {
    updating = true;
    // A dialog's own reset may choose the defaults (the speed lines' presets).
    ResetOwnControls();
    TTrackBar* bars[] = {TrackBarLen, TrackBarWidth, TrackBarDensity, TrackBarLenRandom, TrackBarDensityRandom,
                         TrackBarWidthRandom};
    // Runs after ResetOwnControls because that call may replace defaults_; the count of six must
    // match both arrays.
    for (size_t i = 0; i < 6; ++i) bars[i]->SetPosition(defaults_[i]);
    if (UpDownWaveNum) {
        UpDownWaveNum->SetPosition(0);
        TrackBarWavePower->SetPosition(10);
        TrackBarWavePhase->SetPosition(0);
    }
    updating = false;
    UpdatePreview(false);
    // Records the reset values, so the timer does not repeat the full preview just drawn.
    SaveState();
}

void TLineEffectDialog::UpdateLabels() {
    // The width label is skipped because it shows pixels and millimetres instead of the slider's
    // raw position.
    for (const auto& [label, bar] : valueLabels_)
        if (label != LabelWidthValue) label->SetCaption(std::to_string(bar->Position()));
    TMDIChild* child = FilterActiveChild();
    const int32_t dpi = child && child->document ? child->document->dpi : 600;
    LabelWidthValue->SetCaption(StrokeWidthText(TrackBarWidth->Position(), dpi));
}

// The fast form serves sliders in motion: it shows no wait cursor and may thin the lines. The full
// form measures its own duration, which decides how later fast ones are drawn.
void TLineEffectDialog::UpdatePreview(bool fast) {
    TMDIChild* child = FilterActiveChild();
    if (!child || !child->document) return;
    UpdateLabels();
    CMangaView& view = child->view;
    view.BeginFilterPreview();
    CMangaEngine& doc = *child->document;
    CMangaLayer* layer = doc.GetActiveLayer();
    if (!layer) return;
    std::optional<CWaitCursorScope> wait;
    if (!fast) wait.emplace();
    TLineEffectParam settings;
    ReadCommon(&settings);
    settings.mask = SelectionMask(doc);
    // The preview tiles belong to the layer, which may be shifted on the canvas, so the strokes
    // need its offset to land in the right place.
    settings.offsetX = layer->prop.ofsx;
    settings.offsetY = layer->prop.ofsy;
    settings.cullRect = view.GetVisibleCanvasRect();
    // The preview shows the window's part only: strokes are cut to it, making no tiles beyond it.
    settings.clipToCull = true;
    const uint32_t started = FilterClockMs();
    // After a full preview of 200 ms the fast ones use thin lines; after one of 150 ms or less
    // they keep the real widths.
    settings.thinLines = fast && lastFullPreviewMs > kSlowPreviewMs;
    CMangaControl* control = ControlOf(child);
    const uint32_t colour = ForeColour(child);
    const uint8_t density = control ? control->GetForeDensity() : 255;
    TLineEffectTarget target;
    if (layer->kind == CMangaLayer::kKind32) {
        target.grid32 = &view.previewTiles32;
        target.colour = colour;
    } else if (layer->kind == CMangaLayer::kKind8 || (layer->kind == CMangaLayer::kKind1 && view.info->zoom <= 0.5)) {
        // The reduced levels of a 1-bit layer are 8-bit.
        target.grid8 = &view.previewTiles8;
        target.ink = density;
    } else if (layer->kind == CMangaLayer::kKind1) {
        target.grid1 = &view.previewTiles1;
        target.ink = control ? control->GetForeBit() : 1;
    }
    // At most one grid is set above. For another kind of layer none is, and nothing is drawn,
    // though the view is still redrawn.
    if (target.grid32 || target.grid8 || target.grid1) {
        // Reseeding must directly precede the drawing: without it each redraw would continue the
        // random sequence and show different strokes.
        SeedRandom(seed);
        const NRECT extent(0, 0, doc.width, doc.height);
        if (settings.mask && view.previewMask)
            DrawPreviewInSelection(settings, target, view, *view.previewMask, extent, layer->prop.protectAlpha);
        else
            Draw(settings, target, extent, view.previewScale);
    }
    // Fast previews are not timed, so a quick thin-line one cannot make the full drawing look
    // cheap.
    if (!fast) lastFullPreviewMs = FilterClockMs() - started;
    CMangaView::Redraw(&view, child, true, false, false);
}

void TLineEffectDialog::DrawPreviewInSelection(TLineEffectParam settings, const TLineEffectTarget& target,
                                               CMangaView& view, CImageTile8& selection, const NRECT& extent,
                                               bool protectAlpha) {
    // The strokes become coverage in canvas pixels of the preview level, where the selection's
    // level lies too; the colour then goes through both into the layer's preview, which is placed
    // at the layer's offset on that level.
    CImageTile8 coverage;
    if (!coverage.Resize(int32_t(selection.width), int32_t(selection.height))) return;
    // The coverage starts at the canvas origin, not at the layer's, so the offsets are cleared;
    // settings is a copy, and the caller's values stay as they were.
    settings.offsetX = 0;
    settings.offsetY = 0;
    TLineEffectTarget strokes;
    strokes.grid8 = &coverage;
    // Full ink makes this pure coverage; the real colour or density enters in the masked paint
    // below.
    strokes.ink = 255;
    Draw(settings, strokes, extent, view.previewScale);
    const NRECT b = coverage.GetTileBounds();
    if (b.IsEmpty()) return;
    int32_t ox = 0, oy = 0;
    view.GetPreviewLayerOffset(&ox, &oy);
    // From canvas to layer position on the preview level: coverage at x 64 with a layer offset of
    // 16 is painted at x 48 of the layer's tiles.
    const int32_t dx = b.x - ox, dy = b.y - oy;
    if (target.grid32) {
        TBltInfo32 op;
        op.mode = protectAlpha ? 12 : 25;
        op.color = target.colour;
        ApplyMaskedRect32(op, target.grid32, dx, dy, &coverage, b.x, b.y, b.width, b.height, &selection);
    } else if (target.grid8) {
        TBltInfo8 op;
        op.mode = 15;
        op.paintValue = target.ink;
        ApplyMaskedRect8(op, target.grid8, dx, dy, &coverage, b.x, b.y, b.width, b.height, &selection);
    } else if (target.grid1) {
        TBltInfo8 op;
        // No paint value is set for 1-bit tiles: the ink bit acts through the choice of mode
        // alone.
        op.mode = target.ink ? 2 : 7;
        ApplyMaskedRect1(op, target.grid1, dx, dy, &coverage, b.x, b.y, b.width, b.height, &selection);
    }
}

int64_t TLineEffectDialog::PreviewWork(const TFilterTarget& target, const TFilterGrid& grid) {
    // The strokes are cut to the window: they make the tiles of its part of the preview's grid,
    // and of the coverage a selection takes, at most.
    NRECT window = target.rect;
    window.Inflate(4, 4);
    const int64_t slots = FilterRectSlots(grid, window);
    const TFilterGrid coverage{8, grid.width, grid.height, 0};
    // A selection adds an 8-bit grid over the same slots, since DrawPreviewInSelection draws the
    // strokes into an image of its own before painting them.
    return FilterTileBytes(grid, slots) + (target.mask ? FilterGridBytes(coverage, slots) : 0);
}

TLayerEffect TLineEffectDialog::LineEffect(const CMangaEngine& doc, const CMangaLayer& layer,
                                           const CImageTile8& coverage) {
    // The colour goes through the drawn coverage into the layer's tiles under it, inside the
    // selection's tiles when there is one; the undo step records the coverage's tiles there. A
    // 1-bit result turns the coverage into dots first, in a grid of its own.
    const CMangaSelect* select = doc.GetActiveSelect();
    NRECT bounds = coverage.GetTileBounds();
    // An empty selection is treated as none, leaving the coverage's full bounds.
    if (select && !select->IsEmpty()) {
        NRECT both;
        both.Intersect(bounds, select->mask.GetTileBounds());
        bounds = both;
    }
    TLayerEffect effect;
    // No stroke tile meets the selection, so the effect stays at its defaults and records nothing.
    if (bounds.IsEmpty()) return effect;
    // Bounds are in canvas pixels, the record in the layer's own: x 100 on the canvas with a layer
    // offset of 30 is recorded at 70.
    effect.recorded = NRECT(bounds.x - layer.prop.ofsx, bounds.y - layer.prop.ofsy, bounds.width, bounds.height);
    effect.filled = effect.recorded;
    // The effect keeps pointers to the coverage here and to the selection's mask below, so both
    // must outlive it.
    effect.coverage = &coverage;
    // Tiles are made only where the strokes paint inside the selection: on a 1-bit layer (without
    // the halftone screen) where both reach half, elsewhere where both are above 0.
    const bool bits = layer.kind == CMangaLayer::kKind1 && !HalftoneResult();
    effect.least = bits ? 128 : 1;
    if (select && !select->IsEmpty()) effect.selection = &select->mask;
    if (layer.kind == CMangaLayer::kKind1 && HalftoneResult()) {
        const TFilterGrid dots{1, coverage.width, coverage.height, 0};
        effect.work = FilterGridBytes(dots, coverage.CountTiles());
    }
    return effect;
}

// Two memory checks guard the work, one before the coverage is drawn and one before the layer is
// painted; a refusal at either returns with the layer and the undo history not yet touched.
void TLineEffectDialog::Apply() {
    TMDIChild* child = FilterActiveChild();
    if (!child || !child->document || IsDocumentBusy()) return;
    CMangaEngine& doc = *child->document;
    CMangaLayer* layer = doc.GetActiveLayer();
    if (!layer || !layer->IsRaster()) return;
    // The strokes become coverage of the canvas first, which is then weighed by the tiles it
    // really holds: lines reach far fewer tiles than the page has. The coverage itself is held
    // only while the effect runs, at most a grey grid of the page.
    const TFilterGrid canvas{8, doc.width, doc.height, 0};
    if (!AllowPassing(FilterGridBytes(canvas, FilterRectSlots(canvas, NRECT(0, 0, doc.width, doc.height))),
                      "The effect"))
        return;
    CImageTile8 coverage;
    if (!coverage.Resize(doc.width, doc.height)) return;
    {
        // This progress ends with the block, before AllowLayerEffect is asked; the painting opens
        // one of its own.
        CProgressScope progress(false);
        TLineEffectParam settings;
        ReadCommon(&settings);
        settings.mask = SelectionMask(doc);
        settings.progress = GetProgramProgress();
        // Strokes outside the selection would be masked away anyway, so its pixel bounds serve to
        // cull them.
        if (settings.mask) settings.cullRect = settings.mask->GetPixelBounds();
        // Soft coverage edges are what the halftone screen turns into dots.
        if (layer->kind == CMangaLayer::kKind1 && HalftoneResult()) settings.antiAlias = true;
        TLineEffectTarget target;
        // Drawn at canvas position and scale 1.0 without a layer offset; LineEffect subtracts the
        // offset when it describes the layer area.
        target.grid8 = &coverage;
        target.ink = 255;
        // The same seed as in the preview, so the random sequence starts where the previewed one
        // did.
        SeedRandom(seed);
        Draw(settings, target, NRECT(0, 0, doc.width, doc.height), 1.0);
    }
    // Must follow the drawing, because the bounds and tile counts come from the tiles the strokes
    // really made.
    TLayerEffect effect = LineEffect(doc, *layer, coverage);
    effect.packMode = child->undo.packMode;
    if (!AllowLayerEffect(doc, *layer, effect)) return;
    CProgressScope progress(false);
    const uint32_t colour = ForeColour(child);
    NRECT changed;
    if (layer->kind == CMangaLayer::kKind32) {
        changed = ApplyMaskToLayer32(colour, &coverage, &doc, &child->undo, UndoCaption());
    } else if (layer->kind == CMangaLayer::kKind8) {
        changed = ApplyMaskToLayer8(colour, &coverage, &doc, &child->undo, UndoCaption());
    } else if (HalftoneResult()) {
        changed = ApplyMaskToLayer1Halftone(colour, &coverage, 70, doc.dpi, &doc, &child->undo, UndoCaption());
    } else {
        changed = ApplyMaskToLayer1(colour, &coverage, &doc, &child->undo, UndoCaption());
    }
    // An empty rectangle means there is no changed area to announce.
    if (!changed.IsEmpty()) NotifyLayerRectChanged(&doc, layer, changed.x, changed.y, changed.width, changed.height);
}

}  // namespace tavu
