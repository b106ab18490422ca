#include "library/rpc/RPCSyncHostStatus.h"

#include "library/client/Host.h"
#include "library/client/HostReaders.h"
#include "library/rpc/SyncMerge.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCSyncHostStatus::CRPCSyncHostStatus() : CRPCProtocol(wxS("get_cc_status"), wxS("CRPCSyncHostStatus")) {}

PXCERRCODE CRPCSyncHostStatus::ParseReply(CHost* host, std::u16string& reply)
{
    constexpr uint32_t TAG_CC_STATUS = XmlHash("cc_status");
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    CHostStatus& status = host->GetStatus();
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    const char16_t* textEnd = reply.data() + reply.size();
    CRecordedElements elements;
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != TAG_CC_STATUS)
            continue;
        // Mostly the status has not changed since the last reply: recognized by its text, it is skipped unread.
        const CElementText text(element, textEnd);
        size_t length = 0;
        uint64_t digest = 0;
        if (status.ReadIfText(ElementTextCheck(text, 0, length, digest), [](const CPXCHostStatus&) {}) &&
            status.ConfirmText(digest))
        {
            text.SkipTo(document, length);
            continue;
        }
        length = text.FindEnd();
        digest = text.DigestIfEndsAt(length, 0);
        CPXCHostStatus fresh;
        if (!ReadElementText(document, elements, TAG_CC_STATUS, text, length, digest, fresh,
                             [](auto& source, CPXCHostStatus& r) { return ReadHostStatus(source, r); }))
            return PXCERR_FAILURE; // the text ended inside the record
        // The chain is set once with the host and never changes, so it is read without the lock.
        fresh.SetHostHandle(status.GetHostHandle());
        fresh.SetHostStatusHandle(status.GetHostStatusHandle());
        status.UpdateIfChanged(fresh, digest, length);
    }
    if (!document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    return PXCERR_SUCCESS;
}
