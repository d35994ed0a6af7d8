// The StatusNotifierItem and its dbusmenu called as a host calls them, without a bus: the
// menu's layout and a click, and the wheel's deltas turned into notches.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QMenu>

#include "app/unMain.h"
#include "platform/qt/QtDBusMenu.h"
#include "platform/qt/QtMenu.h"
#include "platform/qt/QtStatusNotifierItem.h"
#include "platform/qt/QtXEmbedIcon.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/SimulatedCard.h"
#include "tests/qt/QtTestApp.h"

namespace {

// Calls the tray's status item and its menu directly as C++ methods, in the order a desktop host
// would. For the menu, AboutToShow brings the entries up to date, GetLayout returns them as a tree
// of numbered nodes, and Event reports a click by number, whose handler runs later from the event
// loop. For the wheel, Scroll takes the host's deltas and the notches come out through the OnWheel
// handler of the tray. The tray here has empty overrides, so the item can be built without a real
// icon.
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
    // The keys are visited in a fixed order, so the line does not depend on how the map is sorted.
    // A missing key is left out and thus shows in the comparison: a separator has neither label
    // nor enabled.
    for (const char* key : {"type", "label", "toggle-state", "children-display", "enabled"})
        if (layout.Properties.contains(key))
            line += std::string(" ") + key + "=" + layout.Properties[key].toString().toStdString();
    lines.push_back(line);
    // Children are stored as variants, each wrapping a layout of its own, and have to be unwrapped
    // before the descent.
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
    // The submenu is filled only when the popup is about to open, so "Default" can appear in the
    // layout only if AboutToShow ran this handler.
    popup.OnPopup = [&] {
        ++opened;
        card.Items = {{"miSoundCard1", "Default", true, [&] {
                           ++chosen;
                       }}};
    };
    qtui::TQtDBusMenu menu;
    menu.SetPopupMenu(&popup);
    // Number 0 is the root of the menu. The return value tells the host whether it has to fetch
    // the layout again.
    EXPECT_TRUE(menu.AboutToShow(0)) << "the first showing is news";
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(menu.AboutToShow(0)) << "nothing changed since";
    qtui::TDBusMenuLayout layout;
    // Parent 0 with depth -1 asks for the whole tree, and the empty name list asks for all
    // properties.
    const uint revision = menu.GetLayout(0, -1, {}, layout);
    EXPECT_EQ(revision, 2u);
    std::vector<std::string> lines;
    Describe(layout, 0, lines);
    // Numbers are given depth first: the submenu is 3, its entry 4, and the next item of the main
    // menu 5. The underscore in "Start_with" is doubled because a single one marks a mnemonic in a
    // dbusmenu label.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "0 children-display=submenu",
                         "  1 label=Mute enabled=true",
                         "  2 type=separator",
                         "  3 label=Sound card children-display=submenu enabled=true",
                         "    4 label=Default enabled=true",
                         "  5 label=Start__with toggle-state=1 enabled=false",
                     }));
    // Of these three events only the first may have an effect: entry 5 is disabled, and hovering
    // over entry 1 is no click, so chosen ends at 1 and muted at 0.
    menu.Event(4, "clicked", QDBusVariant(0), 0);
    menu.Event(5, "clicked", QDBusVariant(0), 0);
    menu.Event(1, "hovered", QDBusVariant(0), 0);
    EXPECT_EQ(chosen, 0) << "a click runs once the call has returned";
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, 1) << "the disabled item stays unchosen";
    EXPECT_EQ(muted, 0);
}

// The number of the entry with the label, anywhere in the layout; 0 where there is none.
int IdOf(const qtui::TDBusMenuLayout& layout, const QString& label) {
    if (layout.Properties.value("label").toString() == label)
        return layout.Id;
    // Goes depth first and stops at the first match. A 0 from a child means that its branch has no
    // such label, so the search moves on; 0 cannot be mistaken for an item, being the root's
    // number.
    for (const QVariant& child : layout.Children)
        if (int id = IdOf(child.value<qtui::TDBusMenuLayout>(), label))
            return id;
    return 0;
}

// A host holds the layout it fetched while the applet rebuilds its menu (the face's menu opens,
// a sink comes): its next calls still reach what it was shown, the items keep their numbers,
// and the host is told of the new layout.
TEST(QtDBusMenu, AHostKeepsWorkingWhileTheFacesMenuRebuildsTheSoundCards) {
    qtui::TQtApplication& application = QtTestApp();
    winmm::TSimulatedCard card(winmm::SimProfile("full"));
    winmm::TMixerDriverInstallation installation(card);
    reg::TMemoryRegistryStore store;
    TfmMain form(application, store);
    std::vector<winmm::TMixerTarget> devices{
        {winmm::TTargetKind::Output, "sim:full", "full", "Full"},
        {winmm::TTargetKind::Output, "sim:nobass", "nobass", "No bass"}};
    std::vector<std::string> created;
    form.ListSoundDevices = [&] {
        return devices;
    };
    form.CreateSoundDriver = [&](const std::string& choice) {
        created.push_back(choice);
        return winmm::CreateMixerDriver(choice);
    };
    qtui::TQtDBusMenu menu;
    menu.SetPopupMenu(&form.MainMenu);
    std::vector<uint> updates;
    QObject::connect(&menu, &qtui::TQtDBusMenu::LayoutUpdated,
                     [&](uint revision, int) { updates.push_back(revision); });

    menu.AboutToShow(0);
    qtui::TDBusMenuLayout before;
    const uint revision = menu.GetLayout(0, -1, {}, before);
    const int noBass = IdOf(before, "No bass"), exit = IdOf(before, "Exit");
    ASSERT_NE(noBass, 0);
    ASSERT_NE(exit, 0);

    devices.insert(devices.begin() + 1, {winmm::TTargetKind::Output, "sim:mono", "mono", "Mono"});
    QMenu face;
    qtui::FillMenu(face, form.MainMenu); // the items the host was shown are gone
    menu.Event(noBass, "clicked", QDBusVariant(0), 0);
    EXPECT_EQ(menu.GetProperty(noBass, "label").variant().toString(), "No bass");
    QCoreApplication::processEvents();
    EXPECT_EQ(created, (std::vector<std::string>{"sim:nobass"})) << "the item the host showed";

    EXPECT_TRUE(menu.AboutToShow(0));
    EXPECT_EQ(updates, (std::vector<uint>{revision, revision + 1}));
    qtui::TDBusMenuLayout after;
    menu.GetLayout(0, -1, {}, after);
    EXPECT_EQ(IdOf(after, "No bass"), noBass) << "a sink coming before it moves no item";
    EXPECT_EQ(IdOf(after, "Exit"), exit);
    const int mono = IdOf(after, "Mono");
    EXPECT_TRUE(mono != 0 && mono != noBass && mono != exit);
    form.Window().Close();
}

// An X tray's icon has one line of tooltip: the title with the level after it, as the item's
// host shows the two.
TEST(QtXEmbedIcon, ItsTooltipCarriesTheLevel) {
    QtTestApp();
    TRecordingTray tray;
    qtui::TQtXEmbedIcon icon(tray);
    icon.SetHint("Kestrelwave");
    EXPECT_EQ(icon.Icon().toolTip(), "Kestrelwave");
    icon.SetState("Volume 65 %");
    EXPECT_EQ(icon.Icon().toolTip(), "Kestrelwave: Volume 65 %");
    icon.SetState("Muted");
    EXPECT_EQ(icon.Icon().toolTip(), "Kestrelwave: Muted");
}

// Notches holds the values passed to OnWheel, one entry a call: a delta of 240 gives a single call
// with 2, not two calls with 1.
struct TScrollCase {
    const char* Case;
    std::vector<int> Deltas;
    const char* Orientation;
    std::vector<int> Notches;
};

class SniScroll : public testing::TestWithParam<TScrollCase> {};

// A GTK host sends -1 a notch up; a Qt host the wheel's eighths of a degree, +120 a notch up.
TEST_P(SniScroll, TurnsTheWayTheHostMeans) {
    QtTestApp();
    TRecordingTray tray;
    std::vector<int> notches;
    tray.OnWheel = [&](int n) {
        notches.push_back(n);
    };
    qtui::TQtStatusNotifierItem item(tray);
    for (int delta : GetParam().Deltas)
        item.Scroll(delta, GetParam().Orientation);
    EXPECT_EQ(notches, GetParam().Notches);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, SniScroll,
    testing::Values(TScrollCase{"QtNotchUp", {120}, "vertical", {1}},
                    TScrollCase{"QtNotchDown", {-120}, "vertical", {-1}},
                    TScrollCase{"QtTwoNotchesAtOnce", {240}, "Vertical", {2}},
                    TScrollCase{"GtkNotchDown", {1}, "vertical", {-1}},
                    TScrollCase{"GtkNotchUp", {-1}, "vertical", {1}},
                    TScrollCase{
                        "FineStepsMakeOneNotch", {15, 15, 15, 15, 15, 15, 15, 15}, "vertical", {1}},
                    TScrollCase{"FineStepsShortOfANotch", {15, 15, 15}, "vertical", {}},
                    TScrollCase{"Horizontal", {120, -1}, "horizontal", {}},
                    // A turn of any size goes its own way, at most the whole range twice over.
                    TScrollCase{"AbsurdlyFarUp", {2147483647, 2147483647}, "vertical", {40, 40}},
                    TScrollCase{"AbsurdlyFarDown", {-2147483647 - 1}, "vertical", {-40}}),
    [](const testing::TestParamInfo<TScrollCase>& info) { return std::string(info.param.Case); });

// The host draws the picture at its own size: each size is there, the 16 x 16 art scaled by a
// whole factor and centred, every pixel of the art a square of one colour.
TEST(QtStatusNotifierItem, OffersThePictureAtEveryHostSizeScaledByWholeFactors) {
    QtTestApp();
    TRecordingTray tray;
    qtui::TQtStatusNotifierItem item(tray);
    // This format keeps the colour of a transparent pixel, which a premultiplied one would lose,
    // so even pixels with alpha 0 can be compared exactly.
    QImage art(16, 16, QImage::Format_ARGB32);
    // Colour changes with both coordinates and alpha alternates like a chessboard, so smoothing or
    // a shift by one pixel would be noticed.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            art.setPixel(x, y, qRgba(x * 16, y * 16, 7, (x + y) % 2 ? 255 : 0));
    item.SetPicture(art);
    const qtui::TSniPixmaps pixmaps = item.IconPixmap();
    std::vector<int> sizes;
    for (const qtui::TSniPixmap& pixmap : pixmaps) {
        sizes.push_back(pixmap.Width);
        // Both checks stop the test before the pixel reader below can run past the end of the
        // data.
        ASSERT_EQ(pixmap.Height, pixmap.Width);
        ASSERT_EQ(pixmap.Pixels.size(), qsizetype(pixmap.Width) * pixmap.Width * 4);
        // At 22 pixels the factor is 1 and the margin 3; at 48 the factor is 3 and the margin 0.
        const int factor = pixmap.Width / 16, margin = (pixmap.Width - 16 * factor) / 2;
        const auto at = [&](int x, int y) {
            const auto* bytes = reinterpret_cast<const uchar*>(pixmap.Pixels.constData()) +
                                (qsizetype(y) * pixmap.Width + x) * 4;
            return qRgba(bytes[1], bytes[2], bytes[3], bytes[0]); // A, R, G, B in that order
        };
        for (int y = 0; y < pixmap.Width; ++y)
            for (int x = 0; x < pixmap.Width; ++x) {
                const int artX = (x - margin) / factor, artY = (y - margin) / factor;
                // Both sides need a check. At size 22, x = 2 lies before the art and x = 19 gives
                // artX 16, just past it; such pixels must be fully transparent, and the art is not
                // read for them.
                const bool inside = x >= margin && y >= margin && artX < 16 && artY < 16;
                ASSERT_EQ(at(x, y), inside ? art.pixel(artX, artY) : qRgba(0, 0, 0, 0))
                    << pixmap.Width << " px at " << x << "," << y;
            }
    }
    // Fixes the order of the sizes too, and catches an empty list, for which the loop above would
    // have checked nothing.
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48, 64}));
}

} // namespace
