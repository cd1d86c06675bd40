/*
 * Runs menu entries by finding the active document's controller, asking the user where an amount
 * or a choice is needed, and then calling the controller's command. Without an active controller
 * the document commands return quietly. Commands that take a progress callback run inside a
 * progress scope held in its own block, so it has ended before the window is laid out again. The
 * pattern fill goes a longer way: it sizes the area, asks about large ones, checks memory, and
 * only then paints between the controller's begin and end of a filter step.
 */
#include "commands/select_menu_commands.h"

#include "commands/command_context.h"
#include "commands/command_host.h"
#include "commands/command_texts.h"
#include "commands/selection_dialogs.h"
#include "document/manga_undo.h"
#include "document/manga_control.h"
#include "filters/cloud_noise.h"
#include "filters/pattern_effect.h"
#include "image/progress_display.h"
#include "image/time_ms.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_up_down.h"
#include "support/filter_target.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

// The amount dialog under its caption; the pixel count, or 0 when cancelled or without a document.
int32_t AskAmount(uint8_t captionId) {
    // The same form serves five commands, so the caption is set on each call, and the millimetre
    // label is refreshed before the form shows. A cancel and an amount of 0 look alike to the
    // caller, which treats both as nothing to do.
    TFormSelectExtend& form = SelectExtendForm();
    form.SetCaption(GetMessageText(captionId));
    form.UpdateMmLabel();
    if (form.ShowModal() != platform::mrOk) return 0;
    return form.Pixels();
}

// Looks for the controller before the dialog, so nobody is asked for an amount that no document
// could use. The run callback fetches the program's progress itself, which happens while the
// progress scope is alive.
template <class Run>
void WithAmount(uint8_t captionId, Run run) {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    const int32_t pixels = AskAmount(captionId);
    if (pixels <= 0) return;
    {
        CProgressScope progress(false);
        // Clamped before the cast because int16_t ends at 32767: an amount of 40000 would
        // otherwise wrap to -25536.
        run(*c, int16_t(std::min(pixels, 32767)));
    }
    if (CCommandHost* host = GetCommandHost()) host->LayoutDocumentWindow();
}

template <class Run>
void WithProgress(Run run) {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    {
        CProgressScope progress(false);
        run(*c);
    }
    if (CCommandHost* host = GetCommandHost()) host->LayoutDocumentWindow();
}

}  // namespace

void CmdExtendSelection() {
    WithAmount(93, [](CMangaEvent& c, int16_t n) { c.CmdSelectExtend(nullptr, n, GetProgramProgress()); });
}

void CmdShrinkSelection() {
    WithAmount(94, [](CMangaEvent& c, int16_t n) { c.CmdSelectShrink(nullptr, n, GetProgramProgress()); });
}

void CmdBlurSelection() {
    WithAmount(95, [](CMangaEvent& c, int16_t n) { c.CmdSelectGauss(nullptr, n, GetProgramProgress()); });
}

void CmdExtendLayerRegion() {
    WithAmount(97, [](CMangaEvent& c, int16_t n) { c.CmdLayerExtend(nullptr, n, GetProgramProgress()); });
}

void CmdShrinkLayerRegion() {
    WithAmount(98, [](CMangaEvent& c, int16_t n) { c.CmdLayerShrink(nullptr, n, GetProgramProgress()); });
}

void CmdHomogenizeLayer(uint8_t level) {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    {
        CProgressScope progress(false);
        c->CmdLayerHomogenize(nullptr, level, GetProgramProgress());
    }
    if (CCommandHost* host = GetCommandHost()) host->LayoutDocumentWindow();
}

void CmdSelectionToRect() {
    WithProgress([](CMangaEvent& c) { c.CmdSelectToRect(nullptr, GetProgramProgress()); });
}

// The captures by reference hold because WithProgress calls the lambda before it returns. For a
// missing or a vector layer the command leaves the selection and the undo list as they were.
void CmdLayerToSelection(int32_t layerIndex, uint8_t add) {
    WithProgress([&](CMangaEvent& c) { c.CmdSelectPixels(nullptr, layerIndex, add != 0, GetProgramProgress()); });
}

// Does not go through WithAmount because the form also supplies the band's position, taken from
// the combo box index together with the pixel count.
void CmdDrawSelectionBorder() {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    TFormSelectBorder& form = SelectBorderForm();
    form.SetCaption(GetMessageText(96));
    form.UpdateMmLabel();
    if (form.ShowModal() != platform::mrOk) return;
    {
        CProgressScope progress(false);
        const uint32_t fore = c->control ? c->control->GetForeColor() : CMangaControl::kDefaultForeColor;
        c->CmdFillBorder(nullptr, fore, form.ComboBox->ItemIndex(), int16_t(std::min(form.UpDownPixel->Position(), 32767)),
                         GetProgramProgress());
    }
    if (CCommandHost* host = GetCommandHost()) host->LayoutDocumentWindow();
}

// Works without an open document, since the settings belong to the host; only the final layout
// needs one. The form is loaded from the settings before each showing and stored back only after
// OK, so a cancel leaves them unchanged.
void CmdSelectionDisplaySettings() {
    CCommandHost* host = GetCommandHost();
    CMangaSystem* settings = host ? host->GetSettings() : nullptr;
    if (!settings) return;
    TFormSelectMode& form = SelectModeForm();
    form.Load(*settings);
    if (form.ShowModal() != platform::mrOk) return;
    form.Store(settings);
    if (ActiveCommandController()) host->LayoutDocumentWindow();
}

void ShowColorRangeWindow() {
    SelectRangeForm().ShowForDocument();
}

// Paints the pattern into the active layer, limited to the selection if there is one. Every
// refusal (no layer, the large-area question declined, the memory check, a busy document) returns
// before BeginFilter, so it leaves no filter step begun.
void DrawPattern(CCommandHost& host, CMangaEvent& controller, int32_t kind) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer) return;
    CMangaSelect* select = doc->GetActiveSelect();
    // A selection whose mask has no tiles counts as no selection, and the whole layer is filled.
    CImageTile8* mask = select && select->mask.HasTiles() ? &select->mask : nullptr;
    int64_t w = layer->GetWidth(), h = layer->GetHeight();
    if (mask) {
        const NRECT b = mask->GetPixelBounds();
        w = b.width;
        h = b.height;
    }
    // The limit itself already asks: 2048 * 2048 is 4194304, equal to kLargePatternArea, while
    // 2048 * 2047 stays below. The product is formed in 64 bits, so large sides do not overflow.
    if (w * h >= kLargePatternArea) {
        const std::string text = InLanguage(kLargeAreaQuestion) + "\n\n" + std::to_string(w) + " * " +
                                 std::to_string(h) + " pixel";
        if (ShowMessageBox(host.GetActiveWindow(), text, kMessageIconInformation, kMessageButtonsOkCancel) !=
            kMessageAnswerOk)
            return;
    }
    const bool paints = layer->kind == CMangaLayer::kKind32 || layer->kind == CMangaLayer::kKind8;
    TLayerEffect effect = PatternFillEffect(*layer, mask, kind == 1);
    // The undo packing mode has to be in the effect before AllowLayerEffect judges it. Layers that
    // are neither 32-bit nor 8-bit skip that check because nothing is painted on them.
    if (controller.undo) effect.packMode = controller.undo->packMode;
    if (paints && !AllowLayerEffect(*doc, *layer, effect)) return;
    bool outOfMemory = false;
    {
        CProgressScope progress(false);
        if (IsDocumentBusy()) return;
        TFilterTarget target;
        target.progress = GetProgramProgress();
        target.mask = mask;
        target.offsetX = layer->prop.ofsx;
        target.offsetY = layer->prop.ofsy;
        CBusyScope busy;
        if (layer->kind == CMangaLayer::kKind32 || layer->kind == CMangaLayer::kKind8) {
            // Both patterns are recorded under this one caption, sand included. EndFilter below
            // runs even when drawing fails, so the step begun here is closed either way.
            controller.BeginFilter(nullptr, "Filter (Cloud)");
            target.rect = NRECT(0, 0, layer->GetWidth(), layer->GetHeight());
            if (mask) {
                const NRECT b = mask->GetTileBounds();
                // The mask lies in canvas coordinates and the target rectangle in the layer's,
                // hence the subtraction: with a layer offset of 128, mask tiles starting at x 256
                // give a rectangle starting at 128. These are tile bounds, which can be wider than
                // the selected pixels; the mask in the target does the exact limiting.
                target.rect = NRECT(b.x - layer->prop.ofsx, b.y - layer->prop.ofsy, b.width, b.height);
            }
            const uint32_t fore = controller.control ? controller.control->GetForeColor() : CMangaControl::kDefaultForeColor;
            const uint32_t back = controller.control ? controller.control->GetBackColor() : CMangaControl::kDefaultBackColor;
            bool drawn = true;
            if (layer->kind == CMangaLayer::kKind32) {
                drawn = kind == 0 ? CloudNoise(target, &layer->tiles32, fore, back)
                                  : SandNoise(target, &layer->tiles32, fore, back);
            } else {
                // An 8-bit layer holds ink amounts and not colours, so both colours are reduced to
                // densities first.
                const uint8_t foreInk = CMangaControl::Density(fore), backInk = CMangaControl::Density(back);
                drawn = kind == 0 ? CloudNoise8(target, &layer->tiles8, foreInk, backInk)
                                  : SandNoise8(target, &layer->tiles8, foreInk, backInk);
            }
            controller.EndFilter();
            outOfMemory = !drawn;
        }
    }
    // Shown only here, after the block has ended the progress display and the busy state, so the
    // message does not wait inside them.
    if (outOfMemory) ShowMessageBox(host.GetActiveWindow(), "Not enough memory", kMessageIconWarning, kMessageButtonsOk);
    host.RedrawCanvas();
}

void CmdDrawPattern(int32_t kind) {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    // A new seed for each menu call makes repeated fills differ. DrawPattern leaves the seed
    // alone, so a caller that sets a fixed one gets a repeatable starting point.
    SetCloudSeed(GetTimeMs());
    DrawPattern(*GetCommandHost(), *c, kind);
}

}  // namespace tavu
