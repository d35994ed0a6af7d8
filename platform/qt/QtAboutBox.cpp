// Layout of the about box: the name large, the version and the maker below, a row of buttons.
#include "platform/qt/QtAboutBox.h"
#include "platform/Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtGuard.h"

namespace qtui {

// Builds the complete dialog in the constructor, top to bottom in the order the widgets are added.
// The widgets have the dialog as parent and are deleted with it. The callbacks of the box
// description are copied into the click handlers, so the description need not outlive the
// constructor.
TQtAboutBox::TQtAboutBox(const ui::TAboutBox& box) {
    setWindowTitle(QString::fromStdString(TrArg(Tr("About", "About %1"), {box.Product})));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QString::fromStdString(box.Product), this);
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    name->setFont(font);
    layout->addWidget(name);
    layout->addWidget(
        new QLabel(QString::fromStdString(TrArg(Tr("About", "Version %1"), {box.Version})), this));
    layout->addWidget(new QLabel(
        QString::fromStdString(Tr("About", "A skinned volume control for the desktop.")), this));
    layout->addWidget(new QLabel(QString::fromStdString(box.WebPage), this));

    // Made without a parent; addLayout below hands the row to the outer layout, which then owns
    // it.
    auto* buttons = new QHBoxLayout();
    auto addButton = [&](const std::string& caption, const char* name,
                         std::function<void()> action) {
        auto* button = new QPushButton(QString::fromStdString(caption), this);
        // The object name stays the same in every language, unlike the caption, so a button can be
        // looked up by it.
        button->setObjectName(name);
        // The action is captured by value because the handler outlives this call. A button with an
        // empty action is still shown, and a click on it does nothing.
        connect(button, &QPushButton::clicked, this, [action] {
            if (action)
                Guarded(action);
        });
        buttons->addWidget(button);
        return button;
    };
    addButton(Tr("About", "&Web page"), "btWebPage", box.OnWebPage);
    addButton(Tr("About", "&Mail"), "btMail", box.OnMail);
    addButton(Tr("About", "&Help"), "btHelp", box.OnHelp);
    QPushButton* close = addButton(Tr("About", "&Close"), "btClose", [this] { accept(); });
    // Enter presses the default button, so it closes the box.
    close->setDefault(true);
    layout->addLayout(buttons);
}

} // namespace qtui
