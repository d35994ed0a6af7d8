// Saving the dialog's colours and name as a scheme file, and loading one into the dialog. A
// save that fails and a file that is no scheme are said so; the dialog keeps what it showed.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "options/unOptions.h"
#include "platform/RegularFile.h"
#include "platform/Translate.h"
#include "platform/ui/Text1252.h"

// Both handlers run a file dialog and move a scheme between the dialog's controls and a fixed-size
// record. The buffer from SchemeRecordBuffer is shared by them: loading replaces it and saving
// encodes into it, so bytes that the encoder does not write carry over from one to the other.
// SchemeFolder follows the chosen file only after the write or the read has succeeded.
void TfmOptions::btSaveSchemeClick() {
    const std::string startingFolder = SaveDialog1.InitialDir;
    SaveDialog1.Title = Tr("Schemes", "Save KestrelWave color scheme file");
    SaveDialog1.Filter = Tr("Schemes", "KestrelWave color scheme") + "|*.kcs";
    SaveDialog1.DefaultExt = "kcs";
    // The user's scheme folder comes into being with the first save.
    if (startingFolder == UserSchemeFolder()) {
        // The error_code overload does not throw; if the folder cannot be made, the file dialog
        // opens all the same.
        std::error_code ignored;
        std::filesystem::create_directories(startingFolder, ignored);
    }
    if (!Application.SaveFileDialog(SaveDialog1))
        return;
    const std::string& file = SaveDialog1.FileName;
    SchemePathChanged = FolderOfFile(file) != startingFolder;

    TScheme scheme;
    scheme.Name = ui::Utf8ToWindows1252(edSchemeName.Text);
    // The order must be that of TSchemeColour, by which loading picks the colours out again.
    scheme.Colours = {BkgColor(),    CaptionColor(),      PresetsColor(),
                      SliderColor(), HighColor(),         MidColor(),
                      LowColor(),    IndicatorBkgColor(), IndicatorFrgColor()};
    // A four-byte name leaves 251 of the 255 name bytes as the buffer held them, and they are
    // written to the file too.
    TSchemeBuffer& buffer = SchemeRecordBuffer();
    EncodeScheme(scheme, buffer);
    if (!WriteRegularFile(file, std::string(buffer.begin(), buffer.end()))) {
        const std::string why =
            errno == EINVAL ? Tr("Schemes", "it is not a regular file") : std::strerror(errno);
        Application.MessageBox(
            TrArg(Tr("Schemes", "Cannot save the color scheme to %1: %2"), {file, why}),
            Application.Title(), ui::MB_ICONERROR | ui::MB_OK);
        return;
    }
    SchemeFolder = FolderOfFile(file);
}

void TfmOptions::btLoadSchemeClick() {
    const std::string startingFolder = OpenDialog1.InitialDir;
    OpenDialog1.Title = Tr("Schemes", "Open KestrelWave color scheme file");
    OpenDialog1.Filter = Tr("Schemes", "KestrelWave color schemes (*.kcs)") + "|*.KCS";
    OpenDialog1.FileName.clear();
    if (!Application.OpenFileDialog(OpenDialog1))
        return;
    const std::string& file = OpenDialog1.FileName;
    SchemePathChanged = FolderOfFile(file) != startingFolder;

    TSchemeBuffer record{};
    std::string bytes;
    // Anything but exactly 292 bytes (1 + 255 + 9 * 4) is refused before the shared buffer or a
    // control is touched.
    if (!ReadRegularFile(file, record.size(), bytes) || bytes.size() != record.size()) {
        Application.MessageBox(TrArg(Tr("Schemes", "%1 is not a color scheme."), {file}),
                               Application.Title(), ui::MB_ICONWARNING | ui::MB_OK);
        return;
    }
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(record.data()));
    // Kept so that a later save starts from this file's bytes, including those after its name.
    SchemeRecordBuffer() = record;
    const TScheme scheme = DecodeScheme(record);
    edSchemeName.SetText(ui::Windows1252ToUtf8(scheme.Name));
    SetBkgColor(scheme.Colours[scBkg]);
    SetCaptionColor(scheme.Colours[scCaption]);
    SetPresetsColor(scheme.Colours[scPresets]);
    SetSliderColor(scheme.Colours[scSlider]);
    SetHighColor(scheme.Colours[scHigh]);
    SetMidColor(scheme.Colours[scMid]);
    SetLowColor(scheme.Colours[scLow]);
    SetIndicatorBkgColor(scheme.Colours[scIndicatorBkg]);
    SetIndicatorFrgColor(scheme.Colours[scIndicatorFrg]);
    SchemeFolder = FolderOfFile(file);
}
