// The modal dialogs of the Qt layer, known while they run, so that an end asked by a signal can
// close every one of them and no new one holds the program up; and message texts fitted to the
// screen.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

namespace qtui {

// Runs the dialog modally. While the program is ending it is not shown at all (Rejected).
int ExecModal(QDialog& dialog);
// How many modal dialogs are running now.
int ModalDepth();
// Closes every modal dialog, those opened later as well; a message box says its text on
// standard error instead.
void EndModals();
bool Ending();

// A text as a box or menu shows it: cut in the middle past `characters`, so that a long stored
// text cannot make a box taller or a menu wider than the screen; what is stored stays whole.
QString Shown(const std::string& text, int characters);
// A message box's text: cut, and with places to break a long run without blanks (a path).
QString ShownMessage(const std::string& text);

} // namespace qtui
