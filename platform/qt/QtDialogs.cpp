// The colour dialog and the file dialogs, with the filters turned into Qt's form.
#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>
#include <QUrl>

#include "platform/qt/QtApplication.h"
#include "platform/qt/QtModal.h"

namespace qtui {
namespace {

// "Description|*.a;*.b|Other|*.*" as Qt writes it: "Description (*.a *.b);;Other (*.*)".
QString QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Parts are taken in pairs, at 0 and 1, then 2 and 3. A last part without a partner is
    // dropped, and an empty filter gives an empty result.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        QString description = parts[i];
        // Qt takes the patterns from the parentheses, so a description with its own is cut first:
        // "Sounds (*.wav)" with "*.wav" becomes "Sounds" and then "Sounds (*.wav)" again, not two
        // sets.
        if (description.contains('('))
            description = description.left(description.indexOf('(')).trimmed();
        filters << QString("%1 (%2)").arg(description, patterns);
    }
    return filters.join(";;");
}

// Writes dialog.FileName only when a file was accepted; on cancel the caller's structure is
// untouched.
bool RunFileDialog(ui::TFileDialog& dialog, QFileDialog::AcceptMode mode) {
    QFileDialog box(nullptr, QString::fromStdString(dialog.Title),
                    QString::fromStdString(dialog.InitialDir), QtFilter(dialog.Filter));
    box.setAcceptMode(mode);
    // Opening needs a file that exists, while saving must accept a name not yet there.
    box.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                    : QFileDialog::AnyFile);
    // Windows file names are not case-sensitive: the patterns match either case.
    box.setOption(QFileDialog::DontUseNativeDialog);
    // Only the case flag is cleared; the rest of the dialog's filter stays as Qt set it.
    box.setFilter(box.filter() & ~QDir::CaseSensitive);
    if (!dialog.DefaultExt.empty())
        box.setDefaultSuffix(QString::fromStdString(dialog.DefaultExt));
    // The caller's places are added after the sidebar's present ones, since setSidebarUrls
    // replaces the whole list.
    QList<QUrl> places = box.sidebarUrls();
    for (const std::string& place : dialog.Places)
        places << QUrl::fromLocalFile(QString::fromStdString(place));
    box.setSidebarUrls(places);
    if (ExecModal(box) != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.FileName = box.selectedFiles().first().toStdString();
    return true;
}

} // namespace

// The given colour is the dialog's starting choice, and it is overwritten only on acceptance.
bool TQtApplication::ChooseColor(gdi::TColor& color) {
    QColorDialog dialog(QColor(gdi::RedOf(color), gdi::GreenOf(color), gdi::BlueOf(color)));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    const QColor chosen = dialog.selectedColor();
    color =
        gdi::Rgb(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                 static_cast<std::uint8_t>(chosen.blue()));
    return true;
}

bool TQtApplication::OpenFileDialog(ui::TFileDialog& dialog) {
    return RunFileDialog(dialog, QFileDialog::AcceptOpen);
}

bool TQtApplication::SaveFileDialog(ui::TFileDialog& dialog) {
    return RunFileDialog(dialog, QFileDialog::AcceptSave);
}

} // namespace qtui
