/*
 * Shows the strokes of the active document's analyser and lets the menu change its hold time or
 * empty its list. The analyser is never stored: handlers ask the host for it when they run, so a
 * switch of document takes effect at the next event, and null means there is nothing to show or
 * change. Resizing, painting and scrolling end in Redraw, which does nothing until FormCreate has
 * made the view and the window is visible.
 */
#include "panels/brushes/form_stroke_analyze.h"

#include "brush/stroke_analyzer.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "platform/forms_menus.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/services_screen.h"
#include "support/config_file.h"

namespace tavu {

using namespace platform;

TFormStrokeAnalyze* FormStrokeAnalyze = nullptr;

namespace {
constexpr const char* kStrokeAnalyzeWindowSection = "StrokeAnalyzeWindow";
}  // namespace

// Null has two sources: the host has set no callback, or the callback finds no analyser.
CStrokeAnalyzer* HostActiveStrokeAnalyzer() {
    const TBrushPanelHost& host = BrushPanelHost();
    return host.activeStrokeAnalyzer ? host.activeStrokeAnalyzer() : nullptr;
}

// Builds the controls first and connects the handlers last, so the size set here does not reach
// FormResize. The view is still null at this point; FormCreate makes it.
TFormStrokeAnalyze::TFormStrokeAnalyze()
    : TForm("TFormStrokeAnalyze", TFormStyle::StayOnTop, TBorderStyle::SizeToolWin) {
    FormStrokeAnalyze = this;
    SetCaption(Sjis(u8"ストローク解析"));
    SetFont("Tahoma", 11);
    SetClientSize(210, 214);
    SetVisible(false);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);
    ScrollBarY = new TScrollBar(this, "ScrollBarY", true);
    ScrollBarY->SetAlign(TAlign::Right);
    ScrollBarY->SetWidth(17);
    ScrollBarY->SetEnabled(false);
    ScrollBarY->SetTabStop(false);
    MainMenu = new TMainMenu(this, "MainMenu");
    AnalyzerItem = new TMenuItem(MainMenu->Items(), "AnalyzerItem", Sjis(u8"解析(&A)"));
    AnalyzeTimeItem = new TMenuItem(AnalyzerItem, "AnalyzeTimeItem", Sjis(u8"リスト破棄までの時間(&T)"));
    AnalyzeHoldItem = new TMenuItem(AnalyzeTimeItem, "AnalyzeHoldItem", Sjis(u8"破棄しない(&H)"));
    new TMenuItem(AnalyzeTimeItem, "N2", "-");
    Analyze30Item = new TMenuItem(AnalyzeTimeItem, "Analyze30Item", Sjis(u8"30秒"));
    Analyze10Item = new TMenuItem(AnalyzeTimeItem, "Analyze10Item", Sjis(u8"10秒"));
    Analyze3Item = new TMenuItem(AnalyzeTimeItem, "Analyze3Item", Sjis(u8"3秒"));
    Analyze1Item = new TMenuItem(AnalyzeTimeItem, "Analyze1Item", Sjis(u8"1秒"));
    // Only the starting mark; AnalyzerItemClick sets the marks again from the active analyser.
    Analyze1Item->SetChecked(true);
    AnalyzeClearItem = new TMenuItem(AnalyzerItem, "AnalyzeClearItem", Sjis(u8"リストの破棄(&C)"));
    new TMenuItem(AnalyzerItem, "N1", "-");
    AnalyzeExportItem = new TMenuItem(AnalyzerItem, "AnalyzeExportItem", Sjis(u8"エクスポート(&E)"));
    AnalyzeExportItem->SetEnabled(false);
    ViewItem = new TMenuItem(MainMenu->Items(), "ViewItem", Sjis(u8"表示(&V)"));

    // This item heads the menu, so its click arrives as the menu opens, in time to refresh the
    // marks.
    AnalyzerItem->OnClick = [this](TObject* s) { AnalyzerItemClick(s); };
    AnalyzeHoldItem->OnClick = [this](TObject* s) { AnalyzeHoldItemClick(s); };
    Analyze30Item->OnClick = [this](TObject* s) { Analyze30ItemClick(s); };
    Analyze10Item->OnClick = [this](TObject* s) { Analyze10ItemClick(s); };
    Analyze3Item->OnClick = [this](TObject* s) { Analyze3ItemClick(s); };
    Analyze1Item->OnClick = [this](TObject* s) { Analyze1ItemClick(s); };
    AnalyzeClearItem->OnClick = [this](TObject* s) { AnalyzeClearItemClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnMouseWheelDown = [this](TObject* s, TShiftState shift, TPoint pos, bool& handled) {
        FormMouseWheelDown(s, shift, pos, handled);
    };
    OnMouseWheelUp = [this](TObject* s, TShiftState shift, TPoint pos, bool& handled) {
        FormMouseWheelUp(s, shift, pos, handled);
    };
    ScrollBarY->OnScroll = [this](TObject* s, TScrollCode, int&) { ScrollBarYScroll(s); };
    // OnChange is connected as well as OnScroll so that a position set by code also redraws the
    // rows.
    ScrollBarY->OnChange = [this](TObject* s) { ScrollBarYScroll(s); };
}

TFormStrokeAnalyze::~TFormStrokeAnalyze() {
    if (FormStrokeAnalyze == this) FormStrokeAnalyze = nullptr;
    // The handlers go first so that a resize or paint during teardown cannot call into a
    // half-destroyed form. The view goes before the components because it was given ScrollBarY,
    // which DestroyComponents removes.
    OnResize = nullptr;
    OnPaint = nullptr;
    view.reset();
    DestroyComponents();
}

void TFormStrokeAnalyze::FormCreate(TObject*) {
    view = std::make_unique<CMangaViewStroke>(ScrollBarY);
    const CConfigFile* config = BrushPanelHost().config;
    int32_t left = 0;
    // "Left" serves as the sign that a placement was saved; without it the other three keys are
    // ignored and the default position is used.
    if (!config || !config->GetNum(kStrokeAnalyzeWindowSection, "Left", left)) {
        PlaceDefault();
        return;
    }
    // The current values stand in for keys that are absent, since the results of the reads below
    // are not checked.
    int32_t top = Top(), width = ClientWidth(), height = ClientHeight();
    config->GetNum(kStrokeAnalyzeWindowSection, "Top", top);
    config->GetNum(kStrokeAnalyzeWindowSection, "ClientWidth", width);
    config->GetNum(kStrokeAnalyzeWindowSection, "ClientHeight", height);
    // Moves the window at its present outer size, then applies the stored size, which is that of
    // the client area.
    SetBounds(left, top, Width(), Height());
    SetClientSize(width, height);
}

// Later resize or paint events find a null view and return.
void TFormStrokeAnalyze::FormDestroy(TObject*) { view.reset(); }

void TFormStrokeAnalyze::FormResize(TObject*) {
    if (!view || !Visible()) return;
    CStrokeAnalyzer* analyzer = HostActiveStrokeAnalyzer();
    // The view gets the client area less the scroll bar and the status bar: 210 by 214 leaves 193
    // by 195 with bars of 17 and 19. Without an analyser it gets a null list.
    view->Resize(this, analyzer ? &analyzer->strokes : nullptr, ClientWidth() - ScrollBarY->Width(),
                 ClientHeight() - StatusBar->Height());
    Redraw();
}

void TFormStrokeAnalyze::Redraw() {
    if (!view || !Visible()) return;
    CStrokeAnalyzer* analyzer = HostActiveStrokeAnalyzer();
    view->Draw(this, analyzer ? &analyzer->strokes : nullptr);
}

void TFormStrokeAnalyze::FormPaint(TObject*) { Redraw(); }
void TFormStrokeAnalyze::ScrollBarYScroll(TObject*) { Redraw(); }

// The wheel does not scroll the rows; the host decides what to do with it. The first argument is
// true for down and false for up.
void TFormStrokeAnalyze::FormMouseWheelDown(TObject*, TShiftState shift, TPoint pos, bool& handled) {
    HostForwardWheel(true, shift, pos, handled);
}

void TFormStrokeAnalyze::FormMouseWheelUp(TObject*, TShiftState shift, TPoint pos, bool& handled) {
    HostForwardWheel(false, shift, pos, handled);
}

void TFormStrokeAnalyze::UncheckTimeItems() {
    for (TMenuItem* item : {AnalyzeHoldItem, Analyze30Item, Analyze10Item, Analyze3Item, Analyze1Item})
        item->SetChecked(false);
}

// Derives the marks from the analyser instead of from the last click, as each document may have
// its own hold time.
void TFormStrokeAnalyze::AnalyzerItemClick(TObject*) {
    CStrokeAnalyzer* analyzer = HostActiveStrokeAnalyzer();
    if (!analyzer) return;
    // Clearing comes first so that a time matching no item, such as 1234, leaves all five
    // unmarked.
    UncheckTimeItems();
    switch (analyzer->holdTime) {
        // Times are in milliseconds, and 0 stands for keeping the list without a limit.
        case 0: AnalyzeHoldItem->SetChecked(true); break;
        case 30000: Analyze30Item->SetChecked(true); break;
        case 10000: Analyze10Item->SetChecked(true); break;
        case 3000: Analyze3Item->SetChecked(true); break;
        case 1000: Analyze1Item->SetChecked(true); break;
        default: break;
    }
}

// With no active analyser the choice is dropped, not remembered for the next document. The marks
// are left to AnalyzerItemClick.
void TFormStrokeAnalyze::SetHoldTime(uint32_t ms) {
    if (CStrokeAnalyzer* analyzer = HostActiveStrokeAnalyzer()) analyzer->holdTime = ms;
}

void TFormStrokeAnalyze::AnalyzeHoldItemClick(TObject*) { SetHoldTime(0); }
void TFormStrokeAnalyze::Analyze30ItemClick(TObject*) { SetHoldTime(30000); }
void TFormStrokeAnalyze::Analyze10ItemClick(TObject*) { SetHoldTime(10000); }
void TFormStrokeAnalyze::Analyze3ItemClick(TObject*) { SetHoldTime(3000); }
void TFormStrokeAnalyze::Analyze1ItemClick(TObject*) { SetHoldTime(1000); }

void TFormStrokeAnalyze::AnalyzeClearItemClick(TObject* sender) {
    CStrokeAnalyzer* analyzer = HostActiveStrokeAnalyzer();
    if (!analyzer) return;
    analyzer->Clear();
    // Goes through FormResize and not just Redraw, so the view is sized again with the emptied
    // list before it draws. The hold time is unaffected.
    FormResize(sender);
}

// Puts the window in the lower left corner of the primary screen's work area: with a full-screen
// client height of 1000 and a window height of 250, the top is 750.
void TFormStrokeAnalyze::PlaceDefault() {
    SetBounds(0, GetSystemMetrics(SM_CYFULLSCREEN) - Height(), Width(), Height());
}

// Stores the client size, not the outer size, to match what FormCreate restores. "Left" must be
// among the keys written, or the rest would be ignored on reading.
void TFormStrokeAnalyze::SavePlacement() {
    CConfigFile* config = BrushPanelHost().config;
    if (!config) return;
    config->SetNum(kStrokeAnalyzeWindowSection, "Left", Left());
    config->SetNum(kStrokeAnalyzeWindowSection, "Top", Top());
    config->SetNum(kStrokeAnalyzeWindowSection, "ClientWidth", ClientWidth());
    config->SetNum(kStrokeAnalyzeWindowSection, "ClientHeight", ClientHeight());
}

}  // namespace tavu
