// Messages between the test GPIB driver library and the simulator's GPIB front-end,
// over a Unix-domain stream socket: one request and one response per connection.
#pragma once

#include <cstdint>

namespace sim::gpibwire {

enum Op : uint32_t {
    OpDevice = 1, // ibdev: pad; a board is there when the socket answers
    OpWrite,      // ibwrt: pad, data
    OpRead,       // ibrd: pad, arg = count, timeoutMs (real ms, 0 = none)
    OpClear,      // ibclr: pad
    OpLocal,      // ibloc: pad
    OpOnline,     // ibonl: pad, arg = 0 or 1
    OpConfig,     // ibconfig: pad, arg = option, arg2 = value
};

struct Request {
    uint32_t op = 0;
    int32_t pad = 0;
    int32_t arg = 0;
    int32_t arg2 = 0;
    int32_t timeoutMs = 0;
    uint32_t length = 0; // data bytes that follow
};

struct Response {
    int32_t sta = 0;
    int32_t err = 0;
    int32_t cnt = 0;
    uint32_t length = 0; // data bytes that follow
};

// Largest data block either side sends.
constexpr uint32_t kMaxData = 1u << 20;

} // namespace sim::gpibwire
