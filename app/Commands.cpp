// Commands of the menu and the keyboard: the external mixer program with its error texts, the
// help key, and the about box.
#include <map>

#include "app/Autostart.h"
#include "app/unMain.h"
#include "platform/Translate.h"
#include "platform/ui/ShellTarget.h"

namespace {

// Carries out the commands that leave the face: opening the external mixer, help, the about box
// and the autostart switch. Opening a program gives a numeric result, which ShellErrorReason turns
// into a sentence through this table for LaunchMixerApp's message. The texts are only marked for
// translation here and are translated when looked up.
const std::map<int, const char*> ShellReasons = {
    {0, TrNoop("Shell", "The operating system is out of memory or resources")},
    {2, TrNoop("Shell", "The specified file was not found")},
    {3, TrNoop("Shell", "The specified path was not found")},
    {5, TrNoop("Shell", "The operating system denied access to the specified file")},
    {8, TrNoop("Shell", "There was not enough memory to complete the operation")},
    {11, TrNoop("Shell", "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)")},
    {26, TrNoop("Shell", "A sharing violation occurred")},
    {27, TrNoop("Shell", "The filename association is incomplete or invalid")},
    {28,
     TrNoop("Shell", "The DDE transaction could not be completed because the request timed out")},
    {29, TrNoop("Shell", "The DDE transaction failed")},
    {30, TrNoop("Shell", "The DDE transaction could not be completed because other DDE "
                         "transactions were being processed")},
    {31, TrNoop("Shell", "There is no application associated with the given filename extension")},
    {32, TrNoop("Shell", "The specified dynamic-link library was not found")},
};

const char* const WebPage = "https://marbleton.example/kestrelwave";
const char* const MailAddress = "kestrelwave@marbleton.example";
constexpr int AboutHelpTopic = 90;

} // namespace

// A code without an entry gives an empty string, so a caller can append the result as it is: 5
// gives the denied access text, 6 gives nothing.
std::string ShellErrorReason(int result) {
    auto reason = ShellReasons.find(result);
    return reason == ShellReasons.end() ? std::string() : Tr("Shell", reason->second);
}

void TfmMain::LaunchMixerApp() {
    const int result = Application.ShellOpen(FDefaultPopupMenuCommand);
    // As with the Windows shell, results above 32 mean success; 32 itself is still an error and
    // has its entry in the table.
    if (result > 32)
        return;
    std::string text = TrArg(Tr("Shell", "Can't execute %1"), {FDefaultPopupMenuCommand}) + "\n\r" +
                       ShellErrorReason(result);
    // The shipped default was tried as the desktop's mixer, which is not there either.
    if (result == ui::SE_ERR_FNF && ui::StandsForDesktopMixer(FDefaultPopupMenuCommand))
        text += "\n\r" + TrArg(Tr("Shell", "None is installed of %1"), {ui::DesktopMixers});
    Application.MessageBox(text, Application.Title(), ui::MB_ICONINFORMATION | ui::MB_OK);
}

void TfmMain::FormKeyDown(int key, ui::TShiftState) {
    if (key == ui::VK_F1)
        Application.HelpContents();
}

void TfmMain::miMixerClick() {
    LaunchMixerApp();
}

void TfmMain::miAboutClick() {
    // The fields are filled by position, so the texts and the three callbacks must keep the order
    // in which TAboutBox declares them.
    ui::TAboutBox box{"Kestrelwave",
                      KESTRELWAVE_VERSION,
                      WebPage,
                      MailAddress,
                      [this] { Application.ShellOpen(WebPage); },
                      [this] { Application.ShellOpen(std::string("mailto:") + MailAddress); },
                      [this] {
                          Application.HelpContext(AboutHelpTopic);
                      }};
    // The item is disabled for as long as ShowAboutBox runs, so it cannot be chosen again for a
    // second box meanwhile.
    miAbout.Enabled = false;
    Application.ShowAboutBox(box);
    miAbout.Enabled = true;
}

void TfmMain::miAutostartClick() {
    // The switch goes by the file as it is now, not by the check mark, which may be out of date if
    // the entry was changed from outside. The path and arguments matter only when the entry is
    // written.
    SetAutostart(!AutostartEnabled(), Application.ExeName(), StartArguments);
    // The state is read back from the file instead of assumed. If SetAutostart raises, this line
    // is not reached and the mark stays as it was.
    miAutostart.Checked = AutostartEnabled();
}
