// The StatusNotifierItem and its dbusmenu called as a host calls them, without a bus: the
// menu's layout and a click, and the wheel's deltas turned into notches.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/qt/QtDBusMenu.h"
#include "platform/qt/QtStatusNotifierItem.h"
#include "tests/qt/QtTestApp.h"

namespace {

struct TRecordingTray : ui::ITrayIcon {
    void SetIcon(const gdi::TBitmap24&, const gdi::TBitmap24&) override {}
    void SetHint(const std::string&) override {}
    void SetState(const std::string&) override {}
    void SetPopupMenu(ui::TPopupMenu*) override {}
    void Show() override {}
    bool Available() const override { return true; }
};

// The entries of a layout as "id label" lines, children indented.
void Describe(const qtui::TDBusMenuLayout& layout, int depth, std::vector<std::string>& lines) {
    std::string line(std::size_t(depth) * 2, ' ');
    line += std::to_string(layout.Id);
    for (const char* key : {"type", "label", "toggle-state", "children-display", "enabled"})
        if (layout.Properties.contains(key))
            line += std::string(" ") + key + "=" + layout.Properties[key].toString().toStdString();
    lines.push_back(line);
    for (const QVariant& child : layout.Children)
        Describe(child.value<qtui::TDBusMenuLayout>(), depth + 1, lines);
}

TEST(QtDBusMenu, LaysTheMenuOutWithSeparatorsChecksAndSubmenusAndRunsAClickAfterTheCall) {
    QtTestApp();
    int muted = 0, chosen = 0, opened = 0;
    ui::TMenuItem mute{"miMute", "Mute", true, [&] {
                           ++muted;
                       }};
    ui::TMenuItem separator{"N1", "-", true, {}};
    ui::TMenuItem card{"miSoundCard", "Sound card", true, {}};
    ui::TMenuItem autostart{"miAutostart", "Start_with", false, [&] {
                                ++chosen;
                            }};
    autostart.Checkable = true;
    autostart.Checked = true;
    ui::TPopupMenu popup{{&mute, &separator, &card, &autostart}};
    popup.OnPopup = [&] {
        ++opened;
        card.Items = {{"miSoundCard1", "Default", true, [&] {
                           ++chosen;
                       }}};
    };
    qtui::TQtDBusMenu menu;
    menu.SetPopupMenu(&popup);
    EXPECT_TRUE(menu.AboutToShow(0)) << "the first showing is news";
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(menu.AboutToShow(0)) << "nothing changed since";
    qtui::TDBusMenuLayout layout;
    const uint revision = menu.GetLayout(0, -1, {}, layout);
    EXPECT_EQ(revision, 2u);
    std::vector<std::string> lines;
    Describe(layout, 0, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "0 children-display=submenu",
                         "  1 label=Mute enabled=true",
                         "  2 type=separator",
                         "  3 label=Sound card children-display=submenu enabled=true",
                         "    4 label=Default enabled=true",
                         "  5 label=Start__with toggle-state=1 enabled=false",
                     }));
    menu.Event(4, "clicked", QDBusVariant(0), 0);
    menu.Event(5, "clicked", QDBusVariant(0), 0);
    menu.Event(1, "hovered", QDBusVariant(0), 0);
    EXPECT_EQ(chosen, 0) << "a click runs once the call has returned";
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, 1) << "the disabled item stays unchosen";
    EXPECT_EQ(muted, 0);
}

TEST(QtStatusNotifierItem, TheWheelTurnsUpForANegativeDeltaAndFineStepsAddUpToNotches) {
    QtTestApp();
    TRecordingTray tray;
    std::vector<int> notches;
    tray.OnWheel = [&](int n) {
        notches.push_back(n);
    };
    qtui::TQtStatusNotifierItem item(tray);
    item.Scroll(-1, "vertical");
    item.Scroll(1, "vertical");
    item.Scroll(-240, "Vertical");
    item.Scroll(-60, "vertical");
    item.Scroll(-60, "vertical");
    item.Scroll(-120, "horizontal");
    EXPECT_EQ(notches, (std::vector<int>{1, -1, 2, 1}));
}

} // namespace
