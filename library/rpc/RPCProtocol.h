#pragma once

#include <string>

#include <wx/object.h>
#include <wx/string.h>

#include "library/client/LibraryInternal.h"
#include "library/client/PXCTypes.h"

class CHost;
class CRPCConnection;
class CRPCProfile;

// Base of every GUI RPC: builds the request, exchanges it on one of the host's connections under that
// connection's lock, parses the reply and records the exchange in the host's profile of the RPC.
// An RPC object serves one exchange.
class CRPCProtocol : public wxObject
{
public:
    // `name` is the request's tag; `profileName` the RPC's class name, which names its profile.
    CRPCProtocol(const wxString& name, const wxString& profileName);

    virtual PXCERRCODE Execute(CHost* host, int connectionIndex);
    virtual PXCERRCODE Perform(CHost* host, CRPCConnection& connection, CRPCProfile& profile);
    virtual wxString BuildRequest() const;
    virtual wxString GetRequestHeader() const;
    virtual wxString GetRequestFooter() const;
    virtual wxString GetName() const;
    // Walks the reply in place; success gives 0, unauthorized 2, neither 4.
    virtual PXCERRCODE ParseReply(CHost* host, std::u16string& reply);

    const wxString& GetProfileName() const { return m_profileName; }
    const wxString& GetRequest() const { return m_request; }
    const std::u16string& GetReply() const { return m_reply; }
    const wxString& GetErrorMessage() const { return m_errorMessage; }

protected:
    // Execute without the Connected check, for the RPCs of the connect itself.
    PXCERRCODE ExecuteUnchecked(CHost* host, int connectionIndex);
    // For a request that carried a secret.
    void WipeRequest();

private:
    // After an exchange that put a connection out of step: says why in the log.
    void LogOutOfStep(const CHost& host, const wxString& why) const;

protected:
    wxString m_errorMessage; // text of the reply's last error element
    // Set by a synchronization whose reply was merged whole though it named objects the model lacks (its
    // result is then PXCERR_FAILURE): the exchange still confirmed every object it reported.
    bool m_replyMerged = false;

private:
    const wxString m_name;
    const wxString m_profileName;
    wxString m_request;
    std::u16string m_reply;
};
