#include "library/rpc/RPCSyncNotifications.h"

#include <algorithm>
#include <vector>

#include "library/client/ListReaders.h"
#include "library/client/Notification.h"
#include "library/events/EventTypes.h"
#include "library/rpc/SyncMerge.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

namespace
{
// The core client numbered its notices anew: the stored ones above `highest` are gone.
void RecycleAbove(CObjectList& notifications, int32_t highest)
{
    std::vector<CObject*> objects;
    notifications.Snapshot(objects);
    for (CObject* object : objects)
    {
        const int32_t seqno =
            static_cast<CNotification*>(object)->Read([](const CPXCNotification& r) { return r.GetSequenceNumber(); });
        if (seqno > highest)
            notifications.Remove(object);
    }
}
} // namespace

CRPCSyncNotifications::CRPCSyncNotifications(int32_t afterSeqno)
    : CRPCProtocol(wxS("get_notices"), wxS("CRPCSyncNotifications")), m_afterSeqno(afterSeqno)
{
}

wxString CRPCSyncNotifications::BuildRequest() const
{
    return wxString::Format(wxS("%s\n  <%s>\n    <seqno>%d</seqno>\n  </%s>\n%s\n"), GetRequestHeader(), GetName(),
                            m_afterSeqno, GetName(), GetRequestFooter());
}

PXCERRCODE CRPCSyncNotifications::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    int32_t highest = -1;
    bool any = false;
    bool renumbered = false;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    document.SetTextOnly({XmlHash("project_name")}); // written unescaped by the core client
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("notice"))
            continue;
        CPXCNotification record;
        if (!ReadNotification(document, record))
            return PXCERR_FAILURE; // the text ended inside the record
        if (record.GetSequenceNumber() == -1)
        {
            RecycleAbove(host->GetNotifications(), highest);
            renumbered = true;
            break;
        }
        if (record.GetSequenceNumber() > highest)
            highest = record.GetSequenceNumber();
        any = true;
        record.SetHostHandle(ToHandle<PXCHOST>(host));
        const PXCPROJECT project = FindProjectByName(*host, record.GetProjectNameHash());
        record.SetProjectHandle(project);
        CNotification* object =
            Merge<CNotification>(host->GetNotifications(), static_cast<uint32_t>(record.GetSequenceNumber()), record);
        if (!project)
            LinkToNamedProject(*host, *object); // get_state may have created the project meanwhile
    }
    if (!renumbered && !document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    // After a renumbering the numbers above the highest read belong to other notices: fetch them anew.
    if (any || renumbered)
        host->SetLastNoticeSeqno(std::max(highest, 0));
    FireBulkUpdate(wxEVT_PXC_NOTIFICATION_BULKUPDATE, *host);
    return PXCERR_SUCCESS;
}
