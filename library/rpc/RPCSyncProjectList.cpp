/*
 * Merges the get_all_projects_list reply into the host's project list items, keyed by each
 * record's URL hash. A URL already held updates its item and a new URL adds one. A record cut
 * short by the end of the text fails the whole parse, and items merged before it stay merged.
 * After a full walk, a bulk-update event is fired.
 */
#include "library/rpc/RPCSyncProjectList.h"

#include "library/client/ProjectListItem.h"
#include "library/client/ProjectReaders.h"
#include "library/events/EventTypes.h"
#include "library/rpc/SyncMerge.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCSyncProjectList::CRPCSyncProjectList() : CRPCProtocol(wxS("get_all_projects_list"), wxS("CRPCSyncProjectList")) {}

PXCERRCODE CRPCSyncProjectList::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("project"))
            continue;
        CPXCProjectListItem record;
        if (!ReadProjectListItem(document, record))
            return PXCERR_FAILURE; // the text ended inside the record
        record.SetHostHandle(ToHandle<PXCHOST>(host));
        // Items that are missing from the reply are not removed here.
        Merge<CProjectListItem>(host->GetProjectListItems(), record.GetURLHash(), record);
    }
    if (!document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    FireBulkUpdate(wxEVT_PXC_PROJECTLISTITEM_BULKUPDATE, *host);
    return PXCERR_SUCCESS;
}
