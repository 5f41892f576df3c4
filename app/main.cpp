// Program entry: the application, the main window and the message loop. An
// exception that escapes an event handler is shown and the program goes on.
#include <clocale>
#include <exception>

#include <QApplication>

#include "app/Qel.h"
#include "platform/MessageBox.h"

namespace {

class TApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            ShowMessageBox(QString::fromLocal8Bit(error.what()), applicationName(), MB_OK);
        } catch (...) {
            ShowMessageBox(QString(), applicationName(), MB_OK);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tessivar"));
    try {
        TQELForm form;
        form.show();
        application.exec();
    } catch (const std::exception& error) {
        ShowMessageBox(QString::fromLocal8Bit(error.what()), QStringLiteral("Tessivar"), MB_OK);
    } catch (...) {
        ShowMessageBox(QString(), QStringLiteral("Tessivar"), MB_OK);
    }
    return 0;
}
