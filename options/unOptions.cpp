// The options dialog: its memory in the registry, the colour swatches, Random, the defaults,
// the program browser, the launch edits, Apply and help.
#include "options/unOptions.h"
#include "platform/Translate.h"

#include <filesystem>
#include <random>

#include "app/GuardedRead.h"
#include "app/RegistryLayout.h"
#include "app/unMain.h"
#include "platform/XdgFolders.h"

namespace {

// Never seeded: every run of the program draws the same sequence of random schemes.
std::minstd_rand& RandomSchemes() {
    // The state lives as long as the process, so a second dialog carries on the sequence where the
    // first one stopped.
    static std::minstd_rand generator;
    return generator;
}

} // namespace

// The trailing slash is kept so that callers can append a name directly: "/opt/app/run" gives
// "/opt/app/", and a bare "run" gives an empty string.
std::string FolderOfFile(const std::string& file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// With no data folder to be had, the result is relative to the current directory. The path is only
// composed here; nothing checks that it exists or creates it.
std::string UserSchemeFolder() {
    const std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
    return (data.empty() ? std::string("./.local/share") : data) + "/kestrelwave/schemes/";
}

std::string ShippedSchemeFolder(const std::string& exeName) {
    const std::string programFolder = FolderOfFile(exeName);
    // The folder beside the program wins over the one in the share tree. For "/usr/bin/x" the
    // candidates are "/usr/bin/schemes/" and then "/usr/bin/../share/kestrelwave/schemes/".
    for (const std::string& folder :
         {programFolder + "schemes/", programFolder + "../share/kestrelwave/schemes/"}) {
        // The overload with an error code keeps an unreadable path from throwing; such a folder
        // just counts as absent.
        std::error_code error;
        if (std::filesystem::is_directory(folder, error))
            return folder;
    }
    return {};
}

// Every caller gets the same buffer, zeroed once at first use, so its contents last until somebody
// overwrites them.
TSchemeBuffer& SchemeRecordBuffer() {
    static TSchemeBuffer buffer{};
    return buffer;
}

TfmOptions::TfmOptions(TfmMain& main)
    : Main(main), Application(main.Application), Registry(main.Registry) {
    // The index runs from 1 so that it matches the number in the control's name; this loop leaves
    // element 0 alone.
    for (int n = 1; n <= 4; ++n)
        edPresetName[n] = {"edPresetName" + std::to_string(n), "", 13, {}};
    // The handlers capture this, so a copied or moved dialog would still call back into the old
    // object.
    edLaunchPath.OnChange = [this] {
        edLaunchPathChange();
    };
    edLaunchName.OnChange = [this] {
        edLaunchPathChange();
    };
    pcOptions.Pages = {Tr("Options", "Colors and icons"), Tr("Options", "Options"),
                       Tr("Options", "Presets names"), Tr("Options", "Desktop")};
    pcOptions.PageIndex = 2; // as the dialog was designed
    pcOptions.OnChange = [this] {
        pcOptionsChange();
    };
    // This comes last because FormCreate checks the stored page against the pages filled in above
    // and may replace the designed page index.
    FormCreate();
}

// An index outside the grid is ignored and the earlier selection stays: with four columns, 3 is
// taken while 4 and -1 change nothing.
void TfmOptions::SetTrayIconOriginal(int icon) {
    if (icon >= 0 && icon < dgOriginal.ColCount)
        dgOriginal.Col = icon;
}

void TfmOptions::SetTrayIconMuted(int icon) {
    if (icon >= 0 && icon < dgMuted.ColCount)
        dgMuted.Col = icon;
}

namespace {

// The check state behind an option kind; none for kinds outside the list.
bool* OptionControl(TfmOptions& dialog, int kind) {
    switch (kind) {
    case okAlwaysOnTop:
        return &dialog.cbAlwaysontop.Checked;
    case okHideIfNotInUse:
        return &dialog.cbHideIfNotInUse.Checked;
    case okMinimizeInTray:
        return &dialog.cbMinimizeintray.Checked;
    case okShowTooltips:
        return &dialog.cbShowtooltips.Checked;
    case okDoubleClickMute:
        return &dialog.rbMute.Checked;
    case okReverse:
        return &dialog.cbReverse.Checked;
    case okNormalizeBass:
        return &dialog.cbNormalizeBass.Checked;
    case okNormalizeTreble:
        return &dialog.cbNormalizeTreble.Checked;
    case okNormalizeBalance:
        return &dialog.cbNormalizeBalance.Checked;
    case okNormalizeVolume:
        return &dialog.cbNormalizeVolume.Checked;
    case okReverseWheel:
        return &dialog.cbReverseWheel.Checked;
    case okVolumeKeys:
        return &dialog.cbVolumeKeys.Checked;
    case okNotifications:
        return &dialog.cbNotifications.Checked;
    default:
        return nullptr;
    }
}

} // namespace

bool TfmOptions::Options(int kind) const {
    // The cast lets reading and writing share one lookup; nothing is modified through it here. An
    // unknown kind reads as false.
    const bool* control = OptionControl(const_cast<TfmOptions&>(*this), kind);
    return control && *control;
}

void TfmOptions::SetOptions(int kind, bool value) {
    bool* control = OptionControl(*this, kind);
    if (!control)
        return;
    *control = value;
    // The two radio buttons exclude each other.
    if (kind == okDoubleClickMute && value)
        rbLaunch.Checked = false;
}

// The result is cleared first, so a value left from an earlier showing can't leak into this one.
// If there is no view, or the view sets no result, the dialog counts as cancelled. FormClose runs
// for every result, so a changed page is remembered after a cancel too.
TModalResult TfmOptions::ShowModal() {
    ModalResult = mrNone;
    if (Main.OptionsView)
        Main.OptionsView(*this);
    if (ModalResult == mrNone)
        ModalResult = mrCancel;
    FormClose();
    return ModalResult;
}

// The order matters to Button1Click, which draws colours in this sequence: moving an entry changes
// which swatch gets which random colour.
std::array<options::TPanel*, 9> TfmOptions::Swatches() {
    return {&pnBkg,          &pnHigh,         &pnMid,     &pnLow,    &pnSlider,
            &pnIndicatorBkg, &pnIndicatorFrg, &pnCaption, &pnPresets};
}

// The first panel with the tag wins, and an unknown tag gives null, which callers must check.
options::TPanel* TfmOptions::SwatchOf(int tag) {
    for (options::TPanel* panel : Swatches())
        if (panel->Tag == tag)
            return panel;
    return nullptr;
}

const gdi::TImageList& TfmOptions::IconsOf(const options::TDrawGrid& grid) const {
    // The grids are told apart by address, so a copy of dgMuted would get the icons of the other
    // list.
    return &grid == &dgMuted ? Main.ilMuted : Main.ilOriginal;
}

void TfmOptions::FormCreate() {
    SchemePathChanged = false;
    OptionsPageChanged = false;
    // The user's own folder, never the program's, which is /usr/bin once installed.
    const std::string userFolder = UserSchemeFolder();
    reg::TRegistry registry(Registry);
    OpenMachineKey(registry, layout::ProgramKey);
    // Both values stand or fall together: if reading the page throws after the folder was read,
    // the folder also goes back to the user's own.
    try {
        const std::string folder = registry.ReadString(layout::ColorSchemePath);
        OpenDialog1.InitialDir = SaveDialog1.InitialDir = folder;
        const std::int32_t page = registry.ReadInteger(layout::OptionsPage);
        // A stored number out of range is not an error: with four pages, 7 leaves the page set by
        // the constructor, whereas a failed read selects page 0.
        if (page >= 0 && page < static_cast<std::int32_t>(pcOptions.Pages.size()))
            pcOptions.PageIndex = page;
    } catch (const Exception&) {
        OpenDialog1.InitialDir = SaveDialog1.InitialDir = userFolder;
        pcOptions.PageIndex = 0;
    }
    registry.CloseKey();
    SchemeFolder = OpenDialog1.InitialDir;
    // The shipped schemes are offered beside the user's own.
    OpenDialog1.Places = SaveDialog1.Places = {userFolder};
    if (const std::string shipped = ShippedSchemeFolder(Application.ExeName()); !shipped.empty())
        OpenDialog1.Places.push_back(shipped);
}

void TfmOptions::FormClose() {
    // One changed flag is enough to write both values; with neither set the registry is not
    // opened.
    if (!SchemePathChanged && !OptionsPageChanged)
        return;
    WriteSilently([&] {
        reg::TRegistry registry(Registry);
        OpenMachineKey(registry, layout::ProgramKey);
        registry.WriteString(layout::ColorSchemePath, SchemeFolder);
        registry.WriteInteger(layout::OptionsPage, pcOptions.PageIndex);
        registry.CloseKey();
    });
}

void TfmOptions::pcOptionsChange() {
    OptionsPageChanged = true;
}

void TfmOptions::btBackgroundClick(const options::TButton& button) {
    options::TPanel* swatch = SwatchOf(button.Tag);
    if (!swatch)
        return;
    // The chooser works on a copy, so the swatch keeps its colour unless the choice is confirmed.
    gdi::TColor colour = swatch->Color;
    if (Application.ChooseColor(colour))
        swatch->Color = colour;
}

bool TfmOptions::pnBkgDragOver(const options::TPanel&, const options::TPanel& target) const {
    return target.Visible;
}

void TfmOptions::pnBkgDragDrop(const options::TPanel& source, options::TPanel& target) {
    if (source.Visible && target.Visible)
        target.Color = source.Color;
}

void TfmOptions::Button1Click() {
    std::uniform_int_distribution<int> channel(0, 255);
    for (options::TPanel* swatch : Swatches()) {
        // Separate statements fix the order of the draws. As arguments of one call they could be
        // evaluated in any order, and the repeatable sequence would then depend on the compiler.
        const int blue = channel(RandomSchemes());
        const int green = channel(RandomSchemes());
        const int red = channel(RandomSchemes());
        swatch->Color = gdi::Rgb(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                 static_cast<std::uint8_t>(blue));
    }
}

void TfmOptions::btDefaultColorsClick() {
    // Each table row holds a pointer to a panel member, so a swatch is reset only if it has a row
    // there.
    for (const layout::TColorSetting& color : layout::ColorSettings)
        (this->*color.Swatch).Color = color.Default;
}

void TfmOptions::btDefaultIconsClick() {
    dgOriginal.Col = 0;
    dgMuted.Col = 0;
}

void TfmOptions::sbLaunchBrowseClick() {
    // The same dialog object also holds the scheme folder as its starting point, so that folder is
    // set aside here and put back below, whether or not a file was picked.
    const std::string startingFolder = OpenDialog1.InitialDir;
    OpenDialog1.InitialDir = "/";
    OpenDialog1.Title = Tr("Options", "Select the application file");
    OpenDialog1.Filter =
        Tr("Options", "Executable (*.exe)") + "|*.EXE|" + Tr("Options", "All files (*.*)") + "|*.*";
    if (Application.OpenFileDialog(OpenDialog1)) {
        edLaunchPath.SetText(OpenDialog1.FileName);
        // The name is what follows the last slash: "/opt/tools/player" gives "player".
        const auto slash = OpenDialog1.FileName.rfind('/');
        edLaunchName.SetText(slash == std::string::npos ? OpenDialog1.FileName
                                                        : OpenDialog1.FileName.substr(slash + 1));
    }
    OpenDialog1.InitialDir = startingFolder;
}

// Both launch edits report here, so editing either one selects launching. Both flags are set by
// hand because they are plain values that don't exclude each other.
void TfmOptions::edLaunchPathChange() {
    rbLaunch.Checked = true;
    rbMute.Checked = false;
}

void TfmOptions::btDefaultsOptionsClick() {
    edLaunchPath.SetText(layout::DefaultPopupMenuCommand);
    edLaunchName.SetText(Tr("Menu", layout::DefaultPopupMenuName.c_str()));
}

void TfmOptions::btApplyClick() {
    // The whole dialog is handed over for its state to be read; ModalResult is not touched here.
    Main.ApplyOptions(*this);
}

void TfmOptions::btHelpClick() {
    Application.HelpContext(hcOptionsDialog);
}
