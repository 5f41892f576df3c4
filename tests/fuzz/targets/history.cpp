// The History page's Load: a result file chosen in the open dialog read into the history grids,
// with the chart bitmap saved beside it, on an offscreen window.
//
// Input: bitmap (bit 0: the bytes after the first NUL are the bitmap file, else there is none), then
// the result file's bytes.
#include <string>

#include <QFile>
#include <QTemporaryDir>

#include "FuzzTarget.h"
#include "FuzzWindow.h"
#include "app/Qel.h"
#include "platform/Dialogs.h"

namespace {

const char* const kResultFile = "R_TestReportMeas-251126102030";

void Write(const QString& path, const std::string& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

} // namespace

TESSIVAR_FUZZ_TARGET(history)
{
    FuzzInput in(data, size);
    const bool withBitmap = in.Flag();
    std::string text = in.Rest();
    std::string bitmap;
    if (withBitmap) {
        const std::size_t nul = text.find('\0');
        if (nul != std::string::npos) {
            bitmap = text.substr(nul + 1);
            text.resize(nul);
        }
    }

    TQELForm& window = FuzzWindow(1);
    static QTemporaryDir folder;
    const QString base = folder.path() + "/" + kResultFile;
    static const bool answered = [base] {
        SetDialogResponder([base](TDialogRequest& request) {
            request.FileName = base + ".txt";
            return true;
        });
        return true;
    }();
    (void)answered;
    Write(base + ".txt", text);
    if (withBitmap)
        Write(base + ".bmp", bitmap);
    else
        QFile::remove(base + ".bmp");
    window.HistoryReportLoadBtnClick();
}
