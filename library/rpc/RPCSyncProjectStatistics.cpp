/*
 * Merges the get_statistics reply into each project's daily statistics. For every
 * project_statistics element, a walk finds the project by master_url and merges each
 * daily_statistics record into that project's list, keyed by day. Records of a project the host
 * does not know are still read so the walk moves past them, and they make the result
 * PXCERR_FAILURE. A fully walked reply sets m_replyMerged, so Perform records the exchange even
 * when the result is a failure.
 */
#include "library/rpc/RPCSyncProjectStatistics.h"

#include "library/client/ProjectReaders.h"
#include "library/client/ProjectStatistic.h"
#include "library/client/RecordWalk.h"
#include "library/events/EventTypes.h"
#include "library/rpc/SyncMerge.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCSyncProjectStatistics::CRPCSyncProjectStatistics()
    : CRPCProtocol(wxS("get_statistics"), wxS("CRPCSyncProjectStatistics"))
{
}

PXCERRCODE CRPCSyncProjectStatistics::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    PXCERRCODE result = PXCERR_SUCCESS;
    bool cut = false;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("project_statistics"))
            continue;
        CProject* project = nullptr;
        Walk(document, CEndTags(XmlHash("project_statistics")),
             [&](const CPXCXMLElementEx& e)
             {
                 switch (e.GetNameHash())
                 {
                 case XmlHash("master_url"):
                     project = FindProjectByURL(*host, Hashed(e).GetHash());
                     return 0u;
                 case XmlHash("daily_statistics"):
                 {
                     CPXCProjectStatistic record;
                     // read even without a project, to skip it
                     if (!ReadProjectStatistic(document, record))
                     {
                         cut = true; // the text has ended, and with it the walk
                         return 0u;
                     }
                     // Without a project, break leaves the switch and marks the reply as naming an
                     // unknown object; this includes daily statistics that come before master_url.
                     if (!project)
                         break;
                     record.SetHostHandle(ToHandle<PXCHOST>(host));
                     record.SetProjectHandle(ToHandle<PXCPROJECT>(project));
                     Merge<CProjectStatistic>(project->GetStatistics(), record.GetDay(), record);
                     return 0u;
                 }
                 // Other elements are accepted once the project is known; before master_url, or
                 // after an unknown URL, they also set PXCERR_FAILURE.
                 default:
                     if (project)
                         return 0u;
                 }
                 result = PXCERR_FAILURE;
                 return 0u;
             });
    }
    // Checked before the event and the flag, so a cut reply neither fires the update nor counts as
    // merged.
    if (cut || !document.ReachedEnd())
        return PXCERR_FAILURE; // the text ended inside a record, or a NUL stopped the walk
    FireBulkUpdate(wxEVT_PXC_PROJECTSTATISTIC_BULKUPDATE, *host);
    m_replyMerged = true;
    return result;
}
