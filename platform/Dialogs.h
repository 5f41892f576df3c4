// File and printer dialogs. Like message boxes, each goes through one function
// that tests can answer.
#pragma once

#include <functional>

#include <QString>

enum class TDialogKind { Open, Save, Print, PrinterSetup };

struct TDialogRequest {
    TDialogKind Kind = TDialogKind::Open;
    QString Name; // the dialog component's name
    QString Title;
    QString Filter; // "Text files (*.txt)|*.txt" pairs, as the program gives them
    QString InitialDir;
    QString DefaultExt;
    QString FileName; // in: proposed name; out: the chosen file
};

// Returns true when the user confirmed; request.FileName then holds the choice.
using DialogResponder = std::function<bool(TDialogRequest& request)>;
void SetDialogResponder(DialogResponder responder);
bool RunDialog(TDialogRequest& request);

class TFileDialog
{
public:
    TFileDialog(TDialogKind kind, const char* name) : m_kind(kind), m_name(QString::fromLatin1(name)) {}
    QString FileName;
    QString Filter;
    QString InitialDir;
    QString DefaultExt;
    QString Title;
    // Shows the dialog modally; true when a file was chosen.
    bool Execute();

private:
    TDialogKind m_kind;
    QString m_name;
};

class TOpenDialog : public TFileDialog
{
public:
    explicit TOpenDialog(const char* name) : TFileDialog(TDialogKind::Open, name) {}
};

class TSaveDialog : public TFileDialog
{
public:
    explicit TSaveDialog(const char* name) : TFileDialog(TDialogKind::Save, name) {}
};

class TPrintDialog
{
public:
    explicit TPrintDialog(const char* name) : m_name(QString::fromLatin1(name)) {}
    bool Execute();

private:
    QString m_name;
};

class TPrinterSetupDialog
{
public:
    explicit TPrinterSetupDialog(const char* name) : m_name(QString::fromLatin1(name)) {}
    bool Execute();

private:
    QString m_name;
};
