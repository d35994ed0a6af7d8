// A part of a widget for a screen reader that has neither an object nor children of its own (a
// control drawn on the face, an icon of a picker): its parent is the widget's interface.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <QWindow>

namespace qtui {

class TQtAccessibleLeaf : public QAccessibleInterface {
public:
    explicit TQtAccessibleLeaf(QWidget& owner) : FOwner(owner) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FOwner.window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&FOwner);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QWidget& FOwner;
};

} // namespace qtui
