#include "library/rpc/RPCSyncHostStatus.h"

#include "library/client/Host.h"
#include "library/client/HostReaders.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCSyncHostStatus::CRPCSyncHostStatus() : CRPCProtocol(wxS("get_cc_status"), wxS("CRPCSyncHostStatus")) {}

PXCERRCODE CRPCSyncHostStatus::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    CHostStatus& status = host->GetStatus();
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("cc_status"))
            continue;
        CPXCHostStatus fresh;
        if (!ReadHostStatus(document, fresh))
            return PXCERR_FAILURE; // the text ended inside the record
        // The chain is set once with the host and never changes, so it is read without the lock.
        fresh.SetHostHandle(status.GetHostHandle());
        fresh.SetHostStatusHandle(status.GetHostStatusHandle());
        status.UpdateIfChanged(fresh);
    }
    if (!document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    return PXCERR_SUCCESS;
}
