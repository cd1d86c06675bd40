#include "support/message_catalogue.h"

#include <array>
#include <utility>

#include "image/runtime_info.h"
#include "support/message_table.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

using SjisTexts = std::array<std::string, kMessageCount>;

// The source holds the texts as UTF-8; the program works in Shift-JIS, so each table is converted
// once, on its first use.
SjisTexts ConvertTexts(const char8_t* const (&texts)[kMessageCount]) {
    SjisTexts converted;
    for (int i = 0; i < kMessageCount; ++i) {
        converted[i] = Utf8ToSjis(reinterpret_cast<const char*>(texts[i]));
    }
    return converted;
}

const SjisTexts& JapaneseTexts() {
    static const SjisTexts texts = ConvertTexts(kMessageTextsJapanese);
    return texts;
}

const SjisTexts& EnglishTexts() {
    static const SjisTexts texts = ConvertTexts(kMessageTextsEnglish);
    return texts;
}

constexpr int kArgCount = 3;

std::array<std::string, kArgCount>& ArgSlots() {
    static std::array<std::string, kArgCount> slots;
    return slots;
}

void ReplaceFirst(std::string* text, const char* placeholder, const std::string& value) {
    const size_t at = text->find(placeholder);
    if (at != std::string::npos) text->replace(at, 2, value);
}

}  // namespace

std::string MessageTableJapanese(uint8_t id) {
    return id < kMessageCount ? JapaneseTexts()[id] : std::string();
}

std::string MessageTableEnglish(uint8_t id) {
    return id < kMessageCount ? EnglishTexts()[id] : std::string();
}

std::string MessageTableEmpty(uint8_t) {
    return std::string();
}

std::string GetMessageText(uint8_t id) {
    std::string text;
    switch (GetRuntimeInfo().language) {
        case 0:
            text = MessageTableJapanese(id);
            break;
        case 1:
            text = MessageTableEnglish(id);
            break;
        case 2:
            text = MessageTableEmpty(id);
            break;
        default:
            break;
    }
    // Each search starts from the beginning of the text as it stands, so a "%1" brought in by the
    // argument of "%0" is replaced like one stored in the table.
    const auto& slots = ArgSlots();
    ReplaceFirst(&text, "%0", slots[0]);
    ReplaceFirst(&text, "%1", slots[1]);
    ReplaceFirst(&text, "%2", slots[2]);
    return text;
}

void SetMessageArg(int32_t index, std::string text) {
    if (index < 0 || index >= kArgCount) return;
    ArgSlots()[index] = std::move(text);
}

}  // namespace tavu
