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
        ReadHostInfo(document, fresh);
        host->RefreshHostInfo(fresh);
    }
    if (CEventManager* events = CPXCClient::GetEventManager())
        events->Fire(wxEVT_PXC_HOST_BULKUPDATE, ToHandle<PXCHOST>(host), nullptr);
    return PXCERR_SUCCESS;
}
