// The switch of the running program between Japanese and English. Every window is built with Japanese
// texts; the switch to English sets the interface language to English, so that every text fetched from
// the message catalogue from then on is English, and overwrites the texts the windows were built with.
// Each window gives its English texts as a table by component name, registered when the window is made;
// the switch applies the drop-down lists first, then the windows in a fixed order, each window's
// refresh routines around its texts. The Japanese texts a window had are kept as they are replaced, so
// that the switch back to Japanese puts them back. A window shown for the first time after a switch
// (a document window, a dialog made when it is opened) is brought to the current language as it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class TComponent;
class TForm;
}

namespace tavu {

enum class TEnglishProperty : uint8_t { Caption, Hint, StatusText };

struct TEnglishText {
    // The component's name; empty for the window's own caption.
    const char* component;
    // ASCII; '\t' separates a menu caption from its shortcut text.
    const char* text;
    TEnglishProperty property = TEnglishProperty::Caption;
};

// A drop-down list whose items the switch replaces; items separated by '\n'.
struct TEnglishList {
    const char* component;
    const char* items;
    bool keepSelection = true;
};

struct TEnglishWindow {
    std::vector<TEnglishText> texts;
    // The window's own routines that rebuild texts it composes at run time, run before and after
    // its table.
    std::function<void()> before;
    std::function<void()> after;
};

// The English texts of the window of that class (the one instance made at start); a second
// registration replaces the first.
void RegisterEnglishWindow(const std::string& windowClass, TEnglishWindow window);

// Adds texts to those of that class (registering the class when it has none yet).
void AddEnglishTexts(const std::string& windowClass, const std::vector<TEnglishText>& texts);

// The registered texts of that class; null when none.
const TEnglishWindow* FindEnglishWindow(const std::string& windowClass);

// A drop-down list whose items the switch replaces, as many and in the same order as the Japanese
// ones, so that the selected index keeps its meaning; keepSelection false leaves no selection. Each
// item stands in for the window's entry at its index: the list never gains or loses an entry.
void RegisterEnglishItemList(const std::string& windowClass, const std::string& list,
                             std::vector<std::string> items, bool keepSelection = true);

// Refills the registered lists.
void ApplyEnglishItemLists();

// Sets every registered text of every live window, with the hourglass cursor; the language must be
// English already. A window that does not exist, or a name that finds no component, is passed over.
void ApplyEnglishInterface();

// Puts back the Japanese texts and list items of every window the English switch changed, then runs
// the windows' refresh routines; the language must be Japanese already.
void ApplyJapaneseInterface();

// Brings one window to the current interface language: English texts when the language is English
// and the window is still Japanese, its kept Japanese texts in the other case.
void ApplyInterfaceLanguage(platform::TForm* form);

// Makes every window that is shown follow the current language from now on (see above).
void FollowInterfaceLanguageOnShow();

// The component of that name in the window, or in a component the window owns (the items of a pop-up
// menu, the controls of a panel); null when none.
platform::TComponent* FindEnglishTarget(const platform::TForm* form, const std::string& name);

// Whether the window shows its English texts now.
bool ShowsEnglish(const platform::TForm* form);

// The windows in the order the switch visits them; a class not listed comes after them in the order
// of registration.
const std::vector<std::string>& EnglishWindowOrder();

}  // namespace tavu
