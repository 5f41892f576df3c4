// A simulated instrument on a loopback TCP port and the form connected to it
// through the connection panel, as a user connects over the LAN.
#pragma once

#include <memory>
#include <string>

#include "core/Instrument.h"
#include "front/TcpSimServer.h"

class TQELForm;

class SimConnection {
public:
    // The instrument of the given model; the server listens once Start is called.
    explicit SimConnection(const std::string& model);
    ~SimConnection();

    bool Start();
    // Chooses LAN in the connection panel with the server's port and presses Ok;
    // true when the form is connected.
    bool Connect(TQELForm& form);

    sim::Instrument& Instrument() { return m_instrument; }

private:
    sim::Instrument m_instrument;
    std::unique_ptr<sim::TcpSimServer> m_server;
};
