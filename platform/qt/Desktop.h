// The Qt desktop, reached without Qt headers: the program entry makes its application here.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Application.h"

namespace qtui {

// Takes the translations of the user's locale, before any text is made (the help text
// included); C and English take none.
void LoadTranslations();
// Gives Qt's own widgets the same language; once the application is made.
void InstallQtTranslations();

// The name of the single-instance socket of a settings file, by its canonical path.
std::string InstanceName(const std::string& key);

// Makes the one Qt application of the process. SIGTERM and SIGINT then close the main window
// the orderly way while the message loop runs.
std::unique_ptr<ui::IApplication> CreateApplication(int& argc, char** argv);

} // namespace qtui
