/*
 * Names one task instance, by its project's master URL and its name, in the request of an abort,
 * suspend or resume.
 */
#include "library/rpc/RPCTaskInstanceOperation.h"

#include "library/client/PXCProject.h"
#include "library/client/PXCTaskInstance.h"
#include "library/rpc/RPCTargetRequest.h"

PXCERRCODE CRPCTaskInstanceOperation::ExecuteWith(CHost* host, int connectionIndex, const CPXCProject& project,
                                                  const CPXCTaskInstance& taskInstance)
{
    m_projectURL = project.GetMasterURL();
    m_name = taskInstance.GetName();
    // BuildRequest reads the two fields set just above. Each call overwrites the previous target.
    return Execute(host, connectionIndex);
}

wxString CRPCTaskInstanceOperation::BuildRequest() const
{
    return BuildTargetRequest(*this, m_projectURL, wxS("name"), m_name);
}
