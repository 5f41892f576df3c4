// Writes a picture of every page and pop-up panel of the window, per model class
// layout, into a folder, so a person can look at all of them at once: the window
// before a connection, then connected to the simulated instrument of each class
// (classes 1 and 2, the E edition, classes 3 and 4) over the loopback interface.
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app/Qel.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "front/TcpSimServer.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Pages.h"

namespace {

// The simulator answers at once; the program's pauses need not run at real time here.
constexpr double kTimeScale = 0.05;

struct Layout {
    const char* Name;
    const char* Model; // none: before a connection
};

const Layout kLayouts[] = {
    {"start", nullptr},        {"class1", "QEL-4102"}, {"class2", "QEL-4201"},
    {"class2-E", "QEL-4201E"}, {"class3", "QEL-4203"}, {"class4", "QEL-4202"},
};

int Saved = 0;

void Save(QWidget& window, const QDir& folder, const QString& name)
{
    QApplication::processEvents();
    QString path = folder.filePath(name + QStringLiteral(".png"));
    if (window.grab().save(path))
        ++Saved;
    else
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
}

void Connect(TQELForm& form, int port)
{
    form.SerialPort->Click();
    form.IOType_RG->UserSelect(2); // LAN
    form.LANIPAddressEdit->SetText(QStringLiteral("127.0.0.1"));
    form.LANIPPortEdit->SetText(QString::number(port));
    form.SetConnectionOkBtn->Click();
}

void PictureLayout(const Layout& layout, const QDir& folder)
{
    std::unique_ptr<sim::Instrument> instrument;
    std::unique_ptr<sim::TcpSimServer> server;
    TQELForm form;
    // Shown first, as a person has the window when connecting: the tab strips are those they see.
    form.show();
    if (layout.Model != nullptr) {
        sim::ModelInfo model = sim::ModelInfoFor(layout.Model);
        instrument = std::make_unique<sim::Instrument>(model);
        server = std::make_unique<sim::TcpSimServer>(*instrument);
        if (!server->Start()) {
            std::fprintf(stderr, "the simulator cannot listen\n");
            return;
        }
        Connect(form, server->Port());
        if (!form.Connected)
            std::fprintf(stderr, "%s: no connection\n", layout.Model);
        form.FillEnlargeItems();
    }
    const QString prefix = QString::fromLatin1(layout.Name) + QLatin1Char('_');
    ForEachPage(&form,
                [&](const QStringList& pages) { Save(form, folder, prefix + pages.join(QLatin1Char('-'))); });
    for (QWidget* panel : form.findChildren<QWidget*>()) {
        if (!IsFloatingPanel(panel) || !panel->isHidden())
            continue;
        panel->show();
        Save(form, folder, prefix + panel->objectName());
        panel->hide();
    }
    // The test report pages, which the menu opens where it offers them.
    if (form.TestReportItem2->Visible() && form.TestReportItem2->Enabled()) {
        form.TestReportItem2->Click();
        ForEachPage(&form, [&](const QStringList& pages) {
            Save(form, folder, prefix + pages.join(QLatin1Char('-')));
        });
        form.TestReportToMainTestBtn->Click();
    }
    if (server)
        server->Stop();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr,
                     "usage: %s FOLDER\nwrites a PNG of every page and panel per model class layout\n",
                     argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    QDir folder;
    if (!folder.mkpath(QString::fromLocal8Bit(argv[1])) || !folder.cd(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // The program's data folders go to a scratch place, and its messages to the terminal.
    QTemporaryDir home;
    qputenv("TESSIVAR_HOME", home.path().toLocal8Bit());
    SetTimeScale(kTimeScale);
    SetMessageBoxResponder([](const MessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.Text.toLocal8Bit().constData());
        return IDOK;
    });
    for (const Layout& layout : kLayouts)
        PictureLayout(layout, folder);
    std::printf("%d pictures in %s\n", Saved, folder.absolutePath().toLocal8Bit().constData());
    return 0;
}
