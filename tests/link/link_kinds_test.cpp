// The link made for each `IOType`: its kind, its off-line text, its reader thread and
// the waits of its error-queue exchange.
#include <gtest/gtest.h>

#include "link/IoType.h"
#include "link/Link.h"
#include "platform/SerialPort.h"
#include "platform/TcpClient.h"
#include "platform/ThreadComponent.h"

namespace {

struct Transports {
    TVaComm serial;
    TIdTCPClient tcp;
    int gpibDevice = 0;
    TIdThreadComponent gpibReader;
    TIdThreadComponent lanReader;
    TLinkTransports Links() { return {serial, tcp, gpibDevice, gpibReader, lanReader}; }
};

TEST(LinkKinds, EachIoTypeMakesItsOwnLink)
{
    Transports t;
    struct Case {
        int IoType;
        const char* OffLine;
        TIdThreadComponent* Reader;
        TErrorQueuePauses Pauses;
    } cases[] = {
        {kIoRs232, " ComPort Off-Line ", nullptr, {200, 300, 0, false}},
        {kIoUsb, " ComPort Off-Line ", nullptr, {200, 300, 0, false}},
        {kIoLan, " LAN Off-Line ", &t.lanReader, {0, 0, 1000, true}},
        {kIoGpib, " GPIB Off-Line ", &t.gpibReader, {100, 200, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.IoType);
        std::unique_ptr<TLink> link = MakeLink(c.IoType, t.Links());
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->IoType(), c.IoType);
        EXPECT_EQ(link->OffLineText(), c.OffLine);
        EXPECT_EQ(link->Reader(), c.Reader);
        TErrorQueuePauses pauses = link->ErrorQueuePauses();
        EXPECT_EQ(pauses.AfterQuery, c.Pauses.AfterQuery);
        EXPECT_EQ(pauses.InResend, c.Pauses.InResend);
        EXPECT_EQ(pauses.AnswerWait, c.Pauses.AnswerWait);
        EXPECT_EQ(pauses.ClearAfterClear, c.Pauses.ClearAfterClear);
        // Nothing is open: the send path's link test fails on every link.
        EXPECT_FALSE(link->IsUp());
    }
    EXPECT_EQ(MakeLink(0, t.Links()), nullptr);
    EXPECT_EQ(MakeLink(5, t.Links()), nullptr);
}

} // namespace
