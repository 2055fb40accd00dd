#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// The real window needs a Qt application; without a display it runs on the offscreen platform.
// The sound system's error texts follow the user's language and the expected ones are English, so
// the language is fixed before anything starts it.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("LANGUAGE", "en", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
