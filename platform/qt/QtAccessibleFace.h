// The face for assistive technology: Qt's interface of the face widget, with a child for each
// control the applet draws on it and, while it is open, the popup menu; the controls' values,
// checks and texts are compared after each paint and their changes announced.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/qt/QtAccessibleListeners.h"
#include "platform/ui/Accessible.h"

namespace qtui {

class TAccessibleParts {
public:
    TAccessibleParts(QWidget& face, QWidget& menu);
    ~TAccessibleParts();
    TAccessibleParts(const TAccessibleParts&) = delete;
    TAccessibleParts& operator=(const TAccessibleParts&) = delete;

    void Set(std::vector<ui::TAccessiblePart> parts);
    // The controls, then the popup menu while it shows.
    int ChildCount() const;
    QAccessibleInterface* Child(int index) const;
    int IndexOf(const QAccessibleInterface* child) const;
    const ui::TAccessiblePart& Part(int index) const { return FParts[index]; }
    QWidget& Face() const { return FFace; }
    // Sends an event for each value, check and text that changed since it was last seen, while
    // assistive technology listens.
    void Announce();

private:
    struct TSeen {
        int Value = 0;
        bool Checked = false;
        std::string Text;
        bool operator==(const TSeen&) const = default;
    };
    TSeen Seen(const ui::TAccessiblePart& part) const;

    QWidget& FFace;
    QWidget& FMenu;
    std::vector<ui::TAccessiblePart> FParts;
    std::vector<QAccessible::Id> FIds;
    std::vector<TSeen> FSeen;
    TAccessibleListeners FListeners;
};

// A widget whose controls are described by parts.
class IAccessibleFace {
public:
    virtual ~IAccessibleFace() = default;
    virtual TAccessibleParts& AccessibleParts() = 0;
};

// Makes Qt ask for the face's interface of its own; once for the program.
void InstallAccessibleFaces();

} // namespace qtui
