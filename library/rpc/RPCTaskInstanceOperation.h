/*
 * Declares a base operation that carries one task instance's project URL and name into its
 * request. Three subclasses differ only in the RPC name and class name they hand to the inherited
 * CRPCProtocol constructor. ExecuteWith sets the target and runs the exchange, so one object can
 * serve target after target.
 */
#pragma once

#include "library/rpc/RPCProtocol.h"

class CPXCProject;
class CPXCTaskInstance;

// abort_result, suspend_result and resume_result for one task instance.
class CRPCTaskInstanceOperation : public CRPCProtocol
{
public:
    using CRPCProtocol::CRPCProtocol;

    virtual PXCERRCODE ExecuteWith(CHost* host, int connectionIndex, const CPXCProject& project,
                                   const CPXCTaskInstance& taskInstance);
    wxString BuildRequest() const override;

private:
    // Empty until the first ExecuteWith, then read by BuildRequest.
    wxString m_projectURL;
    wxString m_name;
};

class CRPCTaskInstanceAbort : public CRPCTaskInstanceOperation
{
public:
    CRPCTaskInstanceAbort() : CRPCTaskInstanceOperation(wxS("abort_result"), wxS("CRPCTaskInstanceAbort")) {}
};

class CRPCTaskInstanceSuspend : public CRPCTaskInstanceOperation
{
public:
    CRPCTaskInstanceSuspend() : CRPCTaskInstanceOperation(wxS("suspend_result"), wxS("CRPCTaskInstanceSuspend")) {}
};

class CRPCTaskInstanceResume : public CRPCTaskInstanceOperation
{
public:
    CRPCTaskInstanceResume() : CRPCTaskInstanceOperation(wxS("resume_result"), wxS("CRPCTaskInstanceResume")) {}
};
