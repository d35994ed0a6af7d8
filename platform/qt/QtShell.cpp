// The shell's open on Linux: programs started without a shell, documents and addresses through
// the desktop's opener; help as a page of ours beside the program, opened in the browser; and
// the about box shown modally.
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <cstdlib>

#include "platform/qt/QtAboutBox.h"
#include "platform/qt/QtApplication.h"
#include "platform/ui/ShellTarget.h"

namespace qtui {

int TQtApplication::ShellOpen(const std::string& file) {
    const char* path = std::getenv("PATH");
    const ui::TShellTarget target = ui::ResolveShellTarget(file, path ? path : "");
    switch (target.Kind) {
    case ui::TShellKind::Program: {
        QStringList arguments;
        for (const std::string& argument : target.Arguments)
            arguments << QString::fromStdString(argument);
        // A file that is executable but cannot be run is not a valid program.
        return QProcess::startDetached(QString::fromStdString(target.Path), arguments)
                   ? ui::ShellSucceeded
                   : 11;
    }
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
    // The help file's name with ".html" for ".hlp": a page of ours, installed beside the program.
    QString page = QString::fromStdString(FHelpFile);
    if (page.endsWith(".hlp", Qt::CaseInsensitive))
        page.chop(4);
    page += ".html";
    if (!QFileInfo::exists(page)) {
        QMessageBox::warning(nullptr, QString::fromStdString(FTitle),
                             QString("Cannot find the help file %1.").arg(page));
        return;
    }
    QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
    url.setFragment(QString::fromStdString(anchor));
    if (!QDesktopServices::openUrl(url))
        QMessageBox::warning(nullptr, QString::fromStdString(FTitle),
                             QString("Cannot open the help file %1 in a browser.").arg(page));
}

void TQtApplication::HelpContents() {
    OpenHelp("contents");
}

void TQtApplication::HelpContext(int topic) {
    OpenHelp("topic" + std::to_string(topic));
}

void TQtApplication::ShowAboutBox(const ui::TAboutBox& box) {
    TQtAboutBox dialog(box);
    dialog.exec();
}

} // namespace qtui
