#pragma once

#include "library/rpc/RPCProtocol.h"

// The request of an operation on one task instance or transfer of a project. The texts are
// written as the core client sent them, entity references included.
inline wxString BuildTargetRequest(const CRPCProtocol& rpc, const wxString& projectURL, const wxString& name)
{
    return wxString::Format(wxS("%s\n  <%s>\n    <project_url>%s</project_url>\n    <name>%s</name>\n  </%s>\n%s\n"),
                            rpc.GetRequestHeader(), rpc.GetName(), projectURL, name, rpc.GetName(),
                            rpc.GetRequestFooter());
}
