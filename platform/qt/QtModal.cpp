// The running modal dialogs, innermost last, and the end that closes them.
#include "platform/qt/QtModal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "platform/Warnings.h"

namespace qtui {
namespace {

std::vector<QPointer<QDialog>> running;
bool ending = false;

void SayInstead(const QDialog& dialog) {
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog))
        StandardError().Warn(box->text().toStdString());
}

} // namespace

int ExecModal(QDialog& dialog) {
    if (ending) {
        SayInstead(dialog);
        return QDialog::Rejected;
    }
    running.emplace_back(&dialog);
    const int result = dialog.exec();
    running.pop_back();
    return ending ? int(QDialog::Rejected) : result;
}

int ModalDepth() {
    return static_cast<int>(running.size());
}

void EndModals() {
    ending = true;
    for (const QPointer<QDialog>& dialog : running)
        if (dialog) {
            SayInstead(*dialog);
            dialog->reject();
        }
    // Qt's own dialogs open boxes of their own (a file dialog's "already exists", "not
    // found") that never pass through ExecModal: every modal window shown closes too.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        const bool own = std::find(running.begin(), running.end(), dialog) != running.end();
        if (dialog && !own && dialog->isVisible() && dialog->isModal()) {
            SayInstead(*dialog);
            dialog->reject();
        }
    }
}

bool Ending() {
    return ending;
}

QString Shown(const std::string& text, int characters) {
    QString shown = QString::fromStdString(text);
    if (shown.size() > characters)
        shown = shown.left(characters / 2) + QChar(0x2026) + shown.right(characters / 2);
    return shown;
}

QString ShownMessage(const std::string& text) {
    const QString cut = Shown(text, 400);
    QString shown;
    int run = 0;
    for (const QChar c : cut) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > 60) {
            shown += QChar(0x200B); // zero-width space: a line may break here
            run = 1;
        }
        shown += c;
    }
    return shown;
}

} // namespace qtui
