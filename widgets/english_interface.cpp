/*
 * Switches live windows between Japanese and English by overwriting captions, hints, status texts
 * and combo box items from registered tables. What is overwritten is first recorded under the
 * form's serial number, and the switch back replays that record and then drops it. Tables and
 * records share one registry, so tables must be registered before a switch can use them. A
 * whole-program switch visits the live windows in a fixed order, while the show hook brings a
 * single window into line with the current language as it appears.
 */
#include "widgets/english_interface.h"

#include <algorithm>
#include <map>
#include <set>

#include "image/runtime_info.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_control.h"
#include "platform/forms_form.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/toolkit_language.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

struct TRegisteredList {
    std::string window;
    std::string list;
    std::vector<std::string> items;
    // When false, the list is left with nothing selected after its items are replaced.
    bool keepSelection;
};

// What the switch to English replaced in one window, to be put back by the switch to Japanese.
struct TKeptText {
    std::string component;  // empty for the window's own caption
    TEnglishProperty property;
    std::string text;
};
struct TKeptList {
    std::string component;
    std::vector<std::string> items;
};
// The flag covers the texts alone: lists can be replaced while it is still false, so code that
// asks whether anything needs restoring must look at both.
struct TKeptWindow {
    bool english = false;
    std::vector<TKeptText> texts;
    std::vector<TKeptList> lists;
};

struct TRegistry {
    std::map<std::string, TEnglishWindow> windows;
    // Each class name once, in order of first registration, which the map above can't tell because
    // it sorts by name.
    std::vector<std::string> registrationOrder;
    std::vector<TRegisteredList> lists;
    // By the form's serial number.
    std::map<uint64_t, TKeptWindow> kept;
};

TRegistry& Registry() {
    // Built on first use, so a registration made during static initialisation elsewhere still
    // finds a constructed registry.
    static TRegistry registry;
    return registry;
}

// Tries a menu item before a control. A component that is neither, or that lacks the property,
// gives an empty string, and SetText correspondingly does nothing for it.
std::string GetText(TComponent* c, TEnglishProperty property) {
    switch (property) {
        case TEnglishProperty::Caption:
            if (auto* item = dynamic_cast<TMenuItem*>(c)) return item->Caption();
            if (auto* control = dynamic_cast<TControl*>(c)) return control->Caption();
            break;
        case TEnglishProperty::Hint:
            if (auto* item = dynamic_cast<TMenuItem*>(c)) return item->Hint();
            if (auto* control = dynamic_cast<TControl*>(c)) return control->Hint();
            break;
        case TEnglishProperty::StatusText:
            if (auto* bar = dynamic_cast<TStatusBar*>(c)) return bar->SimpleText();
            break;
    }
    return std::string();
}

void SetText(TComponent* c, TEnglishProperty property, const std::string& text) {
    switch (property) {
        case TEnglishProperty::Caption:
            if (auto* item = dynamic_cast<TMenuItem*>(c)) item->SetCaption(text);
            else if (auto* control = dynamic_cast<TControl*>(c)) control->SetCaption(text);
            break;
        case TEnglishProperty::Hint:
            if (auto* item = dynamic_cast<TMenuItem*>(c)) item->SetHint(text);
            else if (auto* control = dynamic_cast<TControl*>(c)) control->SetHint(text);
            break;
        case TEnglishProperty::StatusText:
            if (auto* bar = dynamic_cast<TStatusBar*>(c)) bar->SetSimpleText(text);
            break;
    }
}

// Looks at the components directly owned first, then descends into each in turn, so a direct
// component wins over a deeper one of the same name. Null when the name is nowhere below.
TComponent* FindNamed(const TComponent* in, const std::string& name) {
    if (TComponent* c = in->FindComponent(name)) return c;
    for (int i = 0; i < in->ComponentCount(); ++i)
        if (TComponent* c = FindNamed(in->Components(i), name)) return c;
    return nullptr;
}

// Forgets what was kept of windows that no longer live.
void ForgetClosedWindows() {
    std::map<uint64_t, TKeptWindow>& kept = Registry().kept;
    std::set<uint64_t> live;
    for (TForm* f : LiveForms()) live.insert(f->Serial());
    // Erasing yields the next iterator, so the loop header must not advance it as well.
    for (auto it = kept.begin(); it != kept.end();)
        it = live.count(it->first) ? std::next(it) : kept.erase(it);
}

bool IsKept(const TKeptWindow& kept, const std::string& component, TEnglishProperty property) {
    for (const TKeptText& k : kept.texts)
        if (k.component == component && k.property == property) return true;
    return false;
}

void KeepText(TKeptWindow& kept, const std::string& component, TEnglishProperty property,
              const std::string& text) {
    // The first text kept wins. If a table names the same component and property twice, the second
    // pass would read back the English just set, and recording that would lose the Japanese
    // original.
    if (!IsKept(kept, component, property)) kept.texts.push_back({component, property, text});
}

void ApplyListsOf(TForm* form, TKeptWindow& kept) {
    for (const TRegisteredList& l : Registry().lists) {
        if (l.window != form->ClassName()) continue;
        // A name that is missing or isn't a combo box is skipped without a record, so the restore
        // has nothing to undo for it.
        auto* combo = dynamic_cast<TComboBox*>(FindEnglishTarget(form, l.list));
        if (!combo) continue;
        TKeptList keptList{l.list, {}};
        for (int i = 0; i < combo->Items().Count(); ++i) keptList.items.push_back(combo->Items().Strings(i));
        // Each English item takes the place of the window's entry at its index, the index being what
        // the window's code reads: an entry without an English item stays as it is and English items
        // past the window's entries are left out, so that no choice is lost and the selection keeps
        // its meaning.
        std::vector<std::string> items = keptList.items;
        // Entries A, B, C with English items X, Y become X, Y, C; with four English items the
        // fourth is dropped.
        for (size_t i = 0; i < items.size() && i < l.items.size(); ++i) items[i] = l.items[i];
        kept.lists.push_back(std::move(keptList));
        // Read before the items are replaced, since the index has to be set again afterwards.
        const int selected = combo->ItemIndex();
        combo->Items().Assign(items);
        combo->SetItemIndex(l.keepSelection ? selected : -1);
    }
}

// With onlyNew, a text the switch has set before is left as it is now: the window may have put a text
// of its own there since (a caption it makes from the catalogue as it opens).
void ApplyTextsOf(TForm* form, TKeptWindow& kept, bool refresh = true, bool onlyNew = false) {
    auto it = Registry().windows.find(form->ClassName());
    if (it == Registry().windows.end()) return;
    const TEnglishWindow& window = it->second;
    // The window's own routines enclose the table: before runs ahead of the table texts, and after
    // runs last and so can override them.
    if (refresh && window.before) window.before();
    for (const TEnglishText& t : window.texts) {
        // An empty component name stands for the window itself, for which only the caption is
        // handled.
        if (onlyNew && IsKept(kept, *t.component ? t.component : "", t.property)) continue;
        if (!*t.component) {
            if (t.property != TEnglishProperty::Caption) continue;
            KeepText(kept, std::string(), t.property, form->Caption());
            form->SetCaption(t.text);
            continue;
        }
        if (TComponent* c = FindEnglishTarget(form, t.component)) {
            // The current text must be kept before it is overwritten on the next line.
            KeepText(kept, t.component, t.property, GetText(c, t.property));
            SetText(c, t.property, t.text);
        }
    }
    if (refresh && window.after) window.after();
}

// Puts back lists, then texts, and clears the record before running the window's routines, so
// ShowsEnglish already answers false while they run.
void RestoreWindow(TForm* form, TKeptWindow& kept) {
    for (const TKeptList& l : kept.lists) {
        auto* combo = dynamic_cast<TComboBox*>(FindEnglishTarget(form, l.component));
        if (!combo) continue;
        const int selected = combo->ItemIndex();
        combo->Items().Clear();
        for (const std::string& item : l.items) combo->Items().Add(item);
        // The selection carries over by index if the restored list still reaches it: with three
        // items, index 2 stays and index 3 becomes -1.
        combo->SetItemIndex(selected < int(l.items.size()) ? selected : -1);
    }
    for (const TKeptText& t : kept.texts) {
        if (t.component.empty()) form->SetCaption(t.text);
        else if (TComponent* c = FindEnglishTarget(form, t.component)) SetText(c, t.property, t.text);
    }
    // Clearing the flag and both lists lets the next switch to English keep the texts afresh.
    kept = TKeptWindow();
    // The texts the window composes at run time, again from the catalogue, now Japanese.
    auto it = Registry().windows.find(form->ClassName());
    if (it == Registry().windows.end()) return;
    if (it->second.before) it->second.before();
    if (it->second.after) it->second.after();
}

// The live windows in the order the switch visits them.
std::vector<TForm*> FormsInOrder() {
    // Classes from the fixed order come first, then other registered classes as they were
    // registered, then live forms of no listed class. Several windows of one class keep their
    // order among the live forms.
    const TRegistry& r = Registry();
    std::vector<std::string> classes = EnglishWindowOrder();
    for (const std::string& name : r.registrationOrder)
        if (std::find(classes.begin(), classes.end(), name) == classes.end()) classes.push_back(name);
    const std::vector<TForm*> live = LiveForms();
    std::vector<TForm*> out;
    for (const std::string& name : classes)
        for (TForm* f : live)
            if (f->ClassName() == name) out.push_back(f);
    // Windows without a table still have their lists.
    for (TForm* f : live)
        if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    return out;
}

void SwitchToEnglish(TForm* form) {
    TKeptWindow& kept = Registry().kept[form->Serial()];
    if (kept.english) return;
    // Set before the texts are applied, so a nested call made by the window's own routine returns
    // at the check above instead of starting over.
    kept.english = true;
    ApplyTextsOf(form, kept);
}

void ShowHook(TForm* form) { ApplyInterfaceLanguage(form); }

}  // namespace

const std::vector<std::string>& EnglishWindowOrder() {
    static const std::vector<std::string> order = {
        "TMainForm",           "TFormNew",           "TFormColor",          "TFormPalette",
        "TFormPaletteProp",    "TFormLayer",         "TFormLayerProperty",  "TFormLayerHalftone",
        "TFormObject",         "TFormObjectText",    "TFormObjectProperty", "TFormObject3D",
        "TFormControl",        "TFormAlign",         "TFormToolbar",        "TFormNavi",
        "TFormBrushControl",   "TFormBrushDesign",   "TFormBrush",          "TFormResize2",
        "TFormResample",       "TFormRasterizeOption", "TFormPSDOption",    "TFormExport",
        "TFormFillerProperty", "TFormObjectFiller",  "TAboutBox",           "TFormRot",
        "TFormProgress",       "TFormPrintOut",      "TFormTextureProperty", "TFormZoom",
        "TFormSelectBorder",   "TFormSelectRange",   "TFormSelectMode",     "TFormGridSet",
        "TFormSleepPSD",       "TFormEnv",           "TFormDither",         "TFormCustomLayer",
        "TFormHomo",           "TFormFilterLevel",   "TFormFilterTonecurve", "TFormFilterChannel",
        "TFormFilterHSV",      "TFormFilterBalance", "TFormFilterPoster",   "TFormFilterReduction",
        "TFormFilterGauss",    "TFormFilterMotion",  "TFormFilterRadial",   "TFormFilterMosaic",
        "TFormFilterNoise",    "TFormFilterConcent", "TFormFilterRyusen",   "TFormFilterUni"};
    return order;
}

// Replaces the whole entry, including texts AddEnglishTexts put there earlier, but a class already
// known keeps its place in the order.
void RegisterEnglishWindow(const std::string& windowClass, TEnglishWindow window) {
    TRegistry& r = Registry();
    if (!r.windows.count(windowClass)) r.registrationOrder.push_back(windowClass);
    r.windows[windowClass] = std::move(window);
}

void AddEnglishTexts(const std::string& windowClass, const std::vector<TEnglishText>& texts) {
    TRegistry& r = Registry();
    // Must be tested before the lookup below, which creates the entry.
    if (!r.windows.count(windowClass)) r.registrationOrder.push_back(windowClass);
    std::vector<TEnglishText>& to = r.windows[windowClass].texts;
    // Appended texts are applied after the existing ones, so for the same component and property
    // the later one shows.
    to.insert(to.end(), texts.begin(), texts.end());
}

const TEnglishWindow* FindEnglishWindow(const std::string& windowClass) {
    const TRegistry& r = Registry();
    auto it = r.windows.find(windowClass);
    // The pointer stays valid while other classes are registered, since map entries don't move,
    // but registering this class again changes what it points to.
    return it == r.windows.end() ? nullptr : &it->second;
}

// Window class and list name together are the key: a second registration replaces the items and
// the selection rule in place, so a list is never applied twice in one pass.
void RegisterEnglishItemList(const std::string& windowClass, const std::string& list,
                             std::vector<std::string> items, bool keepSelection) {
    TRegistry& r = Registry();
    for (TRegisteredList& l : r.lists) {
        if (l.window == windowClass && l.list == list) {
            l.items = std::move(items);
            l.keepSelection = keepSelection;
            return;
        }
    }
    r.lists.push_back({windowClass, list, std::move(items), keepSelection});
}

void ApplyEnglishItemLists() {
    for (TForm* form : FormsInOrder()) {
        TKeptWindow& kept = Registry().kept[form->Serial()];
        // A window whose lists were already replaced is passed over; applying them again would
        // record the English items as the originals.
        if (!kept.english && kept.lists.empty()) ApplyListsOf(form, kept);
    }
}

void ApplyEnglishInterface() {
    CWaitCursorScope wait;
    ForgetClosedWindows();
    // Lists go first because this call skips windows already marked English, and SwitchToEnglish
    // sets that mark.
    ApplyEnglishItemLists();
    for (TForm* form : FormsInOrder()) SwitchToEnglish(form);
    SetToolkitLanguage(TToolkitLanguage::English);
}

void ApplyJapaneseInterface() {
    CWaitCursorScope wait;
    ForgetClosedWindows();
    for (TForm* form : FormsInOrder()) {
        auto it = Registry().kept.find(form->Serial());
        // A window without a record was never changed and is left alone, its refresh routines
        // included.
        if (it != Registry().kept.end()) RestoreWindow(form, it->second);
    }
    SetToolkitLanguage(TToolkitLanguage::Japanese);
}

void ApplyInterfaceLanguage(TForm* form) {
    if (!form) return;
    // Creates an empty record for a window seen for the first time. The reference holds even if
    // the window's routines lead to records for other windows, because map insertion doesn't move
    // entries.
    TKeptWindow& kept = Registry().kept[form->Serial()];
    const bool english = GetRuntimeInfo().language == 1;
    if (english && !kept.english) {
        // The lists may already be English from ApplyEnglishItemLists while the texts are not.
        if (kept.lists.empty()) ApplyListsOf(form, kept);
        SwitchToEnglish(form);
    } else if (english) {
        // Components a window makes after it was switched (a document window's panels and pop-up
        // menus) get their texts as it shows; the window's refresh routines have run already.
        ApplyTextsOf(form, kept, false, true);
    } else if (!english && (kept.english || !kept.lists.empty())) {
        // Reached also when only lists were replaced; a window with nothing kept is not touched.
        RestoreWindow(form, kept);
    }
}

TComponent* FindEnglishTarget(const TForm* form, const std::string& name) { return FindNamed(form, name); }

void FollowInterfaceLanguageOnShow() { SetFormShowHook(&ShowHook); }

bool ShowsEnglish(const TForm* form) {
    // Looks up without inserting, so asking leaves no record behind; an unknown window counts as
    // not English.
    auto it = Registry().kept.find(form->Serial());
    return it != Registry().kept.end() && it->second.english;
}

}  // namespace tavu
