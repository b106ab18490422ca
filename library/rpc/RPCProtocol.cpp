/*
 * Runs one GUI RPC exchange. Execute refuses a host that is not connected. ExecuteUnchecked finds
 * or creates the host's profile for this RPC and picks the connection by index. Perform builds the
 * request, sends it and receives the reply under the connection's lock, then parses the reply
 * outside the lock. Subclasses shape the request through BuildRequest, header, footer and name,
 * and read the reply through ParseReply. The request and reply buffers belong to the object and
 * are cleared at each Perform.
 */
#include "library/rpc/RPCProtocol.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/thread.h>

#include "library/client/Host.h"
#include "library/client/LibraryTiming.h"
#include "library/client/WipeString.h"
#include "library/rpc/RPCConnection.h"
#include "library/rpc/RPCProfile.h"
#include "library/xml/Utf16.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCProtocol::CRPCProtocol(const wxString& name, const wxString& profileName) : m_name(name), m_profileName(profileName)
{
}

PXCERRCODE CRPCProtocol::Execute(CHost* host, int connectionIndex)
{
    // A null host passes this check and is then refused with PXCERR_HOST_NOT_FOUND by
    // ExecuteUnchecked.
    if (host && host->GetConnectionState() != HOST_STATE_CONNECTED)
        return PXCERR_NOT_CONNECTED;
    return ExecuteUnchecked(host, connectionIndex);
}

PXCERRCODE CRPCProtocol::ExecuteUnchecked(CHost* host, int connectionIndex)
{
    if (!host)
        return PXCERR_HOST_NOT_FOUND;
    CRPCProfile* profile = host->FindOrCreateRPCProfile(m_profileName);
    return Perform(host, host->GetConnection(connectionIndex), *profile);
}

PXCERRCODE CRPCProtocol::Perform(CHost* host, CRPCConnection& connection, CRPCProfile& profile)
{
    const wxDateTime start = CLibraryTiming::Now();
    m_request.clear();
    m_reply.clear();
    // The profile is given both buffers after they are cleared and before the request text is
    // appended.
    profile.Reserve(m_request, m_reply);
    m_request.append(BuildRequest());

    PXCERRCODE result;
    wxString outOfStep;
    {
        // Send and receive share one lock so no other exchange on this connection can slip its
        // request between them; the out-of-step reason is read under the same lock, before another
        // exchange can change the socket status.
        wxMutexLocker lock(connection.GetLock());
        result = connection.SendRequest(m_request);
        if (result == PXCERR_SUCCESS)
            result = connection.ReceiveReply(m_reply);
        if (connection.GetSocketStatus() == SocketStatus::OutOfStep)
            outOfStep = connection.GetOutOfStepReason();
    }
    // Lengths are taken before parsing, because ParseReply receives the reply by non-const
    // reference.
    const uint64_t requestLength = m_request.length();
    const uint64_t replyLength = m_reply.length();

    if (result == PXCERR_SUCCESS)
    {
        result = ParseReply(host, m_reply);
        // A parse failure, such as a reply naming objects the model lacks, asks the host to
        // synchronize its state.
        if (result == PXCERR_FAILURE)
            host->RequestStateSync();
    }
    if (result == PXCERR_SOCKET_ERROR || result == PXCERR_NOT_CONNECTED)
    {
        // The reason is logged only when SetDisconnectedIfConnected returns true and there is a
        // reason to log.
        if (host->SetDisconnectedIfConnected(outOfStep) && !outOfStep.empty())
            LogOutOfStep(*host, outOfStep);
    }

    // The profile's last start tells the garbage collector that the model was confirmed then: only a
    // reply that was merged whole may say so.
    if (result == PXCERR_SUCCESS || m_replyMerged)
        profile.Record(start, requestLength, replyLength);
    return result;
}

void CRPCProtocol::LogOutOfStep(const CHost& host, const wxString& why) const
{
    // The core client still answers, but its replies no longer match the requests: only a new connection (which
    // needs the password again) brings them back in step.
    wxLogWarning("The core client on %s answered %s out of step (%s); the connection was closed.",
                 host.GetConnectionName(), m_name, why);
}

void CRPCProtocol::WipeRequest()
{
    WipeString(m_request);
}

wxString CRPCProtocol::BuildRequest() const
{
    // Example: for the name get_host_info this gives the header line, an indented <get_host_info/>
    // line and the footer line, each ending in a newline.
    return wxString::Format(wxS("%s\n  <%s/>\n%s\n"), GetRequestHeader(), GetName(), GetRequestFooter());
}

wxString CRPCProtocol::GetRequestHeader() const
{
    return wxS("<boinc_gui_rpc_request>");
}

wxString CRPCProtocol::GetRequestFooter() const
{
    return wxS("</boinc_gui_rpc_request>");
}

wxString CRPCProtocol::GetName() const
{
    return m_name;
}

PXCERRCODE CRPCProtocol::ParseReply(CHost*, std::u16string& reply)
{
    // Tags are compared by hash. An error element only stores its text and leaves the result
    // unchanged, so a reply with neither success nor unauthorized yields PXCERR_FAILURE; when both
    // appear, the later one wins.
    constexpr uint32_t SUCCESS = XmlHash("success");
    constexpr uint32_t UNAUTHORIZED = XmlHash("unauthorized");
    constexpr uint32_t ERROR = XmlHash("error");

    PXCERRCODE result = PXCERR_FAILURE;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        switch (element.GetNameHash())
        {
        case SUCCESS:
            result = PXCERR_SUCCESS;
            break;
        case UNAUTHORIZED:
            result = PXCERR_UNAUTHORIZED;
            break;
        case ERROR:
            m_errorMessage = Utf16ToString(element.GetValue(), element.GetValueLength());
            break;
        }
    }
    return result;
}
