/*
 * Names one file transfer, by its project's master URL and its file name, in the request of an
 * abort or retry. The file name goes under a filename element.
 */
#include "library/rpc/RPCTransferOperation.h"

#include "library/client/PXCProject.h"
#include "library/client/PXCTransfer.h"
#include "library/rpc/RPCTargetRequest.h"

PXCERRCODE CRPCTransferOperation::ExecuteWith(CHost* host, int connectionIndex, const CPXCProject& project,
                                              const CPXCTransfer& transfer)
{
    m_projectURL = project.GetMasterURL();
    m_fileName = transfer.GetName();
    // BuildRequest reads the fields just set.
    return Execute(host, connectionIndex);
}

wxString CRPCTransferOperation::BuildRequest() const
{
    return BuildTargetRequest(*this, m_projectURL, wxS("filename"), m_fileName);
}
