#include "library/rpc/RPCProjectOperation.h"

#include "library/client/PXCProject.h"

PXCERRCODE CRPCProjectOperation::ExecuteWith(CHost* host, int connectionIndex, const CPXCProject& project)
{
    m_projectURL = project.GetMasterURL();
    return Execute(host, connectionIndex);
}

// The URL is written as the core client sent it, entity references included.
wxString CRPCProjectOperation::BuildRequest() const
{
    return wxString::Format(wxS("%s\n  <%s>\n    <project_url>%s</project_url>\n  </%s>\n%s\n"), GetRequestHeader(),
                            GetName(), m_projectURL, GetName(), GetRequestFooter());
}
