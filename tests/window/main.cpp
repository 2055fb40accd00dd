#include "Forms.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// The window tests make real widgets; without a display they run on the offscreen platform. The
// toolkit lives in main so that it is gone before the program's statics are; the game's
// application object takes it over as the game's main block would have it made.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication toolkit(argc, argv);
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    Application->DestroyForms();
    return result;
}
