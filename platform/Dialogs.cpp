// File and printer dialogs through one function.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "platform/Printer.h"

namespace {

// Answers each request for a file or printer dialog, either through a replaceable responder or
// with a Qt dialog. The Execute methods pack their fields into a TDialogRequest for RunDialog,
// which asks the responder first and opens a window only when none is set. A chosen name comes
// back in request.FileName; on false, TFileDialog keeps its old FileName. The one responder is
// shared by the whole process.
DialogResponder& Responder()
{
    static DialogResponder responder;
    return responder;
}

// "Text (*.txt)|*.txt|All (*.*)|*.*" -> "Text (*.txt);;All (*.*)"
QString QtFilter(const QString& filter)
{
    QStringList parts = filter.split('|');
    QStringList filters;
    // Steps by name and pattern pairs, so a last name without a pattern is dropped. Qt separates
    // patterns by spaces: "Pictures|*.bmp;*.png" becomes "Pictures (*.bmp *.png)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return filters.join(";;");
}

} // namespace

// An empty responder brings the Qt dialogs back, because RunDialog tests it before calling.
void SetDialogResponder(DialogResponder responder) { Responder() = std::move(responder); }

bool RunDialog(TDialogRequest& request)
{
    if (Responder())
        return Responder()(request);
    QWidget* parent = QApplication::activeWindow();
    switch (request.Kind) {
    case TDialogKind::Open: {
        QString name =
            QFileDialog::getOpenFileName(parent, request.Title, request.InitialDir, QtFilter(request.Filter));
        if (name.isEmpty())
            return false;
        request.FileName = name;
        return true;
    }
    case TDialogKind::Save: {
        QFileDialog dialog(parent, request.Title, request.InitialDir, QtFilter(request.Filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The commands ask about an existing file themselves, of the name they complete.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDefaultSuffix(request.DefaultExt);
        if (!request.FileName.isEmpty())
            dialog.selectFile(request.FileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        request.FileName = dialog.selectedFiles().first();
        return true;
    }
    case TDialogKind::Print:
    case TDialogKind::PrinterSetup: {
        // Both kinds work on the object Printer() returns: accepted settings end up there, not in
        // the request.
        QPrintDialog dialog(&Printer(), parent);
        return dialog.exec() == QDialog::Accepted;
    }
    }
    return false;
}

bool TFileDialog::Execute()
{
    // The values follow the member order of TDialogRequest. Most are QStrings, so reordering the
    // members would mix them up without a compile error.
    TDialogRequest request{m_kind, m_name, Title, Filter, InitialDir, DefaultExt, FileName};
    if (!RunDialog(request))
        return false;
    FileName = request.FileName;
    return true;
}

bool TPrintDialog::Execute()
{
    TDialogRequest request;
    request.Kind = TDialogKind::Print;
    request.Name = m_name;
    return RunDialog(request);
}

bool TPrinterSetupDialog::Execute()
{
    TDialogRequest request;
    request.Kind = TDialogKind::PrinterSetup;
    request.Name = m_name;
    return RunDialog(request);
}
