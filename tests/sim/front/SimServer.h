// What every front-end of the simulator offers: start, stop and where it listens.
#pragma once

#include <string>

namespace sim {

class SimServer
{
public:
    virtual ~SimServer() = default;
    // Opens the transport and serves in a thread of its own; false when it cannot open.
    virtual bool Start() = 0;
    // Stops serving and closes the transport; safe to call twice.
    virtual void Stop() = 0;
    // Where a program finds the instrument, for people: "TCP 127.0.0.1:40123".
    virtual std::string Where() const = 0;
};

} // namespace sim
