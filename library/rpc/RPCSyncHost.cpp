/*
 * Handles the get_host_info reply. Once CheckSyncReply accepts it, each host_info element is read
 * into a fresh record and handed to the host. After the whole reply has been walked, a host
 * bulk-update event is fired. A reply with no host_info element still succeeds and still fires the
 * event.
 */
#include "library/rpc/RPCSyncHost.h"

#include "library/client/Host.h"
#include "library/client/HostReaders.h"
#include "library/client/PXCClient.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCSyncHost::CRPCSyncHost() : CRPCProtocol(wxS("get_host_info"), wxS("CRPCSyncHost")) {}

PXCERRCODE CRPCSyncHost::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("host_info"))
            continue;
        CPXCHost fresh;
        if (!ReadHostInfo(document, fresh))
            return PXCERR_FAILURE; // the text ended inside the record
        host->RefreshHostInfo(fresh);
    }
    if (!document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    // The event is fired only when an event manager exists.
    if (CEventManager* events = CPXCClient::GetEventManager())
        events->Fire(wxEVT_PXC_HOST_BULKUPDATE, ToHandle<PXCHOST>(host), nullptr);
    return PXCERR_SUCCESS;
}
