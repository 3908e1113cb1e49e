#include "app/interface_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <string>

#include "services/settings_store.h"

namespace {

InterfaceLanguage chosen = InterfaceLanguage::Japanese;

void InstallTranslator(const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void InstallInterfaceTexts()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->property("kumironaInterfaceTexts").toBool()) return;
    app->setProperty("kumironaInterfaceTexts", true);
    int setting = 0;
    if (!TryParseDecimal(PeekSetting("Language"), setting)) setting = 0;
    chosen = InterfaceLanguageFromEnvironment(setting);
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (chosen == InterfaceLanguage::English) {
        InstallTranslator(QStringLiteral("kumirona_en"), QStringLiteral(":/i18n"));
        InstallTranslator(QStringLiteral("qtbase_en"), qtFolder);
    } else {
        InstallTranslator(QStringLiteral("qtbase_ja"), qtFolder);
    }
}

InterfaceLanguage CurrentInterfaceLanguage()
{
    return chosen;
}

QString KitText(std::string_view text)
{
    const std::string source(text);
    return QCoreApplication::translate("Kit", source.c_str());
}
