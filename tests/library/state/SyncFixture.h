#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>
#include <wx/utils.h>

#include "library/client/ClientState.h"
#include "library/client/LibraryClock.h"
#include "library/client/LibraryTiming.h"
#include "library/client/PXCClient.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/state/StateManager.h"
#include "tests/library/EventRecorder.h"
#include "tests/support/FakeCoreClient.h"

// A library instance with one host connected to a fake core client, and a recorder of every family's events.
class SyncTest : public ::testing::Test
{
protected:
    // The library's waits for this test; fixtures that follow the library's timing shorten them.
    virtual CLibraryTiming Timing() const { return {}; }

    void SetUp() override
    {
        CLibraryTiming::Set(Timing());
        m_client = std::make_unique<CPXCClient>();
        for (wxEventType type : RecordedTypes())
            Events().Register(&m_events, type);
        m_fake = std::make_unique<CFakeCoreClient>();
        wxString password = wxString::FromUTF8(m_fake->GetOptions().password);
        ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("127.0.0.1", password, m_fake->Port(), true, &m_host));
        Take();
    }

    void TearDown() override
    {
        if (m_client) // a test may have closed the library itself
            for (wxEventType type : RecordedTypes())
                Events().Unregister(&m_events, type);
        m_client.reset();
        CLibraryTiming::Set({});
    }

    static CClientState& State() { return *CPXCClient::GetClientState(); }
    static CEventManager& Events() { return *CPXCClient::GetEventManager(); }

    static std::vector<wxEventType> RecordedTypes()
    {
        return {wxEVT_PXC_HOST_CONNECTED,
                wxEVT_PXC_HOST_DISCONNECTED,
                wxEVT_PXC_HOST_UPDATE,
                wxEVT_PXC_HOST_BULKUPDATE,
                wxEVT_PXC_HOSTSTATUS_UPDATE,
                wxEVT_PXC_PROJECT_ADD,
                wxEVT_PXC_PROJECT_UPDATE,
                wxEVT_PXC_PROJECT_DELETE,
                wxEVT_PXC_PROJECT_BULKUPDATE,
                wxEVT_PXC_PROJECTLISTITEM_ADD,
                wxEVT_PXC_PROJECTLISTITEM_UPDATE,
                wxEVT_PXC_PROJECTLISTITEM_BULKUPDATE,
                wxEVT_PXC_PROJECTSTATISTIC_ADD,
                wxEVT_PXC_PROJECTSTATISTIC_UPDATE,
                wxEVT_PXC_PROJECTSTATISTIC_BULKUPDATE,
                wxEVT_PXC_APP_ADD,
                wxEVT_PXC_APP_UPDATE,
                wxEVT_PXC_APP_DELETE,
                wxEVT_PXC_APP_BULKUPDATE,
                wxEVT_PXC_APPVERSION_ADD,
                wxEVT_PXC_APPVERSION_UPDATE,
                wxEVT_PXC_APPVERSION_DELETE,
                wxEVT_PXC_APPVERSION_BULKUPDATE,
                wxEVT_PXC_TASK_ADD,
                wxEVT_PXC_TASK_UPDATE,
                wxEVT_PXC_TASK_DELETE,
                wxEVT_PXC_TASK_BULKUPDATE,
                wxEVT_PXC_TASKINSTANCE_ADD,
                wxEVT_PXC_TASKINSTANCE_UPDATE,
                wxEVT_PXC_TASKINSTANCE_DELETE,
                wxEVT_PXC_TASKINSTANCE_BULKUPDATE,
                wxEVT_PXC_TRANSFER_ADD,
                wxEVT_PXC_TRANSFER_UPDATE,
                wxEVT_PXC_TRANSFER_DELETE,
                wxEVT_PXC_TRANSFER_BULKUPDATE,
                wxEVT_PXC_MESSAGE_ADD,
                wxEVT_PXC_MESSAGE_UPDATE,
                wxEVT_PXC_MESSAGE_DELETE,
                wxEVT_PXC_MESSAGE_BULKUPDATE,
                wxEVT_PXC_NOTIFICATION_ADD,
                wxEVT_PXC_NOTIFICATION_UPDATE,
                wxEVT_PXC_NOTIFICATION_DELETE,
                wxEVT_PXC_NOTIFICATION_BULKUPDATE};
    }

    // Everything delivered since the last call.
    std::vector<CEventRecorder::CReceived> Take()
    {
        const auto& all = m_events.Drain();
        std::vector<CEventRecorder::CReceived> fresh(all.begin() + static_cast<long>(m_taken), all.end());
        m_taken = all.size();
        return fresh;
    }

    // How many of `events` have this type.
    static size_t Count(const std::vector<CEventRecorder::CReceived>& events, wxEventType type)
    {
        size_t count = 0;
        for (const auto& e : events)
            count += e.type == type;
        return count;
    }

    // Requests with this tag over all of the fake's connections.
    size_t Requests(const std::string& tag) const
    {
        size_t count = 0;
        for (size_t c = 0; c < m_fake->ConnectionCount(); ++c)
            for (const std::string& request : m_fake->Requests(c))
                count += CFakeCoreClient::RequestTag(request) == tag;
        return count;
    }

    // The last request with this tag.
    std::string LastRequest(const std::string& tag) const
    {
        std::string last;
        for (size_t c = 0; c < m_fake->ConnectionCount(); ++c)
            for (const std::string& request : m_fake->Requests(c))
                if (CFakeCoreClient::RequestTag(request) == tag)
                    last = request;
        return last;
    }

    bool WaitForRequests(const std::string& tag, size_t count, int timeoutMs = 5000) const
    {
        return m_fake->WaitFor([&] { return Requests(tag) >= count; }, std::chrono::milliseconds(timeoutMs));
    }

    std::unique_ptr<CPXCClient> m_client;
    CEventRecorder m_events;
    size_t m_taken = 0;
    std::unique_ptr<CFakeCoreClient> m_fake;
    PXCHOST m_host = nullptr;
};

// The same on a clock that the test drives, for tests that follow the library's timing: passes of a tenth of
// a second that run only when the test moves the clock on, and a receive time-out of one second.
class FastSyncTest : public SyncTest
{
public:
    static constexpr int PASS_MS = 100;

    static CStateManager& Manager() { return *CPXCClient::GetStateManager(); }

    // Patience that only ends a failing test: the scheduler looks at a driven clock every millisecond.
    static bool WaitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds patience = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!done())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            wxMilliSleep(1);
        }
        return true;
    }

    // Moves the clock on by one pass and waits until the scheduler has run it; its jobs may still run.
    static bool Pass()
    {
        const unsigned before = Manager().GetPassCount();
        CLibraryClock::Advance(PASS_MS);
        return WaitUntil([&] { return Manager().GetPassCount() > before; });
    }

    // Waits until no job is queued or running.
    static bool Settle()
    {
        return WaitUntil([] { return Manager().IsIdle(); });
    }

    // Runs `count` passes, each with its jobs to the end.
    static bool Passes(int count)
    {
        for (int i = 0; i < count; ++i)
            if (!Pass() || !Settle())
                return false;
        return true;
    }

    // Runs passes, each with its jobs, until `done` holds; false after `limit` passes.
    static bool PassUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            if (!Pass() || !Settle())
                return false;
        return done();
    }

protected:
    CLibraryTiming Timing() const override
    {
        CLibraryTiming timing;
        timing.passMs = PASS_MS;
        timing.receiveTimeoutMs = 1000;
        return timing;
    }

    void SetUp() override
    {
        CLibraryClock::Drive(CLibraryClock::NowMs() / 1000 * 1000); // on a whole second, as the collector counts
        SyncTest::SetUp();
    }

    void TearDown() override
    {
        SyncTest::TearDown();
        CLibraryClock::Release();
    }
};

// Replies in the shape the core client sends them.
namespace fixture
{
inline const std::string PROJECT_URL = "https://einstein.example.org/";

inline std::string Project(const std::string& url, const std::string& name, const std::string& extra = "")
{
    return "<project>\n    <master_url>" + url + "</master_url>\n    <project_name>" + name +
           "</project_name>\n    <user_name>volunteer</user_name>\n    <team_name></team_name>\n"
           "    <hostid>4242</hostid>\n    <resource_share>100.000000</resource_share>\n"
           "    <user_total_credit>1500.250000</user_total_credit>\n"
           "    <min_rpc_time>1000000000.000000</min_rpc_time>\n"
           "    <rsc_backoff_time>\n        <name>CPU</name>\n        <value>0.000000</value>\n    "
           "</rsc_backoff_time>\n" +
           extra + "</project>\n";
}

inline std::string App(const std::string& name)
{
    return "<app>\n    <name>" + name + "</name>\n    <user_friendly_name>" + name +
           " search</user_friendly_name>\n    <non_cpu_intensive>0</non_cpu_intensive>\n</app>\n";
}

inline std::string AppVersion(const std::string& app, int version, const std::string& planClass = "")
{
    return "<app_version>\n    <app_name>" + app + "</app_name>\n    <version_num>" + std::to_string(version) +
           "</version_num>\n    <platform>x86_64-pc-linux-gnu</platform>\n    <plan_class>" + planClass +
           "</plan_class>\n    <file_ref>\n        <file_name>" + app +
           "_exe</file_name>\n        <main_program/>\n    </file_ref>\n</app_version>\n";
}

inline std::string Workunit(const std::string& name, const std::string& app)
{
    return "<workunit>\n    <name>" + name + "</name>\n    <app_name>" + app +
           "</app_name>\n    <version_num>105</version_num>\n    "
           "<rsc_fpops_est>144000000000000.000000</rsc_fpops_est>\n"
           "    <file_ref>\n        <file_name>" +
           name + "_in</file_name>\n        <open_name>input</open_name>\n    </file_ref>\n</workunit>\n";
}

inline std::string Result(const std::string& name, const std::string& workunit, int version,
                          const std::string& fraction = "0.250000", const std::string& url = PROJECT_URL)
{
    return "<result>\n    <name>" + name + "</name>\n    <wu_name>" + workunit + "</wu_name>\n    <version_num>" +
           std::to_string(version) + "</version_num>\n    <plan_class></plan_class>\n    <project_url>" + url +
           "</project_url>\n    <state>2</state>\n    <report_deadline>1797900000.000000</report_deadline>\n"
           "    <active_task>\n        <active_task_state>1</active_task_state>\n        <slot>0</slot>\n"
           "        <fraction_done>" +
           fraction +
           "</fraction_done>\n        <elapsed_time>3600.500000</elapsed_time>\n    </active_task>\n</result>\n";
}

// One project with one application and version, two tasks and an instance of each.
inline std::string State(const std::string& fraction = "0.250000")
{
    return "<client_state>\n<host_info>\n    <domain_name>fixture-host</domain_name>\n    <p_ncpus>4</p_ncpus>\n"
           "    <coprocs>\n    </coprocs>\n</host_info>\n<platform_name>x86_64-pc-linux-gnu</platform_name>\n"
           "<platform>x86_64-pc-linux-gnu</platform>\n<platform>i686-pc-linux-gnu</platform>\n" +
           Project(PROJECT_URL, "Einstein") + App("hsgamma") + AppVersion("hsgamma", 105) +
           Workunit("wu_a", "hsgamma") + Workunit("wu_b", "hsgamma") + Result("wu_a_0", "wu_a", 105, fraction) +
           Result("wu_b_0", "wu_b", 105) + "</client_state>\n";
}
} // namespace fixture
