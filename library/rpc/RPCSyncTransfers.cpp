/*
 * Sends get_file_transfers and merges each file_transfer element of a reply that passed the check
 * into the host's transfers. A transfer whose project is unknown is skipped and makes the result a
 * failure, while the others are still merged. A record cut short, or a walk stopped before the
 * end, returns at once. After a complete walk, one bulk-update event is fired.
 */
#include "library/rpc/RPCSyncTransfers.h"

#include "library/client/ListReaders.h"
#include "library/client/Transfer.h"
#include "library/events/EventTypes.h"
#include "library/rpc/SyncMerge.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCSyncTransfers::CRPCSyncTransfers() : CRPCProtocol(wxS("get_file_transfers"), wxS("CRPCSyncTransfers")) {}

PXCERRCODE CRPCSyncTransfers::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    PXCERRCODE result = PXCERR_SUCCESS;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("file_transfer"))
            continue;
        CPXCTransfer record;
        if (!ReadTransfer(document, record))
            return PXCERR_FAILURE; // the text ended inside the record
        const CProject* project = FindProjectByURL(*host, record.GetProjectURLHash());
        if (!project)
        {
            result = PXCERR_FAILURE;
            continue;
        }
        record.SetHostHandle(ToHandle<PXCHOST>(host));
        record.SetProjectHandle(ToHandle<PXCPROJECT>(project));
        // Merge creates the transfer the first time its key is seen and otherwise refreshes the
        // existing one. In the key, the URL hash fills the high 32 bits and the name hash the low
        // ones.
        Merge<CTransfer>(host->GetTransfers(), PairKey(record.GetProjectURLHash(), record.GetNameHash()), record);
    }
    if (!document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    FireBulkUpdate(wxEVT_PXC_TRANSFER_BULKUPDATE, *host);
    m_replyMerged = true;
    return result;
}
