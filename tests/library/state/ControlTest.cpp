/*
 * Checks the request text that control commands send through CClientExchanges::Run, and how Run
 * reports missing objects, refusals and hosts that are not connected. Each test scripts replies on
 * m_fake with SetReply and runs a command built by CPXCCommand. It then compares the exact request
 * that the fake recorded, via LastRequest, with the expected element layout wrapped by Request.
 * Tests that need task instance or transfer handles first synchronize state or transfers, so that
 * those handles exist in the model.
 */
#include <string>
#include <vector>

#include "library/client/ClientExchanges.h"
#include "library/client/Host.h"
#include "library/client/PXCCommand.h"
#include "tests/library/state/SyncFixture.h"

namespace
{
// Wraps a command body in the request root element, so whole requests can be compared as strings.
std::string Request(const std::string& body)
{
    return "<boinc_gui_rpc_request>\n" + body + "</boinc_gui_rpc_request>\n";
}
} // namespace

TEST_F(SyncTest, ModeRequestsWriteTheModeElementAndAZeroDuration)
{
    m_fake->SetReply("set_run_mode", "<success/>\n");
    m_fake->SetReply("set_network_mode", "<success/>\n");
    // Mode 7 is outside the named run modes and is expected to be written as an <unknown/>
    // element.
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
        EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SetRunMode(m_host, c.mode))) << c.mode;
        // The command element is indented by two spaces and its children by four, and the duration
        // is written with one decimal place, so 0 becomes "0.0".
        EXPECT_EQ(Request(std::string("  <set_run_mode>\n    ") + c.element +
                          "\n    <duration>0.0</duration>\n  </set_run_mode>\n"),
                  LastRequest("set_run_mode"))
            << c.mode;
    }
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SetNetworkMode(m_host, PXCRUNMODE_NEVER)));
    EXPECT_EQ(Request("  <set_network_mode>\n    <never/>\n    <duration>0.0</duration>\n  </set_network_mode>\n"),
              LastRequest("set_network_mode"));
    m_fake->SetReply("set_gpu_mode", "<success/>\n");
    // The duration argument 3600 comes out as "3600.0", in the same format as the zero of the
    // mode-only requests.
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SetGPUMode(m_host, PXCRUNMODE_NEVER, 3600)));
    EXPECT_EQ(Request("  <set_gpu_mode>\n    <never/>\n    <duration>3600.0</duration>\n  </set_gpu_mode>\n"),
              LastRequest("set_gpu_mode"));
    // A null host handle is rejected with HOST_NOT_FOUND.
    EXPECT_EQ(PXCERR_HOST_NOT_FOUND, CClientExchanges::Run(CPXCCommand::SetRunMode(nullptr, PXCRUNMODE_NEVER)));
}

TEST_F(SyncTest, TaskAndTransferRequestsNameTheProjectAndTheObject)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    m_fake->SetReply("get_file_transfers", "<file_transfers>\n<file_transfer>\n    <project_url>" +
                                               fixture::PROJECT_URL +
                                               "</project_url>\n    <name>wu_a_in</name>\n</file_transfer>\n"
                                               "</file_transfers>\n");
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    std::vector<PXCTRANSFER> transfers;
    // The transfer list comes from its own get_file_transfers exchange, so it is fetched here
    // after the state.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_TRANSFERS, CClientExchanges::CONTROL));
    State().EnumerateTransfers(transfers, m_host);
    ASSERT_EQ(1u, transfers.size());
    for (const char* tag :
         {"suspend_result", "resume_result", "abort_result", "abort_file_transfer", "retry_file_transfer"})
        m_fake->SetReply(tag, "<success/>\n");

    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendTaskInstance(m_host, instances[0], true)));
    // Passing false sends resume_result rather than suspend_result, as the cases table below
    // expects.
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendTaskInstance(m_host, instances[0], false)));
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::AbortTaskInstance(m_host, instances[0])));
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::AbortTransfer(m_host, transfers[0])));
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::RetryTransfer(m_host, transfers[0])));
    const struct
    {
        const char* tag;
        const char* target;
    } cases[] = {{"suspend_result", "<name>wu_a_0</name>"},
                 {"resume_result", "<name>wu_a_0</name>"},
                 {"abort_result", "<name>wu_a_0</name>"},
                 {"abort_file_transfer", "<filename>wu_a_in</filename>"},
                 {"retry_file_transfer", "<filename>wu_a_in</filename>"}};
    // Each request names the project URL first and then the object: tasks by <name> and transfers
    // by <filename>.
    for (const auto& c : cases)
        EXPECT_EQ(Request(std::string("  <") + c.tag + ">\n    <project_url>" + fixture::PROJECT_URL +
                          "</project_url>\n    " + c.target + "\n  </" + c.tag + ">\n"),
                  LastRequest(c.tag))
            << c.tag;

    EXPECT_EQ(PXCERR_TASKINSTANCE_NOT_FOUND, CClientExchanges::Run(CPXCCommand::AbortTaskInstance(m_host, nullptr)));
    // A transfer handle cast to a task instance handle is not accepted as a task instance.
    EXPECT_EQ(PXCERR_TASKINSTANCE_NOT_FOUND, CClientExchanges::Run(CPXCCommand::SuspendTaskInstance(
                                                 m_host, reinterpret_cast<PXCTASKINSTANCE>(transfers[0]), true)));
    EXPECT_EQ(PXCERR_TRANSFER_NOT_FOUND, CClientExchanges::Run(CPXCCommand::RetryTransfer(m_host, nullptr)));
    // Only the one valid abort reached the fake; the call with a null instance sent nothing.
    EXPECT_EQ(1u, Requests("abort_result"));
}

TEST_F(SyncTest, ARefusedRequestFailsAndBringsGetStateOnTheNextPass)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    // With an interval of an hour, a get_state that arrives within the wait below can only have
    // been brought on by the refusal.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_STATE, 3600));
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    m_fake->SetReply("suspend_result", "<error>No such result</error>\n");
    const size_t before = Requests("get_state");
    // An <error> reply maps to PXCERR_FAILURE, and an <unauthorized/> reply maps to
    // PXCERR_UNAUTHORIZED further down.
    EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Run(CPXCCommand::SuspendTaskInstance(m_host, instances[0], true)));
    EXPECT_TRUE(WaitForRequests("get_state", before + 1, 3000));

    m_fake->SetReply("set_run_mode", "<unauthorized/>\n");
    EXPECT_EQ(PXCERR_UNAUTHORIZED, CClientExchanges::Run(CPXCCommand::SetRunMode(m_host, PXCRUNMODE_NEVER)));
}

TEST_F(SyncTest, ARequestToAHostThatIsNotConnectedSendsNothing)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    // Marks the host disconnected in the model only; the fake's connection is not touched.
    CClientState::FindHost(m_host)->SetDisconnectedIfConnected(wxEmptyString);
    EXPECT_EQ(PXCERR_NOT_CONNECTED, CClientExchanges::Run(CPXCCommand::SetRunMode(m_host, PXCRUNMODE_NEVER)));
    EXPECT_EQ(PXCERR_NOT_CONNECTED, CClientExchanges::Run(CPXCCommand::AbortTaskInstance(m_host, instances[0])));
    // Both commands failed before sending anything, so the fake saw neither request.
    EXPECT_EQ(0u, Requests("set_run_mode") + Requests("abort_result"));
}
