// The options dialog's view: four pages over a row of four buttons, every control bound to the
// plain control of TfmOptions with the same name, help topics for F1, and colours dragged
// between the swatches.
#include "options/qt/QtOptionsDialog.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTabWidget>
#include <QVBoxLayout>

#include "options/qt/OptionsView.h"
#include "platform/Translate.h"
#include "platform/qt/QtAccessibleLeaf.h"
#include "platform/qt/QtGuard.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtModal.h"

namespace qtui {
namespace {

// Builds Qt widgets over the plain controls of TfmOptions and keeps the two in step. A user's
// action goes through Act, which runs a handler on the model and then calls Refresh; Refresh runs
// the functions that the widget builders stored in FRefreshers and repaints the swatches and icon
// pickers, which read the model as they paint. The model is therefore the one source of what is
// shown, and a handler may change other controls without knowing their widgets. The widgets and
// their lambdas hold references into TfmOptions, so it must outlive the dialog.
const char* const SwatchMime = "application/x-kestrelwave-swatch";
// Name of the dynamic property that SetTopic writes and HelpTopicOf looks for.
const char* const HelpTopic = "helpTopic";

QColor ToQColor(gdi::TColor c) {
    return QColor(gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c));
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A widget without a topic of its own takes the one of its nearest ancestor that has one, so
// setting it on a group or page covers what lies inside.
void SetTopic(QWidget* widget, int topic) {
    widget->setProperty(HelpTopic, topic);
}

// Close lines: the options page holds seven rows of controls in the dialog's fixed height.
template <class TLayout>
TLayout* Compact(TLayout* layout) {
    layout->setSpacing(2);
    layout->setContentsMargins(8, 4, 8, 4);
    return layout;
}

} // namespace

// Keeps a reference to the panel, not a copy, so a colour set in the model shows at the next
// repaint. A panel that is invisible now takes no drops either.
TSwatch::TSwatch(TQtOptionsDialog& dialog, options::TPanel& panel, QWidget* parent)
    : QFrame(parent), FDialog(dialog), FPanel(panel) {
    setObjectName(QString::fromStdString(panel.Name));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFixedSize(25, 25);
    setAcceptDrops(panel.Visible);
    setVisible(panel.Visible);
}

// The colour fills just the inside of the frame; the base class then draws the sunken border
// around it.
void TSwatch::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(contentsRect(), ToQColor(FPanel.Color));
    QFrame::paintEvent(event);
}

void TSwatch::mousePressEvent(QMouseEvent* event) {
    FPressedAt = event->pos();
}

// A drag starts once the pointer is Qt's drag distance away from where the button went down, so a
// slightly shaky click is not taken for one. The data is the panel's tag as decimal text, which
// the receiving swatch turns back into a swatch with SwatchOfTag.
void TSwatch::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !FPanel.Visible ||
        (event->pos() - FPressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* data = new QMimeData;
    data->setData(SwatchMime, QByteArray::number(FPanel.Tag));
    // The drag takes ownership of the mime data, and Qt disposes of the drag object itself after
    // exec.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

// The model decides through pnBkgDragOver whether this pair may be combined. Without the accepted
// action Qt delivers no drop here.
void TSwatch::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasFormat(SwatchMime))
        return;
    TSwatch* source = FDialog.SwatchOfTag(event->mimeData()->data(SwatchMime).toInt());
    if (source && FDialog.Options().pnBkgDragOver(source->Panel(), FPanel))
        event->acceptProposedAction();
}

// The tag is looked up again, since nothing is kept from the drag's entry. The model's handler
// does the change, and the refresh in Act repaints the swatches.
void TSwatch::dropEvent(QDropEvent* event) {
    TSwatch* source = FDialog.SwatchOfTag(event->mimeData()->data(SwatchMime).toInt());
    if (!source)
        return;
    FDialog.Act([&] { FDialog.Options().pnBkgDragDrop(source->Panel(), FPanel); });
    event->acceptProposedAction();
}

TIconGrid::TIconGrid(TQtOptionsDialog& dialog, options::TDrawGrid& grid, QWidget* parent)
    : QWidget(parent), FDialog(dialog), FGrid(grid) {
    setObjectName(QString::fromStdString(grid.Name));
    // Cells are 24 pixels wide and share their borders; the extra pixel holds the last right and
    // bottom line. Four columns give 97 by 25.
    setFixedSize(grid.ColCount * 24 + 1, 25);
    setFocusPolicy(Qt::StrongFocus);
}

int TIconGrid::Count() const {
    return FGrid.ColCount;
}

int TIconGrid::Chosen() const {
    return FGrid.Col;
}

// The way in for the accessible icons; a column outside the grid is ignored.
void TIconGrid::Choose(int col) {
    if (col >= 0 && col < FGrid.ColCount)
        FDialog.Act([&] { FGrid.Col = col; });
}

namespace {

// An icon of a picker for a screen reader: an item of its list, named by its number, selected
// while it is the chosen one; pressing it chooses it.
class TAccessibleIcon : public TQtAccessibleLeaf, public QAccessibleActionInterface {
public:
    TAccessibleIcon(TIconGrid& grid, int col) : TQtAccessibleLeaf(grid), FGrid(grid), FCol(col) {}

    QString text(QAccessible::Text kind) const override {
        // Numbers count from 1 for the listener: column 0 is named "Icon 1". Other kinds of text
        // are empty.
        return kind == QAccessible::Name
                   ? Q(TrArg(Tr("Options", "Icon %1"), {std::to_string(FCol + 1)}))
                   : QString();
    }
    // Screen coordinates, worked out at each call, so that they stay right after the dialog has
    // moved.
    QRect rect() const override { return {FGrid.mapToGlobal(QPoint(FCol * 24, 0)), QSize(24, 24)}; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        // Asked of the grid each time, so no copy of the selection can go stale.
        state.selected = FGrid.Chosen() == FCol;
        return state;
    }
    // Qt finds the press action through this cast; for other interfaces the answer is null.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            FGrid.Choose(FCol);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TIconGrid& FGrid;
    int FCol;
};

// A picker for a screen reader: a list of its icons.
class TAccessibleIconGrid : public QAccessibleWidget {
public:
    // One interface per column, made once; the column count is taken as fixed from here on. The
    // ids are stored rather than pointers because Qt's registry owns the registered interfaces.
    explicit TAccessibleIconGrid(TIconGrid* grid) : QAccessibleWidget(grid, QAccessible::List) {
        for (int col = 0; col < grid->Count(); ++col)
            FIds.push_back(
                QAccessible::registerAccessibleInterface(new TAccessibleIcon(*grid, col)));
    }
    // The icons hold a reference to the grid, so they are taken out of the registry together with
    // their list.
    ~TAccessibleIconGrid() override {
        for (QAccessible::Id id : FIds)
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return static_cast<int>(FIds.size()); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? QAccessible::accessibleInterface(FIds[index])
                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int index = 0; index < childCount(); ++index)
            if (QAccessible::accessibleInterface(FIds[index]) == child)
                return index;
        return -1;
    }

private:
    std::vector<QAccessible::Id> FIds;
};

// Qt calls the factory for objects of other classes too; null leaves those to the other factories.
QAccessibleInterface* IconGridFactory(const QString&, QObject* object) {
    auto* grid = dynamic_cast<TIconGrid*>(object);
    return grid ? new TAccessibleIconGrid(grid) : nullptr;
}

} // namespace

// Left and Right move the choice by one cell without wrapping. At column 0, Left gives -1, and the
// key goes to the base class like any key not handled here, so that the dialog can still act on
// it.
void TIconGrid::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    const int col = FGrid.Col + step;
    if (step == 0 || col < 0 || col >= FGrid.ColCount) {
        QWidget::keyPressEvent(event);
        return;
    }
    FDialog.Act([&] { FGrid.Col = col; });
}

void TIconGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The list may hold fewer icons than the grid has columns; cells beyond its end are drawn with
    // background and border only.
    const gdi::TImageList& icons = FDialog.Options().IconsOf(FGrid);
    for (int col = 0; col < FGrid.ColCount; ++col) {
        const QRect cell(col * 24, 0, 24, 24);
        painter.fillRect(cell, col == FGrid.Col ? palette().highlight() : palette().base());
        painter.setPen(palette().mid().color());
        painter.drawRect(cell);
        if (col < icons.Count())
            painter.drawImage(cell.topLeft() + QPoint(4, 4),
                              MaskedImage(icons.Image(col), icons.Mask(col)));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame lies two pixels inside the chosen cell, clear of its border.
        focus.rect = QRect(FGrid.Col * 24 + 2, 2, 21, 21);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TIconGrid::mousePressEvent(QMouseEvent* event) {
    // A press at x = 50 gives column 2. The spare last pixel, x = 96 in a grid of four, gives 4
    // and is dropped by the range test.
    const int col = static_cast<int>(event->position().x()) / 24;
    if (col >= 0 && col < FGrid.ColCount)
        FDialog.Act([&] { FGrid.Col = col; });
}

TQtOptionsDialog::TQtOptionsDialog(TfmOptions& options) : FOptions(options) {
    // A static initializer runs once per process, so opening the dialog again does not install the
    // factory again. It stands before the pages, and so before the first picker is made.
    static const bool accessiblePickers = [] {
        QAccessible::installFactory(IconGridFactory);
        return true;
    }();
    (void)accessiblePickers;
    setObjectName("fmOptions");
    // A dialog of fixed size: a title and a close button, nothing to maximize or resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(Q(Tr("Options", "Options")));
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName("pcOptions");
    // The tab order has to match the indexes of pcOptions.Pages, since Refresh and UserSelects
    // pass page numbers straight between the two.
    FPages->addTab(ColoursPage(), QString::fromStdString(FOptions.pcOptions.Pages[0]));
    FPages->addTab(OptionsPage(), QString::fromStdString(FOptions.pcOptions.Pages[1]));
    FPages->addTab(PresetsPage(), QString::fromStdString(FOptions.pcOptions.Pages[2]));
    FPages->addTab(DesktopPage(), QString::fromStdString(FOptions.pcOptions.Pages[3]));
    // The fourth page has no topic of its own; help asked for there falls back to hcOptionsDialog.
    SetTopic(FPages->widget(0), hcColors);
    SetTopic(FPages->widget(1), hcWindowOptions);
    SetTopic(FPages->widget(2), hcPresetNames);
    // Connected after the tabs are in, because adding the first tab already changes the current
    // page and would look like a switch by the user.
    connect(FPages, &QTabWidget::currentChanged, this,
            [this](int index) { Act([&] { FOptions.pcOptions.UserSelects(index); }); });
    layout->addWidget(FPages);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    // The action is copied into the connection, since this helper and its arguments are gone by
    // the time a button is clicked.
    auto button = [&](const QString& caption, const char* name, std::function<void()> action) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, action] { Act(action); });
        buttons->addWidget(b);
        return b;
    };
    button(Q(Tr("Options", "OK")), "btOK", [this] {
        // OkClick comes first: if it throws, accept is not reached and the dialog is not closed as
        // accepted.
        FOptions.OkClick();
        accept();
    })->setDefault(true);
    button(Q(Tr("Options", "Cancel")), "btCancel", [this] {
        FOptions.CancelClick();
        // Names the base class on purpose: this class's own reject calls CancelClick as well,
        // which would then run twice.
        QDialog::reject();
    });
    // Neither accepts nor rejects, so the dialog stays open.
    button(Q(Tr("Options", "Apply")), "btApply", [this] { FOptions.btApplyClick(); });
    button(Q(Tr("Options", "&Help")), "btHelp", [this] { FOptions.btHelpClick(); });
    layout->addLayout(buttons);

    // The size it was designed for with its English texts; another language's texts get the
    // room they need, every tab shown and no caption cut.
    if (Translated()) {
        FPages->setUsesScrollButtons(false);
        // The designed size is the lower bound in each direction: a minimum of 500 by 300 gives
        // 500 by 329.
        setFixedSize(minimumSizeHint().expandedTo(QSize(448, 329)));
    } else {
        setFixedSize(448, 329);
    }
    // Has to follow setFixedSize, because rect() supplies the size that is centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // First transfer from the model to the widgets. The pages must exist by now, as building them
    // fills FRefreshers.
    Refresh();
}

QWidget* TQtOptionsDialog::ColoursPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* colours = new QGroupBox(Q(Tr("Options", " Color scheme ")), page);
    colours->setObjectName("gbColors");
    auto* grid = new QGridLayout(colours);
    // Panel tags from top to bottom. Tag 8, the caption, is missing because its pair is not shown.
    const int left[] = {1, 2, 3, 4}, right[] = {6, 7, 5, 9};
    // Indexed by tag, hence the empty first place: tag 5 is the sliders button, which stands third
    // in the right column.
    options::TButton* buttons[] = {nullptr,
                                   &FOptions.btBackground,
                                   &FOptions.btHigh,
                                   &FOptions.btMid,
                                   &FOptions.btLow,
                                   &FOptions.btSliders,
                                   &FOptions.btIndicatorBkg,
                                   &FOptions.btIndicator,
                                   &FOptions.btCaption,
                                   &FOptions.btPresets};
    auto addPair = [&](int tag, int row, int column) {
        // SwatchOf must know each tag listed above, since its result is dereferenced unchecked.
        auto* swatch = new TSwatch(*this, *FOptions.SwatchOf(tag), colours);
        FSwatches.push_back(swatch);
        options::TButton& model = *buttons[tag];
        auto* b = new QPushButton(QString::fromStdString(model.Caption), colours);
        b->setObjectName(QString::fromStdString(model.Name));
        SetTopic(b, hcColors);
        // The lambda refers to the button inside FOptions, not to the local table, so it stays
        // valid after this method returns.
        connect(b, &QPushButton::clicked, this,
                [this, &model] { Act([&] { FOptions.btBackgroundClick(model); }); });
        grid->addWidget(swatch, row, column);
        grid->addWidget(b, row, column + 1);
    };
    // Made column by column, so that the tab order runs down the left column, then the right.
    for (int row = 0; row < 4; ++row)
        addPair(left[row], row, 0);
    for (int row = 0; row < 4; ++row)
        addPair(right[row], row, 2);
    // The hidden Caption pair.
    auto* caption = new TSwatch(*this, FOptions.pnCaption, colours);
    // Listed like the others, so that SwatchOfTag finds it and Refresh reaches it, though it has
    // no place in the layout and no button.
    FSwatches.push_back(caption);
    caption->hide();

    grid->addWidget(new QLabel(Q(Tr("Options", "Scheme name")), colours), 4, 0, 1, 2);
    QLineEdit* name = Edit(FOptions.edSchemeName, colours, hcSchemes);
    grid->addWidget(name, 4, 2, 1, 2);
    auto* row = new QHBoxLayout();
    auto action = [&](const QString& caption, const char* objectName, int topic,
                      std::function<void()> fn) {
        auto* b = new QPushButton(caption, colours);
        b->setObjectName(objectName);
        SetTopic(b, topic);
        connect(b, &QPushButton::clicked, this, [this, fn] { Act(fn); });
        row->addWidget(b);
    };
    // Random makes colours, not a scheme file: it has the page's topic.
    action(Q(Tr("Options", "Random")), "Button1", hcColors, [this] { FOptions.Button1Click(); });
    action(Q(Tr("Options", "Load")), "btLoadScheme", hcSchemes,
           [this] { FOptions.btLoadSchemeClick(); });
    action(Q(Tr("Options", "Save")), "btSaveScheme", hcSchemes,
           [this] { FOptions.btSaveSchemeClick(); });
    action(Q(Tr("Options", "Defaults")), "btDefaultColors", hcSchemes,
           [this] { FOptions.btDefaultColorsClick(); });
    grid->addLayout(row, 5, 0, 1, 4);
    layout->addWidget(colours);

    auto* icons = new QGroupBox(Q(Tr("Options", " Tray icon ")), page);
    icons->setObjectName("gbIcons");
    SetTopic(icons, hcTrayIcons);
    auto* column = new QVBoxLayout(icons);
    // Both pickers are built alike. The label is tied to its picker as buddy, and the caption is
    // also set as the accessible name, since a picker has no text of its own.
    for (auto [caption, grid] : {std::pair{Tr("Options", "Original"), &FOptions.dgOriginal},
                                 std::pair{Tr("Options", "Muted"), &FOptions.dgMuted}}) {
        auto* label = new QLabel(Q(caption), icons);
        auto* picker = new TIconGrid(*this, *grid, icons);
        label->setBuddy(picker);
        picker->setAccessibleName(Q(caption));
        column->addWidget(label);
        column->addWidget(picker);
    }
    auto* defaults = new QPushButton(Q(Tr("Options", "Defaults")), icons);
    defaults->setObjectName("btDefaultIcons");
    connect(defaults, &QPushButton::clicked, this,
            [this] { Act([this] { FOptions.btDefaultIconsClick(); }); });
    column->addWidget(defaults);
    column->addStretch();
    layout->addWidget(icons);
    return page;
}

// Binds in both directions: a toggle writes the model through Act, and the stored function writes
// checked, enabled and visible back.
QCheckBox* TQtOptionsDialog::CheckBox(options::TCheckBox& model, QWidget* parent, int topic) {
    auto* box = new QCheckBox(QString::fromStdString(model.Caption), parent);
    box->setObjectName(QString::fromStdString(model.Name));
    SetTopic(box, topic);
    connect(box, &QCheckBox::toggled, this,
            [this, &model](bool checked) { Act([&] { model.Checked = checked; }); });
    // setChecked emits toggled when it changes the box, which leads back into Act and Refresh.
    // That ends by itself: the value written equals the model's, and the next pass finds this box
    // already right.
    FRefreshers.push_back([box, &model] {
        box->setChecked(model.Checked);
        box->setEnabled(model.Enabled);
        box->setVisible(model.Visible);
    });
    return box;
}

QLineEdit* TQtOptionsDialog::Edit(options::TEdit& model, QWidget* parent, int topic) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromStdString(model.Name));
    SetTopic(edit, topic);
    // A limit of 0 leaves Qt's own default in place.
    if (model.MaxLength > 0)
        edit->setMaxLength(model.MaxLength);
    // textEdited reports typing but not setText, so a refresh is not taken for input. SetText on
    // the model may fire a change event that alters other controls, and the refresh in Act then
    // shows them.
    connect(edit, &QLineEdit::textEdited, this, [this, &model](const QString& text) {
        Act([&] { model.SetText(text.toStdString()); });
    });
    FRefreshers.push_back([edit, &model] {
        // Setting the same text again would move the cursor to the end after each typed character,
        // so equal text is left alone.
        if (edit->text().toStdString() != model.Text)
            edit->setText(QString::fromStdString(model.Text));
    });
    return edit;
}

QWidget* TQtOptionsDialog::OptionsPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* window = new QGroupBox(Q(Tr("Options", " Main window ")), page);
    window->setObjectName("gbMainWindow");
    auto* windowColumn = Compact(new QVBoxLayout(window));
    windowColumn->addWidget(CheckBox(FOptions.cbAlwaysontop, window, hcWindowOptions));
    windowColumn->addWidget(CheckBox(FOptions.cbShowtooltips, window, hcWindowOptions));
    windowColumn->addWidget(CheckBox(FOptions.cbMinimizeintray, window, hcWindowOptions));
    windowColumn->addWidget(CheckBox(FOptions.cbHideIfNotInUse, window, hcWindowOptions));
    layout->addWidget(window, 0, 0);

    auto* normalize = new QGroupBox(Q(Tr("Options", " Normalize action ")), page);
    normalize->setObjectName("gbNormalize");
    auto* normalizeColumn = Compact(new QVBoxLayout(normalize));
    // The order of this list is the order on the page and of the tab key.
    for (options::TCheckBox* box : {&FOptions.cbNormalizeVolume, &FOptions.cbNormalizeBalance,
                                    &FOptions.cbNormalizeBass, &FOptions.cbNormalizeTreble})
        normalizeColumn->addWidget(CheckBox(*box, normalize, hcNormalize));
    layout->addWidget(normalize, 0, 1);

    auto* stereo = new QGroupBox(Q(Tr("Options", " Stereo ")), page);
    stereo->setObjectName("gbStereo");
    Compact(new QVBoxLayout(stereo))->addWidget(CheckBox(FOptions.cbReverse, stereo, hcStereo));
    layout->addWidget(stereo, 0, 2);

    auto* doubleClick = new QGroupBox(Q(Tr("Options", " Tray icon double-click action ")), page);
    doubleClick->setObjectName("gbDoubleClick");
    auto* grid = Compact(new QGridLayout(doubleClick));
    // Makes one of the two buttons; the mute argument tells which choice a click on it stands for.
    auto radio = [&](options::TRadioButton& model, bool mute) {
        auto* button = new QRadioButton(QString::fromStdString(model.Caption), doubleClick);
        button->setObjectName(QString::fromStdString(model.Name));
        SetTopic(button, hcDoubleClick);
        // clicked comes from the user and not from setChecked, so refreshing does not write the
        // model. A click sets both flags, so exactly one is checked afterwards even if neither was
        // before.
        connect(button, &QRadioButton::clicked, this, [this, mute] {
            Act([&] {
                FOptions.rbMute.Checked = mute;
                FOptions.rbLaunch.Checked = !mute;
            });
        });
        // Exclusive, so that they are radio buttons to a screen reader too; the model may have
        // neither checked, which an exclusive button refuses, so it is set without.
        FRefreshers.push_back([button, &model] {
            button->setAutoExclusive(false);
            button->setChecked(model.Checked);
            button->setAutoExclusive(true);
        });
        return button;
    };
    grid->addWidget(radio(FOptions.rbMute, true), 0, 0);
    grid->addWidget(radio(FOptions.rbLaunch, false), 1, 0);
    QLineEdit* command = Edit(FOptions.edLaunchPath, doubleClick, hcDoubleClick);
    // Each field is named for a screen reader by what it holds, not by its group's title.
    command->setAccessibleName(Q(Tr("Options", "Application to launch")));
    grid->addWidget(command, 1, 1);
    auto* browse = new QPushButton("...", doubleClick);
    browse->setObjectName("sbLaunchBrowse");
    browse->setFixedWidth(28);
    connect(browse, &QPushButton::clicked, this,
            [this] { Act([this] { FOptions.sbLaunchBrowseClick(); }); });
    grid->addWidget(browse, 1, 2);
    auto* menuText = new QLabel(Q(Tr("Options", "Menu text:")), doubleClick);
    QLineEdit* name = Edit(FOptions.edLaunchName, doubleClick, hcDoubleClick);
    menuText->setBuddy(name);
    name->setAccessibleName(Q(Tr("Options", "Menu text")));
    grid->addWidget(menuText, 2, 0);
    grid->addWidget(name, 2, 1);
    auto* defaults = new QPushButton(Q(Tr("Options", "Defaults")), doubleClick);
    defaults->setObjectName("btDefaultsOptions");
    connect(defaults, &QPushButton::clicked, this,
            [this] { Act([this] { FOptions.btDefaultsOptionsClick(); }); });
    grid->addWidget(defaults, 2, 2);
    layout->addWidget(doubleClick, 1, 0, 1, 3);
    return page;
}

QWidget* TQtOptionsDialog::PresetsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* names = new QGroupBox(Q(Tr("Options", " Presets names ")), page);
    auto* grid = new QGridLayout(names);
    // Presets count from 1 in the model and in the labels, while grid rows count from 0.
    for (int n = 1; n <= 4; ++n) {
        auto* label = new QLabel(QString::number(n), names);
        QLineEdit* edit = Edit(FOptions.edPresetName[n], names, hcPresetNames);
        label->setBuddy(edit);
        edit->setAccessibleName(Q(TrArg(Tr("Options", "Preset %1"), {std::to_string(n)})));
        grid->addWidget(label, n - 1, 0);
        grid->addWidget(edit, n - 1, 1);
    }
    grid->addWidget(new QLabel(Q(Tr("Options", "(Max length is 12 characters)")), names), 4, 1);
    layout->addWidget(names);
    layout->addStretch();
    return page;
}

QWidget* TQtOptionsDialog::DesktopPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout();
    form->addRow(Q(Tr("Options", "Sound card:")), ComboBox(FOptions.cbSoundCard, page));
    form->addRow(Q(Tr("Options", "Highest volume:")), ComboBox(FOptions.cbVolumeLimit, page));
    layout->addLayout(form);
    for (options::TCheckBox* box : {&FOptions.cbVolumeKeys, &FOptions.cbNotifications,
                                    &FOptions.cbReverseWheel, &FOptions.cbAutostart}) {
        layout->addWidget(CheckBox(*box, page, hcOptionsDialog));
        // The note goes directly below the volume keys box. It is read just once, here, so it has
        // to be set before the dialog is shown.
        if (box == &FOptions.cbVolumeKeys && !FOptions.VolumeKeysNote.empty()) {
            auto* note = new QLabel(Q(FOptions.VolumeKeysNote), page);
            note->setObjectName("lbVolumeKeysNote");
            note->setWordWrap(true);
            note->setIndent(20);
            layout->addWidget(note);
        }
    }
    layout->addStretch();
    return page;
}

// The items are copied once; entries added to the model later would not appear. The refresher
// carries over just the index and the enabled state.
QComboBox* TQtOptionsDialog::ComboBox(options::TComboBox& model, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromStdString(model.Name));
    for (const std::string& item : model.Items)
        box->addItem(QString::fromStdString(item));
    // activated is the user's choice alone, so setCurrentIndex in the refresher does not come back
    // as one.
    connect(box, &QComboBox::activated, this,
            [this, &model](int index) { Act([&] { model.ItemIndex = index; }); });
    FRefreshers.push_back([&model, box] {
        // An index of -1 shows the box with nothing chosen.
        box->setCurrentIndex(model.ItemIndex);
        box->setEnabled(model.Enabled);
    });
    return box;
}

// Null for a tag that no swatch carries; the drag handlers test for it.
TSwatch* TQtOptionsDialog::SwatchOfTag(int tag) {
    for (TSwatch* swatch : FSwatches)
        if (swatch->Panel().Tag == tag)
            return swatch;
    return nullptr;
}

// Widget handlers change the model through here. The refresh covers the whole dialog, because a
// handler such as loading a scheme changes many controls at once.
void TQtOptionsDialog::Act(const std::function<void()>& handler) {
    Guarded(handler);
    Refresh();
}

void TQtOptionsDialog::Refresh() {
    // Without the blocker, setting the page would report a switch by the user and call Act from
    // inside the refresh.
    const QSignalBlocker blockPages(FPages);
    FPages->setCurrentIndex(FOptions.pcOptions.PageIndex);
    for (const auto& refresh : FRefreshers) {
        refresh();
    }
    // Swatches and pickers keep no copy of what they show, so a repaint is enough to bring them up
    // to date.
    for (TSwatch* swatch : FSwatches)
        swatch->update();
    for (TIconGrid* grid : findChildren<TIconGrid*>())
        grid->update();
}

void TQtOptionsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) {
        // The base class handles Escape and Enter, among others.
        QDialog::keyPressEvent(event);
        return;
    }
    const int topic = HelpTopicOf(focusWidget());
    Act([&] { FOptions.Application.HelpContext(topic); });
}

// Climbs from the focused widget to the first ancestor with a topic. The scheme name edit answers
// with its own hcSchemes although its page has hcColors; the icon defaults button has none and
// gets hcTrayIcons from its group. Without a focused widget, or with no topic on the way up, the
// general one is returned.
int TQtOptionsDialog::HelpTopicOf(const QWidget* widget) const {
    // The tab bar speaks for the page it shows.
    if (widget && widget == FPages->tabBar())
        widget = FPages->currentWidget();
    for (; widget; widget = widget->parentWidget())
        if (widget->property(HelpTopic).isValid())
            return widget->property(HelpTopic).toInt();
    return hcOptionsDialog;
}

// Escape and the window's close button arrive here, so that they leave the same result as the
// Cancel button.
void TQtOptionsDialog::reject() {
    FOptions.CancelClick();
    QDialog::reject();
}

// The view lives just for this call; what the user decided stays in the options object, set by
// OkClick or CancelClick.
void ShowOptionsDialog(TfmOptions& options) {
    TQtOptionsDialog dialog(options);
    ExecModal(dialog);
}

} // namespace qtui
