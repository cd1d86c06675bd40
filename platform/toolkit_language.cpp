#include "platform/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/forms_button.h"

namespace platform {

namespace {

TToolkitLanguage gLanguage = TToolkitLanguage::English;

// The toolkit's Japanese texts, loaded once.
QTranslator* JapaneseTexts() {
    static QTranslator* translator = nullptr;
    static bool tried = false;
    if (!tried && QCoreApplication::instance()) {
        tried = true;
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            translator = t;
        else
            delete t;
    }
    return translator;
}

}  // namespace

void SetToolkitLanguage(TToolkitLanguage language) {
    if (!QCoreApplication::instance() || language == gLanguage) return;
    // Dates, sizes and file kinds in the toolkit's dialogs follow the language too; English gives
    // back the locale the program started with.
    static const QLocale startLocale;
    gLanguage = language;
    TBitBtn::FollowToolkitLanguage();
    QLocale::setDefault(language == TToolkitLanguage::Japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                                               : startLocale);
    QTranslator* japanese = JapaneseTexts();
    if (!japanese) return;
    if (language == TToolkitLanguage::Japanese)
        QCoreApplication::installTranslator(japanese);
    else
        QCoreApplication::removeTranslator(japanese);
}

TToolkitLanguage ToolkitLanguage() {
    return gLanguage;
}

}  // namespace platform
