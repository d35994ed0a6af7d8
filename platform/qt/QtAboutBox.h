// The about box as a Qt dialog: name and version, the maker's web page and mail, help, close.
#pragma once

#include <QDialog>

#include "platform/ui/Application.h"

namespace qtui {

class TQtAboutBox : public QDialog {
public:
    explicit TQtAboutBox(const ui::TAboutBox& box);
};

} // namespace qtui
