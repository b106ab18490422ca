#pragma once

#include <cstdint>
#include <vector>

#include "library/rpc/RPCProtocol.h"

// project_attach: asks the core client to attach to a project by its master URL and account key. The
// client answers at once whether it starts; project_attach_poll then tells how the attach went.
class CRPCProjectAttach : public CRPCProtocol
{
public:
    CRPCProjectAttach();
    ~CRPCProjectAttach() override; // wipes the account key and the request that carried it

    PXCERRCODE ExecuteWith(CHost* host, int connectionIndex, const wxString& masterURL, const wxString& accountKey,
                           const wxString& projectName);
    wxString BuildRequest() const override;

private:
    wxString m_masterURL;
    wxString m_accountKey;
    wxString m_projectName;
};

// project_attach_poll: the state of the attach the core client is working on.
class CRPCProjectAttachPoll : public CRPCProtocol
{
public:
    CRPCProjectAttachPoll();

    // project_attach_reply gives 0 and fills the error number and messages.
    PXCERRCODE ParseReply(CHost* host, std::u16string& reply) override;

    int32_t GetErrorNumber() const { return m_errorNumber; }
    const std::vector<wxString>& GetMessages() const { return m_messages; }

private:
    int32_t m_errorNumber = 0;        // <error_num>
    std::vector<wxString> m_messages; // each <message>
};
