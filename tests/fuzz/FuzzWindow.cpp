// The offscreen windows of the fuzz targets that need one.
#include "FuzzWindow.h"

#include <array>
#include <cstdlib>

#include <QApplication>
#include <QTemporaryDir>

#include "app/Qel.h"
#include "platform/MessageBox.h"

namespace {

constexpr int kModelClassCount = 4;
const char* const kModelNames[kModelClassCount] = {"QEL-4102", "QEL-4201", "QEL-4203", "QEL-4202"};

// A fuzz program has no application of its own: it gets one here, with a private data root and
// every message box answered at once (a modal box would stop the fuzzer).
void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QTemporaryDir home;
    setenv("TESSIVAR_HOME", home.path().toLocal8Bit().constData(), 1);
    static int argc = 1;
    static char name[] = "tessivar-fuzz";
    static char* argv[] = {name, nullptr};
    // Never deleted: its destructor would run after Qt's own statics are gone at exit.
    new QApplication(argc, argv);
    setlocale(LC_NUMERIC, "C");
    SetMessageBoxResponder([](const MessageBoxRequest&) { return static_cast<int>(IDOK); });
}

} // namespace

TQELForm& FuzzWindow(int modelClass)
{
    // Never deleted: the application may be gone before static destructors run.
    static std::array<TQELForm*, kModelClassCount> windows{};
    const int index = modelClass < 1 || modelClass > kModelClassCount ? 0 : modelClass - 1;
    TQELForm*& window = windows[static_cast<std::size_t>(index)];
    if (window == nullptr) {
        EnsureApplication();
        window = new TQELForm();
        window->ModelClass = index + 1;
        window->ModelName = kModelNames[index];
        window->ApplyModelLayout();
    }
    return *window;
}
