// A text of both languages is picked by the language in force when it is asked for, with the name put
// where each language's word order wants it.
#include <gtest/gtest.h>

#include "image/runtime_info.h"
#include "support/language_text.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

TEST(LanguageText, PickedByTheLanguageInForceWithTheNameInItsPlace) {
    const TLanguageText question = {u8"%0 を削除しますか？", u8"Delete %0?"};
    const std::string name = Utf8ToSjis("下書き%0");  // a name may hold the mark itself: it is put in once
    GetRuntimeInfo().language = 0;
    EXPECT_EQ(SjisToUtf8(InLanguage(question, name)), "下書き%0 を削除しますか？");
    EXPECT_EQ(SjisToUtf8(InLanguage(question)), "%0 を削除しますか？");
    GetRuntimeInfo().language = 1;
    EXPECT_EQ(InLanguage(question, "sketch"), "Delete sketch?");
    // Any language other than English shows the Japanese text, as the program starts.
    GetRuntimeInfo().language = 2;
    EXPECT_EQ(SjisToUtf8(InLanguage(question, "a")), "a を削除しますか？");
    GetRuntimeInfo().language = 0;
}

TEST(LanguageText, TwoNamesGoWhereEachLanguagePutsThem) {
    const TLanguageText move = {u8"%1 に %0 を移します", u8"Move %0 to %1"};
    GetRuntimeInfo().language = 1;
    EXPECT_EQ(InLanguage(move, "a%1", "b%0"), "Move a%1 to b%0");
    GetRuntimeInfo().language = 0;
    EXPECT_EQ(SjisToUtf8(InLanguage(move, "a%1", "b%0")), "b%0 に a%1 を移します");
    const TLanguageText one = {u8"%1 だけ", u8"only %1"};
    EXPECT_EQ(SjisToUtf8(InLanguage(one, "a", "b")), "b だけ");
}

}  // namespace
}  // namespace tavu
