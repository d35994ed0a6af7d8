// The options dialog's view on the desktop, reached without Qt headers: the program entry hands
// it to the main window.
#pragma once

class TfmOptions;

namespace qtui {

// Shows the options dialog modally as a Qt dialog bound to its controls; OK and Cancel set its
// result.
void ShowOptionsDialog(TfmOptions& options);

} // namespace qtui
