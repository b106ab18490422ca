#pragma once

#include <string>

#include <wx/object.h>
#include <wx/string.h>

#include "library/client/PXCTypes.h"

class CHost;
class CRPCConnection;
class CRPCProfile;
class wxDateTime;

// The core client's two-step nonce challenge on one connection. It never changes the host's state.
class CRPCAuthorize : public wxObject
{
public:
    // Holds the connection's lock across both steps, so no other request comes between them.
    PXCERRCODE Authorize(CHost* host, int connectionIndex, const wxString& password);
    // The caller holds the connection's lock.
    PXCERRCODE Auth1(CRPCConnection& connection, CRPCProfile& profile);
    PXCERRCODE Auth2(const wxString& password, CRPCConnection& connection, CRPCProfile& profile);

    // MD5 of the UTF-8 bytes of nonce followed by password, as 32 lowercase hexadecimal digits.
    static wxString NonceHash(const wxString& nonce, const wxString& password);

private:
    // Sends the request and receives the reply; the profile counts the exchange whatever happens.
    // Sends one request and receives its reply, counted in the profile whatever the result.
    PXCERRCODE Exchange(CRPCConnection& connection, CRPCProfile& profile, const wxString& request);

    wxString m_request;
    std::u16string m_reply;
    wxString m_nonce; // of the last auth1 reply
};
