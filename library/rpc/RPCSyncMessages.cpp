#include "library/rpc/RPCSyncMessages.h"

#include "library/client/ListReaders.h"
#include "library/client/Message.h"
#include "library/state/SyncProfile.h"
#include "library/events/EventTypes.h"
#include "library/rpc/SyncMerge.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCSyncMessages::CRPCSyncMessages(int32_t afterSeqno)
    : CRPCProtocol(wxS("get_messages"), wxS("CRPCSyncMessages")), m_afterSeqno(afterSeqno)
{
}

wxString CRPCSyncMessages::BuildRequest() const
{
    return wxString::Format(wxS("%s\n  <%s>\n    <seqno>%d</seqno>\n  </%s>\n%s\n"), GetRequestHeader(), GetName(),
                            m_afterSeqno, GetName(), GetRequestFooter());
}

PXCERRCODE CRPCSyncMessages::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    bool any = false;
    int32_t last = 0;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    document.SetTextOnly({XmlHash("project")}); // the project's name, written unescaped by the core client
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("msg"))
            continue;
        CPXCMessage record;
        if (!ReadMessage(document, record))
            return PXCERR_FAILURE; // the text ended inside the record
        record.SetHostHandle(ToHandle<PXCHOST>(host));
        const PXCPROJECT project = FindProjectByName(*host, record.GetProjectNameHash());
        record.SetProjectHandle(project);
        CMessage* object =
            Merge<CMessage>(host->GetMessages(), static_cast<uint32_t>(record.GetSequenceNumber()), record);
        if (!project)
            LinkToNamedProject(*host, *object); // get_state may have created the project meanwhile
        last = record.GetSequenceNumber();
        any = true;
    }
    if (!document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    if (any)
    {
        host->SetLastMessageSeqno(last);
        // At full speed a second's messages would double what the host holds until the next collection.
        if (const CSyncProfile* limit = host->FindSyncProfile(PXCSYNC_MESSAGES_LIMIT); limit && limit->GetInterval())
            host->GetMessages().RemoveOldest(limit->GetInterval());
    }
    FireBulkUpdate(wxEVT_PXC_MESSAGE_BULKUPDATE, *host);
    return PXCERR_SUCCESS;
}
