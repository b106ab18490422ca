#pragma once

#include "library/rpc/RPCProtocol.h"

// The request of an operation on one task instance or transfer of a project: the target's name goes
// into nameTag ("name" for a task instance, "filename" for a transfer, as the core client reads them).
// The texts are written as the core client sent them, entity references included.
inline wxString BuildTargetRequest(const CRPCProtocol& rpc, const wxString& projectURL, const wxString& nameTag,
                                   const wxString& name)
{
    return wxString::Format(wxS("%s\n  <%s>\n    <project_url>%s</project_url>\n    <%s>%s</%s>\n  </%s>\n%s\n"),
                            rpc.GetRequestHeader(), rpc.GetName(), projectURL, nameTag, name, nameTag, rpc.GetName(),
                            rpc.GetRequestFooter());
}
