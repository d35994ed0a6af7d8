// Layout of the about box: the name large, the version and the maker below, a row of buttons.
#include "platform/qt/QtAboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtGuard.h"

namespace qtui {

TQtAboutBox::TQtAboutBox(const ui::TAboutBox& box) {
    setWindowTitle(QString("About %1").arg(QString::fromStdString(box.Product)));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QString::fromStdString(box.Product), this);
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    name->setFont(font);
    layout->addWidget(name);
    layout->addWidget(
        new QLabel(QString("Version %1").arg(QString::fromStdString(box.Version)), this));
    layout->addWidget(new QLabel("A skinned volume control for the desktop.", this));
    layout->addWidget(new QLabel(QString::fromStdString(box.WebPage), this));

    auto* buttons = new QHBoxLayout();
    auto addButton = [&](const char* caption, const char* name, std::function<void()> action) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [action] {
            if (action)
                Guarded(action);
        });
        buttons->addWidget(button);
        return button;
    };
    addButton("&Web page", "btWebPage", box.OnWebPage);
    addButton("&Mail", "btMail", box.OnMail);
    addButton("&Help", "btHelp", box.OnHelp);
    QPushButton* close = addButton("&Close", "btClose", [this] { accept(); });
    close->setDefault(true);
    layout->addLayout(buttons);
}

} // namespace qtui
