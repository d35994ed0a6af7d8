// Qt's accessibility interfaces for the face and its drawn controls, which Qt's AT-SPI bridge
// shows to screen readers: sliders with their values, buttons that press, toggles with their
// check, and the indicator as a label.
#include "platform/qt/QtAccessibleFace.h"

#include <QAccessibleWidget>
#include <QStringList>
#include <QVarLengthArray>

#include "platform/qt/QtAccessibleLeaf.h"
#include "platform/qt/QtGuard.h"
#include "platform/qt/QtToggleRole.h"

namespace qtui {

namespace {

// One drawn control as Qt's accessibility sees it. It keeps only an index and asks
// TAccessibleParts for the part on each call, so values, texts and bounds are read fresh. The
// referenced TAccessibleParts must outlive it, which holds because that object deletes its
// interfaces in Set and in its destructor.
class TQtAccessiblePart : public TQtAccessibleLeaf,
                          public QAccessibleValueInterface,
                          public QAccessibleActionInterface {
public:
    TQtAccessiblePart(const TAccessibleParts& parts, int index)
        : TQtAccessibleLeaf(parts.Face()), FParts(parts), FIndex(index) {}

    QString text(QAccessible::Text kind) const override {
        const ui::TAccessiblePart& part = Part();
        switch (kind) {
        case QAccessible::Name:
            // A label is named by what it shows, as a label widget is.
            return QString::fromStdString(
                part.Role == ui::TAccessibleRole::Label && part.Text ? part.Text() : part.Name);
        case QAccessible::Value:
            return part.Value ? QString::number(part.Value()) : QString();
        default:
            return {};
        }
    }
    QRect rect() const override {
        const gdi::TRect& bounds = Part().Bounds;
        // Bounds are relative to the face, while Qt wants screen coordinates, so the origin is
        // mapped on each call and follows a moved window.
        const QPoint origin = FParts.Face().mapToGlobal(QPoint(bounds.Left, bounds.Top));
        return {origin, QSize(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top)};
    }
    QAccessible::Role role() const override {
        switch (Part().Role) {
        case ui::TAccessibleRole::Slider:
            return QAccessible::Slider;
        case ui::TAccessibleRole::Label:
            return QAccessible::StaticText;
        case ui::TAccessibleRole::ToggleButton:
            return ToggleButtonRole();
        default:
            return QAccessible::Button;
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!FParts.Face().isVisible())
            state.invisible = true;
        if (Part().Role == ui::TAccessibleRole::ToggleButton) {
            state.checkable = true;
            state.checked = Part().Checked && Part().Checked();
        }
        return state;
    }
    // Null tells Qt that the part lacks the interface: only sliders offer a value, and only parts
    // with a Press handler offer actions, although the class implements both.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && Part().Role == ui::TAccessibleRole::Slider)
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::ActionInterface && Part().Press)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QVariant currentValue() const override { return Part().Value ? Part().Value() : 0; }
    void setCurrentValue(const QVariant& value) override {
        const ui::TAccessiblePart& part = Part();
        // A value out of range is brought to the nearest end: with a range of 0 to 100, a request
        // for 130 sets 100. A part without SetValue ignores the request.
        if (part.SetValue)
            Guarded([&] { part.SetValue(std::clamp(value.toInt(), part.Minimum, part.Maximum)); });
    }
    QVariant maximumValue() const override { return Part().Maximum; }
    QVariant minimumValue() const override { return Part().Minimum; }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        return Part().Role == ui::TAccessibleRole::ToggleButton
                   ? QStringList{toggleAction(), pressAction()}
                   : QStringList{pressAction()};
    }
    void doAction(const QString& action) override {
        // Press and toggle both run the same handler; for a toggle button, pressing is what flips
        // the check.
        if ((action == pressAction() || action == toggleAction()) && Part().Press)
            Guarded(Part().Press);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const ui::TAccessiblePart& Part() const { return FParts.Part(FIndex); }

    const TAccessibleParts& FParts;
    int FIndex;
};

// The face as the parent of its controls. Its children are the parts in their order, then the menu
// while it is visible; TAccessibleParts does the counting and the lookup.
class TQtAccessibleFace : public QAccessibleWidget {
public:
    TQtAccessibleFace(QWidget* face, TAccessibleParts& parts)
        : QAccessibleWidget(face, QAccessible::Window), FParts(parts) {}

    int childCount() const override { return FParts.ChildCount(); }
    QAccessibleInterface* child(int index) const override { return FParts.Child(index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return FParts.IndexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point is in screen coordinates, as is each child's rect. Where two children overlap,
        // the one with the lower index wins.
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface* control = child(index);
                control && control->rect().contains(x, y))
                return control;
        return nullptr;
    }

private:
    TAccessibleParts& FParts;
};

QAccessibleInterface* FaceFactory(const QString&, QObject* object) {
    // Qt calls the factory for other objects too; null leaves those to its other factories. The
    // cast to QWidget relies on IAccessibleFace being implemented by widgets only.
    auto* face = dynamic_cast<IAccessibleFace*>(object);
    return face ? new TQtAccessibleFace(static_cast<QWidget*>(object), face->AccessibleParts())
                : nullptr;
}

} // namespace

TAccessibleParts::TAccessibleParts(QWidget& face, QWidget& menu) : FFace(face), FMenu(menu) {}

// Qt's registry holds the part interfaces, which refer back to this object, so they have to go
// before it does.
TAccessibleParts::~TAccessibleParts() {
    for (QAccessible::Id id : FIds)
        QAccessible::deleteAccessibleInterface(id);
}

// Replaces all the parts. The old interfaces are deleted before FParts changes, since they look
// into it by index. FIds, FParts and FSeen run in parallel from here on: one index means the same
// part in all three.
void TAccessibleParts::Set(std::vector<ui::TAccessiblePart> parts) {
    for (QAccessible::Id id : FIds)
        QAccessible::deleteAccessibleInterface(id);
    FIds.clear();
    FParts = std::move(parts);
    for (int index = 0; index < static_cast<int>(FParts.size()); ++index)
        FIds.push_back(
            QAccessible::registerAccessibleInterface(new TQtAccessiblePart(*this, index)));
    // Starting from the present state keeps the next Announce from reporting the initial values as
    // changes.
    FSeen.clear();
    for (const ui::TAccessiblePart& part : FParts)
        FSeen.push_back(Seen(part));
    if (QAccessible::isActive()) {
        QAccessibleEvent event(&FFace, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

// The menu counts only while it is open. With six parts the children are 0 to 5, and an open menu
// is 6.
int TAccessibleParts::ChildCount() const {
    return static_cast<int>(FIds.size()) + (FMenu.isVisible() ? 1 : 0);
}

QAccessibleInterface* TAccessibleParts::Child(int index) const {
    if (index >= 0 && index < static_cast<int>(FIds.size()))
        return QAccessible::accessibleInterface(FIds[index]);
    if (index == static_cast<int>(FIds.size()) && FMenu.isVisible())
        return QAccessible::queryAccessibleInterface(&FMenu);
    return nullptr;
}

// Searches through Child, so the answer follows the same numbering; -1 stands for an interface
// that is no child of the face.
int TAccessibleParts::IndexOf(const QAccessibleInterface* child) const {
    for (int index = 0; index < ChildCount(); ++index)
        if (Child(index) == child)
            return index;
    return -1;
}

// A getter that a part lacks gives 0, false or an empty text each time, and so never looks like a
// change.
TAccessibleParts::TSeen TAccessibleParts::Seen(const ui::TAccessiblePart& part) const {
    return {part.Value ? part.Value() : 0, part.Checked && part.Checked(),
            part.Text ? part.Text() : std::string()};
}

// Compares each part with its last recorded state and sends events for the differences. While
// nobody listens FSeen is left alone, so the first call with a listener compares with the state
// recorded before.
void TAccessibleParts::Announce() {
    // Nothing listens unless a screen reader asked for the bridge.
    if (!QAccessible::isActive() || !FListeners.Listening())
        return;
    // A slider's new value is the news: the readout that follows it is read when asked, and
    // announces only a text of its own (a hint, a name).
    QVarLengthArray<TSeen, 16> seen;
    // This takes a pass of its own over all parts, since a label may stand before the slider whose
    // change silences it. When a slider goes from 40 to 45 and the readout's text follows, only
    // the value is announced.
    bool valueChanged = false;
    for (std::size_t index = 0; index < FParts.size(); ++index) {
        seen.append(Seen(FParts[index]));
        valueChanged = valueChanged || seen.back().Value != FSeen[index].Value;
    }
    for (std::size_t index = 0; index < FParts.size(); ++index) {
        const TSeen& now = seen[qsizetype(index)];
        // A copy, because the entry is overwritten below while the old state is still needed.
        const TSeen before = FSeen[index];
        if (now == before)
            continue;
        // Recorded even if the text's event is held back below, so that a silenced readout is not
        // announced late by the next call.
        FSeen[index] = now;
        QAccessibleInterface* part = QAccessible::accessibleInterface(FIds[index]);
        // Qt's own event is the fallback, sent only when the listeners' direct way answers false.
        if (now.Value != before.Value && !FListeners.SendValueChange(FIds[index])) {
            QAccessibleValueChangeEvent event(part, now.Value);
            QAccessible::updateAccessibility(&event);
        }
        if (now.Checked != before.Checked) {
            // The event's state names the flag that changed, not its new value, so it is true for
            // unchecking too; the new value comes from state().
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(part, changed);
            QAccessible::updateAccessibility(&event);
        }
        if (now.Text != before.Text && !valueChanged) {
            QAccessibleEvent event(part, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void InstallAccessibleFaces() {
    // The static's initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(FaceFactory);
        return true;
    }();
    (void)installed;
}

} // namespace qtui
