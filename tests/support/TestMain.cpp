// Test entry: an offscreen application, a private data root and a message box
// answerer, so no test touches the user's files or waits on a window.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "support/MessageBoxes.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#ifdef TESSIVAR_TEST_GPIB_LIBRARY
    setenv("TESSIVAR_GPIB_LIBRARY", TESSIVAR_TEST_GPIB_LIBRARY, 0);
#endif
#ifdef TESSIVAR_TEST_SIM_PROGRAM
    setenv("TESSIVAR_SIM_PROGRAM", TESSIVAR_TEST_SIM_PROGRAM, 0);
#endif

    QTemporaryDir home;
    if (std::getenv("TESSIVAR_HOME") == nullptr)
        setenv("TESSIVAR_HOME", home.path().toLocal8Bit().constData(), 1);

    QApplication app(argc, argv);
    // The program formats numbers with '.' whatever the user's locale.
    setlocale(LC_NUMERIC, "C");
    MessageBoxes::Install();
    return RUN_ALL_TESTS();
}
