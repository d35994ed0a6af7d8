// The Qt tests' entry: the one Qt application lives for the run and goes before the program ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/qt/QtTestApp.h"

namespace {
qtui::TQtApplication* application = nullptr;
}

qtui::TQtApplication& QtTestApp() {
    return *application;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Qt's offscreen platform, unless the run asks for another.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qtui::TQtApplication app(argc, argv);
    application = &app;
    const int result = RUN_ALL_TESTS();
    application = nullptr;
    return result;
}
