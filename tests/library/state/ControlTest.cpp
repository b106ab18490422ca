#include <string>
#include <vector>

#include "library/client/Host.h"
#include "tests/library/state/SyncFixture.h"

namespace
{
std::string Request(const std::string& body)
{
    return "<boinc_gui_rpc_request>\n" + body + "</boinc_gui_rpc_request>\n";
}
} // namespace

TEST_F(SyncTest, ModeRequestsWriteTheModeElementAndAZeroDuration)
{
    m_fake->SetReply("set_run_mode", "<success/>\n");
    m_fake->SetReply("set_network_mode", "<success/>\n");
    const struct
    {
        int32_t mode;
        const char* element;
    } cases[] = {{PXCRUNMODE_ALWAYS, "<always/>"},
                 {PXCRUNMODE_NEVER, "<never/>"},
                 {PXCRUNMODE_AUTO, "<auto/>"},
                 {PXCRUNMODE_RESTORE, "<restore/>"},
                 {7, "<unknown/>"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(PXCERR_SUCCESS, State().SetRunMode(m_host, c.mode)) << c.mode;
        EXPECT_EQ(Request(std::string("  <set_run_mode>\n    ") + c.element +
                          "\n    <duration>0.0</duration>\n  </set_run_mode>\n"),
                  LastRequest("set_run_mode"))
            << c.mode;
    }
    EXPECT_EQ(PXCERR_SUCCESS, State().SetNetworkMode(m_host, PXCRUNMODE_NEVER));
    EXPECT_EQ(Request("  <set_network_mode>\n    <never/>\n    <duration>0.0</duration>\n  </set_network_mode>\n"),
              LastRequest("set_network_mode"));
    EXPECT_EQ(PXCERR_HOST_NOT_FOUND, State().SetRunMode(nullptr, PXCRUNMODE_NEVER));
}

TEST_F(SyncTest, TaskAndTransferRequestsNameTheProjectAndTheObject)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, State().UpdateState(m_host));
    m_fake->SetReply("get_file_transfers", "<file_transfers>\n<file_transfer>\n    <project_url>" +
                                               fixture::PROJECT_URL +
                                               "</project_url>\n    <name>wu_a_in</name>\n</file_transfer>\n"
                                               "</file_transfers>\n");
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    std::vector<PXCTRANSFER> transfers;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTransfers(transfers, m_host, true));
    ASSERT_EQ(1u, transfers.size());
    for (const char* tag :
         {"suspend_result", "resume_result", "abort_result", "abort_file_transfer", "retry_file_transfer"})
        m_fake->SetReply(tag, "<success/>\n");

    EXPECT_EQ(PXCERR_SUCCESS, State().SuspendTaskInstance(instances[0], true));
    EXPECT_EQ(PXCERR_SUCCESS, State().SuspendTaskInstance(instances[0], false));
    EXPECT_EQ(PXCERR_SUCCESS, State().AbortTaskInstance(instances[0]));
    EXPECT_EQ(PXCERR_SUCCESS, State().AbortTransfer(transfers[0]));
    EXPECT_EQ(PXCERR_SUCCESS, State().RetryTransfer(transfers[0]));
    const struct
    {
        const char* tag;
        const char* target;
    } cases[] = {{"suspend_result", "<name>wu_a_0</name>"},
                 {"resume_result", "<name>wu_a_0</name>"},
                 {"abort_result", "<name>wu_a_0</name>"},
                 {"abort_file_transfer", "<filename>wu_a_in</filename>"},
                 {"retry_file_transfer", "<filename>wu_a_in</filename>"}};
    for (const auto& c : cases)
        EXPECT_EQ(Request(std::string("  <") + c.tag + ">\n    <project_url>" + fixture::PROJECT_URL +
                          "</project_url>\n    " + c.target + "\n  </" + c.tag + ">\n"),
                  LastRequest(c.tag))
            << c.tag;

    EXPECT_EQ(PXCERR_TASKINSTANCE_NOT_FOUND, State().AbortTaskInstance(nullptr));
    EXPECT_EQ(PXCERR_TASKINSTANCE_NOT_FOUND,
              State().SuspendTaskInstance(reinterpret_cast<PXCTASKINSTANCE>(transfers[0]), true));
    EXPECT_EQ(PXCERR_TRANSFER_NOT_FOUND, State().RetryTransfer(nullptr));
    EXPECT_EQ(1u, Requests("abort_result"));
}

TEST_F(SyncTest, ARefusedRequestFailsAndBringsGetStateOnTheNextPass)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, State().UpdateState(m_host));
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_STATE, 3600));
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    m_fake->SetReply("suspend_result", "<error>No such result</error>\n");
    const size_t before = Requests("get_state");
    EXPECT_EQ(PXCERR_FAILURE, State().SuspendTaskInstance(instances[0], true));
    EXPECT_TRUE(WaitForRequests("get_state", before + 1, 3000));

    m_fake->SetReply("set_run_mode", "<unauthorized/>\n");
    EXPECT_EQ(PXCERR_UNAUTHORIZED, State().SetRunMode(m_host, PXCRUNMODE_NEVER));
}

TEST_F(SyncTest, ARequestToAHostThatIsNotConnectedSendsNothing)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, State().UpdateState(m_host));
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    CClientState::FindHost(m_host)->SetDisconnectedIfConnected(wxEmptyString);
    EXPECT_EQ(PXCERR_NOT_CONNECTED, State().SetRunMode(m_host, PXCRUNMODE_NEVER));
    EXPECT_EQ(PXCERR_NOT_CONNECTED, State().AbortTaskInstance(instances[0]));
    EXPECT_EQ(0u, Requests("set_run_mode") + Requests("abort_result"));
}
