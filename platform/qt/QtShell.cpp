// The shell's open on Linux: programs started without a shell, documents and addresses through
// the desktop's opener; help as a page of ours beside the program, opened in the browser; and
// the about box shown modally.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cstdlib>

#include "platform/Translate.h"
#include "platform/qt/QtAboutBox.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtModal.h"
#include "platform/ui/ShellTarget.h"
#include "platform/ui/StartDetached.h"

namespace qtui {

int TQtApplication::ShellOpen(const std::string& file) {
    const char* path = std::getenv("PATH");
    const ui::TShellTarget target = ui::ResolveShellTarget(file, path ? path : "");
    switch (target.Kind) {
    case ui::TShellKind::Program:
        // A file that is executable but cannot be run is not a valid program.
        return ui::StartDetached(target.Path, target.Arguments) ? ui::ShellSucceeded : 11;
    case ui::TShellKind::Document:
        return QDesktopServices::openUrl(QUrl::fromLocalFile(
                   QFileInfo(QString::fromStdString(target.Path)).absoluteFilePath()))
                   ? ui::ShellSucceeded
                   : ui::SE_ERR_NOASSOC;
    case ui::TShellKind::Address:
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(target.Path)))
                   ? ui::ShellSucceeded
                   : ui::SE_ERR_NOASSOC;
    case ui::TShellKind::Failure:
        break;
    }
    return target.Error;
}

void TQtApplication::OpenHelp(const std::string& anchor) {
    // The help file's name with ".html" for ".hlp": a page of ours beside the program in the
    // build tree, and under share/kestrelwave beside the program's folder once installed.
    QString page = QString::fromStdString(FHelpFile);
    if (page.endsWith(".hlp", Qt::CaseInsensitive))
        page.chop(4);
    page += ".html";
    const QFileInfo beside(page);
    const QString installed =
        beside.dir().filePath("../" KESTRELWAVE_DATADIR "/kestrelwave/" + beside.fileName());
    if (!QFileInfo::exists(page) && QFileInfo::exists(installed))
        page = installed;
    if (!QFileInfo::exists(page)) {
        MessageBox(TrArg(Tr("Messages", "Cannot find the help file %1."), {page.toStdString()}),
                   FTitle, ui::MB_ICONWARNING);
        return;
    }
    QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
    url.setFragment(QString::fromStdString(anchor));
    if (!QDesktopServices::openUrl(url))
        MessageBox(TrArg(Tr("Messages", "Cannot open the help file %1 in a browser."),
                         {page.toStdString()}),
                   FTitle, ui::MB_ICONWARNING);
}

void TQtApplication::HelpContents() {
    OpenHelp("contents");
}

void TQtApplication::HelpContext(int topic) {
    OpenHelp("topic" + std::to_string(topic));
}

void TQtApplication::ShowAboutBox(const ui::TAboutBox& box) {
    TQtAboutBox dialog(box);
    ExecModal(dialog);
}

} // namespace qtui
