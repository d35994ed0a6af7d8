// The translations of the user's locale: the program's own texts from kestrelwave_LANG.qm,
// beside the program in the build tree or under share/kestrelwave once installed, and Qt's own
// (the buttons of its boxes and dialogs) from Qt's folder.
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <filesystem>

#include "platform/Translate.h"
#include "platform/qt/Desktop.h"

namespace qtui {

namespace {

QTranslator& ProgramTranslator() {
    static QTranslator translator;
    return translator;
}

QTranslator& QtTranslator() {
    static QTranslator translator;
    return translator;
}

QString ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(program.parent_path().string());
}

} // namespace

void LoadTranslations() {
    const QDir folder(ProgramFolder());
    for (const QString& translations :
         {folder.filePath("translations"),
          folder.filePath("../" KESTRELWAVE_DATADIR "/kestrelwave/translations")})
        if (ProgramTranslator().load(QLocale(), "kestrelwave", "_", translations))
            break;
    if (ProgramTranslator().isEmpty())
        return;
    SetTranslator([](const char* context, const char* text) {
        const QString translated = ProgramTranslator().translate(context, text);
        return translated.isEmpty() ? std::string(text) : translated.toStdString();
    });
}

void InstallQtTranslations() {
    // Only where the program speaks the language too: a German box with English text reads
    // worse than an English one.
    if (ProgramTranslator().isEmpty())
        return;
    if (QtTranslator().load(QLocale(), "qtbase", "_",
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&QtTranslator());
}

} // namespace qtui
