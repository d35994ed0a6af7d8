// The Qt desktop, reached without Qt headers: the program entry makes its application here.
#pragma once

#include <memory>

#include "platform/ui/Application.h"

namespace qtui {

// Makes the one Qt application of the process. SIGTERM and SIGINT then close the main window
// the orderly way while the message loop runs.
std::unique_ptr<ui::IApplication> CreateApplication(int& argc, char** argv);

} // namespace qtui
