/*
 * Declares a base operation that keeps one transfer's project URL and file name for its request.
 * Abort and retry subclasses pass only their RPC and class names to the inherited constructor.
 */
#pragma once

#include "library/rpc/RPCProtocol.h"

class CPXCProject;
class CPXCTransfer;

// abort_file_transfer and retry_file_transfer for one file transfer.
class CRPCTransferOperation : public CRPCProtocol
{
public:
    using CRPCProtocol::CRPCProtocol;

    virtual PXCERRCODE ExecuteWith(CHost* host, int connectionIndex, const CPXCProject& project,
                                   const CPXCTransfer& transfer);
    wxString BuildRequest() const override;

private:
    // Empty until the first ExecuteWith fills them.
    wxString m_projectURL;
    wxString m_fileName;
};

class CRPCTransferAbort : public CRPCTransferOperation
{
public:
    CRPCTransferAbort() : CRPCTransferOperation(wxS("abort_file_transfer"), wxS("CRPCTransferAbort")) {}
};

class CRPCTransferRetry : public CRPCTransferOperation
{
public:
    CRPCTransferRetry() : CRPCTransferOperation(wxS("retry_file_transfer"), wxS("CRPCTransferRetry")) {}
};
