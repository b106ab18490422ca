/*
 * Sets up each RPC test with a recorder of host events, a fake core client and one host whose
 * connection parameters point at that fake on loopback. SetUp registers the recorder for every
 * host event type before UseFake builds the fake and the host, so nothing the host emits is
 * missed, and TearDown unregisters the same list. TakeEvents keeps a cursor into the recorder's
 * growing event list, so each call returns only events that are newer and belong to the current
 * host. UseFake and ConnectOrFail both end by taking events, so a test body starts with an empty
 * history.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCManager.h"
#include "tests/library/EventRecorder.h"
#include "tests/support/FakeCoreClient.h"

// A library instance, a fake core client on loopback and one host pointed at it.
class RPCTest : public ::testing::Test
{
protected:
    static constexpr const char* PASSWORD = "p\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC"; // UTF-8, not ASCII

    void SetUp() override
    {
        for (wxEventType type : EventTypes())
            CPXCClient::GetEventManager()->Register(&m_events, type);
        UseFake(CFakeCoreClient::Options{PASSWORD});
    }

    void TearDown() override
    {
        for (wxEventType type : EventTypes())
            CPXCClient::GetEventManager()->Unregister(&m_events, type);
    }

    // SetUp and TearDown share this one list, so every registration has a matching unregistration.
    static std::vector<wxEventType> EventTypes()
    {
        return {wxEVT_PXC_HOST_CONNECTING,
                wxEVT_PXC_HOST_CONNECTED,
                wxEVT_PXC_HOST_DISCONNECTED,
                wxEVT_PXC_HOST_CONNECTIONFAILURE,
                wxEVT_PXC_HOST_AUTHENTICATIONFAILURE,
                wxEVT_PXC_HOST_VERSIONFAILURE,
                wxEVT_PXC_HOST_UPDATE,
                wxEVT_PXC_HOST_BULKUPDATE,
                wxEVT_PXC_HOSTSTATUS_UPDATE};
    }

    void UseFake(const CFakeCoreClient::Options& options)
    {
        // The old host is destroyed before the fake it pointed at is replaced, and the new host is
        // built only once the new fake exists.
        m_host.reset();
        m_fake = std::make_unique<CFakeCoreClient>(options);
        m_host = std::make_unique<CHost>();
        SetTarget(wxS("127.0.0.1"), m_fake->Port());
        // Skips past every event recorded so far, including those of a previous host.
        TakeEvents();
    }

    void SetTarget(const wxString& name, int32_t port)
    {
        // The password comes from the fake's own options, so host and fake agree on it; the
        // options hold UTF-8 bytes, hence FromUTF8.
        m_host->SetConnectionParameters(name, wxString::FromUTF8(m_fake->GetOptions().password), port);
    }

    PXCERRCODE Connect() { return CPXCClient::GetRPCManager()->Connect(m_host.get()); }

    // Connects and forgets the connect's events; the fake's connection 0 is the host's control connection.
    void ConnectOrFail()
    {
        ASSERT_EQ(PXCERR_SUCCESS, Connect());
        TakeEvents();
    }

    // Types of the host events delivered for the current host since the last call, in order.
    std::vector<wxEventType> TakeEvents()
    {
        std::vector<wxEventType> types;
        const auto& received = m_events.Drain();
        // The cursor moves over every event, including other hosts' events, so none of them is
        // examined twice.
        for (; m_taken < received.size(); ++m_taken)
            if (received[m_taken].host == ToHandle<PXCHOST>(m_host.get()))
                types.push_back(received[m_taken].type);
        return types;
    }

    bool WaitClosed(size_t connection) const
    {
        return m_fake->WaitFor([&] { return m_fake->IsClosed(connection); });
    }

    static std::string Request(const std::string& body)
    {
        return "<boinc_gui_rpc_request>\n" + body + "</boinc_gui_rpc_request>\n";
    }

    // Declared first, so the library instance is destroyed after the recorder, the fake and the
    // host, in reverse member order.
    CPXCClient m_client;
    CEventRecorder m_events;
    size_t m_taken = 0;
    std::unique_ptr<CFakeCoreClient> m_fake;
    std::unique_ptr<CHost> m_host;
};
