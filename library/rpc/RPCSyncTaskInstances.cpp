#include "library/rpc/RPCSyncTaskInstances.h"

#include "library/client/TaskInstance.h"
#include "library/client/TaskReaders.h"
#include "library/events/EventTypes.h"
#include "library/rpc/SyncMerge.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCSyncTaskInstances::CRPCSyncTaskInstances() : CRPCProtocol(wxS("get_results"), wxS("CRPCSyncTaskInstances")) {}

wxString CRPCSyncTaskInstances::BuildRequest() const
{
    return wxString::Format(wxS("%s\n  <%s>\n    <active_only>0</active_only>\n  </%s>\n%s\n"), GetRequestHeader(),
                            GetName(), GetName(), GetRequestFooter());
}

PXCERRCODE CRPCSyncTaskInstances::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    PXCERRCODE result = PXCERR_SUCCESS;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("result"))
            continue;
        CPXCTaskInstance record;
        if (!ReadTaskInstance(document, record))
            return PXCERR_FAILURE; // the text ended inside the record
        const CProject* project = FindProjectByURL(*host, record.GetProjectURLHash());
        // A new instance names no application; get_state, which this failure requests, creates it.
        CTaskInstance* existing = project ? host->GetTaskInstances().FindKey<CTaskInstance>(
                                                PairKey(record.GetProjectURLHash(), record.GetNameHash()),
                                                [](const CTaskInstance&) { return true; })
                                          : nullptr;
        if (!existing)
        {
            result = PXCERR_FAILURE;
            continue;
        }
        record.SetHostHandle(ToHandle<PXCHOST>(host));
        record.SetProjectHandle(ToHandle<PXCPROJECT>(project));
        existing->Read(
            [&](const CPXCTaskInstance& known)
            {
                record.SetAppHandle(known.GetAppHandle());
                record.SetAppVersionHandle(known.GetAppVersionHandle());
                record.SetTaskHandle(known.GetTaskHandle());
            });
        record.SetOwnHandle(existing);
        existing->UpdateIfChanged(record);
    }
    if (!document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    FireBulkUpdate(wxEVT_PXC_TASKINSTANCE_BULKUPDATE, *host);
    m_replyMerged = true;
    return result;
}
