/*
 * Checks that the host info and host status RPCs store what the core client reports and fire
 * update events only when something changed. Each test runs the same RPC three times on the
 * background connection: first with new data, then unchanged, then changed. After each run it
 * compares the events taken with the stored record.
 */
#include "library/events/EventTypes.h"
#include "library/rpc/RPCSyncHost.h"
#include "library/rpc/RPCSyncHostStatus.h"
#include "tests/library/rpc/RPCTestFixture.h"

namespace
{
constexpr int BACKGROUND = 0;
} // namespace

TEST_F(RPCTest, HostInfoUpdatesTheHostOnlyWhenItChanged)
{
    ConnectOrFail();
    // A bulk update fires after every reply; the single host update fires only when the domain
    // name differs from the stored one.
    const struct
    {
        const char* domain;
        std::vector<wxEventType> events;
    } cases[] = {
        {"first", {wxEVT_PXC_HOST_UPDATE, wxEVT_PXC_HOST_BULKUPDATE}},
        {"first", {wxEVT_PXC_HOST_BULKUPDATE}},
        {"second", {wxEVT_PXC_HOST_UPDATE, wxEVT_PXC_HOST_BULKUPDATE}},
    };
    for (const auto& c : cases)
    {
        m_fake->SetReply("get_host_info",
                         std::string("<host_info>\n<domain_name>") + c.domain + "</domain_name>\n</host_info>\n");
        CRPCSyncHost rpc;
        EXPECT_EQ(PXCERR_SUCCESS, rpc.Execute(m_host.get(), BACKGROUND)) << c.domain;
        EXPECT_EQ(c.events, TakeEvents()) << c.domain;
        CPXCHost record;
        m_host->CopyTo(record);
        EXPECT_EQ(wxString(c.domain), record.GetDomainName());
        EXPECT_EQ(7u, record.GetClientMajorVersion()) << "a host_info reply keeps the version";
    }
}

TEST_F(RPCTest, HostStatusUpdatesOnlyWhenItChanged)
{
    ConnectOrFail();
    // Task mode 2 is stored as PXCRUNMODE_AUTO and 3 as PXCRUNMODE_NEVER, and a repeated mode
    // fires no status update.
    const struct
    {
        int32_t taskMode;
        size_t updates;
        int32_t stored;
    } cases[] = {{2, 1, PXCRUNMODE_AUTO}, {2, 0, PXCRUNMODE_AUTO}, {3, 1, PXCRUNMODE_NEVER}};
    for (const auto& c : cases)
    {
        m_fake->SetReply("get_cc_status",
                         "<cc_status>\n<task_mode>" + std::to_string(c.taskMode) + "</task_mode>\n</cc_status>\n");
        CRPCSyncHostStatus rpc;
        EXPECT_EQ(PXCERR_SUCCESS, rpc.Execute(m_host.get(), BACKGROUND)) << c.taskMode;
        EXPECT_EQ(std::vector<wxEventType>(c.updates, wxEVT_PXC_HOSTSTATUS_UPDATE), TakeEvents()) << c.taskMode;
        CPXCHostStatus record;
        m_host->GetStatus().CopyTo(record);
        EXPECT_EQ(c.stored, record.GetTaskMode());
        // The record carries both the host's handle and the status object's own handle.
        EXPECT_EQ(ToHandle<PXCHOST>(m_host.get()), record.GetHostHandle());
        EXPECT_EQ(ToHandle<PXCHOSTSTATUS>(&m_host->GetStatus()), record.GetHostStatusHandle());
    }
}
