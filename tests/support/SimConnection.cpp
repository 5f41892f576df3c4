// The form connected to a simulated instrument over TCP.
#include "support/SimConnection.h"

#include "app/Qel.h"
#include "core/Models.h"

// Serves a simulated instrument over TCP and works the form's connection controls to reach it.
// Start must succeed before Connect, because Connect types in the port that the running server
// reports. The destructor stops the server.
SimConnection::SimConnection(const std::string& model)
    : m_instrument(sim::ModelInfoFor(model)), m_server(std::make_unique<sim::TcpSimServer>(m_instrument))
{
}

SimConnection::~SimConnection() { m_server->Stop(); }

bool SimConnection::Start() { return m_server->Start() && m_server->Port() > 0; }

bool SimConnection::Connect(TQELForm& form)
{
    form.SerialPortClick();
    form.IOType_RG->SetItemIndex(2);
    form.IOType_RGClick();
    form.LANIPAddressEdit->SetText(QStringLiteral("127.0.0.1"));
    form.LANIPPortEdit->SetText(QString::number(m_server->Port()));
    form.SetConnectionOkBtn->Click();
    return form.Connected == 1 && form.OffLine == 0;
}
