#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/utils.h>

#include "library/client/ClientExchanges.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/PXCTransfer.h"
#include "tests/support/CoreClientLayout.h"
#include "tests/support/RealCoreClient.h"

// One populated real core client per test suite (it takes a few seconds to start and settle) and a
// library connected to it per test. Tests of a suite share the client: each leaves it as it found it,
// or changes only what no other test of its suite looks at.
class PopulatedClientFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_client = std::make_unique<CRealCoreClient>(CRealCoreClient::ELayout::Populated);
        s_client->Start();
    }
    static void TearDownTestSuite() { s_client.reset(); }

    void SetUp() override
    {
        wxString password = wxString::FromUTF8(s_client->Password());
        ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("127.0.0.1", password, s_client->Port(), true, &m_host));
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    }

    static CClientState& State() { return *CPXCClient::GetClientState(); }
    static wxString Text(const char* text) { return wxString::FromUTF8(text); }

    // Polls until the condition holds; false after 30 s. The bound only ends a failing test: nothing
    // here depends on how fast the client answers.
    static bool Eventually(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            wxMilliSleep(10);
        }
        return true;
    }

    // The model's task instance of that name, null when there is none; refreshes first when asked.
    PXCTASKINSTANCE FindTaskInstance(const char* name, CPXCTaskInstance* record, bool refresh = false)
    {
        std::vector<PXCTASKINSTANCE> handles;
        if (refresh)
            CClientExchanges::Synchronize(m_host, PXCSYNC_TASKINSTANCES, CClientExchanges::CONTROL);
        State().EnumerateTaskInstances(handles, m_host);
        for (PXCTASKINSTANCE handle : handles)
            if (State().GetTaskInstance(handle, record) == PXCERR_SUCCESS && record->GetName() == Text(name))
                return handle;
        return nullptr;
    }

    PXCTRANSFER FindTransfer(const char* name, CPXCTransfer* record, bool refresh = false)
    {
        std::vector<PXCTRANSFER> handles;
        if (refresh)
            CClientExchanges::Synchronize(m_host, PXCSYNC_TRANSFERS, CClientExchanges::CONTROL);
        State().EnumerateTransfers(handles, m_host);
        for (PXCTRANSFER handle : handles)
            if (State().GetTransfer(handle, record) == PXCERR_SUCCESS && record->GetName() == Text(name))
                return handle;
        return nullptr;
    }

    // The running task runs again after a test paused it (quitting and restarting takes the client a moment).
    bool RunningTaskRuns(bool refresh = true)
    {
        CPXCTaskInstance running;
        return FindTaskInstance(CCoreClientLayout::kRunningTask, &running, refresh) && running.HasActiveTask() &&
               running.GetActiveTaskState() == 1 && running.GetSchedulerState() == 2;
    }

    static inline std::unique_ptr<CRealCoreClient> s_client;
    CPXCClient m_library;
    PXCHOST m_host = nullptr;
};
