/*
 * Sends get_results and merges the reply into the host's known task instances. A reply that is
 * refused or cut short returns before anything changes. The walk then goes element by element, and
 * each result element is first matched against the instance at the same place in the last reply.
 * Where that instance kept the same text, the element is skipped unread. Otherwise the record is
 * read and refreshes the instance with its (project URL, name) key. A walk that reaches the end
 * stores the new order of places on the host and fires one bulk-update event.
 */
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
    // With active_only set to 0, the reply is asked to list inactive task instances as well as
    // running ones.
    return wxString::Format(wxS("%s\n  <%s>\n    <active_only>0</active_only>\n  </%s>\n%s\n"), GetRequestHeader(),
                            GetName(), GetName(), GetRequestFooter());
}

PXCERRCODE CRPCSyncTaskInstances::ParseReply(CHost* host, std::u16string& reply)
{
    constexpr uint32_t TAG_RESULT = XmlHash("result");
    constexpr size_t NOWHERE = static_cast<size_t>(-1);
    // Returning here leaves the instance list untouched, and also the order that the host keeps.
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    PXCERRCODE result = PXCERR_SUCCESS;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    const char16_t* textEnd = reply.data() + reply.size();
    CObjectList& instances = host->GetTaskInstances();
    // Replies list the instances in the order of the last one, most of them unchanged: each is looked for where
    // the last reply's instance of its place was found, recognized by its text and skipped unread.
    const std::vector<size_t> lastOrder = host->TakeResultOrder();
    std::vector<size_t> order;
    order.reserve(lastOrder.size());
    CRecordedElements elements;
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != TAG_RESULT)
            continue;
        const CElementText text(element, textEnd);
        // Each result takes its place in the new order at once, as NOWHERE until its instance is
        // known, so places stay in step with the reply even when a record is dropped.
        const size_t place = order.size();
        order.push_back(NOWHERE);
        size_t length = 0;
        uint64_t digest = 0;
        bool listed = false;
        uint32_t knownURLHash = 0;
        PXCPROJECT knownProject = nullptr;
        // Runs on the instance at the last place. It sets listed, and when that instance's kept
        // text has this element's length and digest, it fills length and digest and captures the
        // project URL hash and project handle.
        const auto known = [&](const CTaskInstance& candidate)
        {
            listed = true;
            return candidate.ReadIfText(ElementTextCheck(text, 0, length, digest),
                                        [&](const CPXCTaskInstance& r)
                                        {
                                            knownURLHash = r.GetProjectURLHash();
                                            knownProject = r.GetProjectHandle();
                                        });
        };
        // Past the end of the last order, lastAt is NOWHERE.
        const size_t lastAt = place < lastOrder.size() ? lastOrder[place] : NOWHERE;
        if (CTaskInstance* instance = instances.FindAt<CTaskInstance>(lastAt, known))
        {
            const CProject* project = FindProjectByURL(*host, knownURLHash);
            // The text matched but the project is gone. The failure is reported, and the element
            // is still skipped as it stands.
            if (!project)
                result = PXCERR_FAILURE;
            // A skip needs the project under the same handle and the instance confirming the
            // digest. Anything else falls through to a full read.
            if (!project || (ToHandle<PXCPROJECT>(project) == knownProject && instance->ConfirmText(digest)))
            {
                order.back() = lastAt;
                text.SkipTo(document, length);
                continue;
            }
        }

        // A digest is worked out only when an instance stood at this place. With a zero digest,
        // ReadElementText reads straight from the document.
        length = listed ? text.FindEnd() : 0;
        digest = text.DigestIfEndsAt(length, 0);
        CPXCTaskInstance record;
        if (!ReadElementText(document, elements, TAG_RESULT, text, length, digest, record,
                             [](auto& source, CPXCTaskInstance& r) { return ReadTaskInstance(source, r); }))
            return PXCERR_FAILURE; // the text ended inside the record
        const CProject* project = FindProjectByURL(*host, record.GetProjectURLHash());
        // A new instance names no application; get_state, which this failure requests, creates it.
        CObjectList::CCursor found;
        // An instance is refreshed only when its project is known and an instance with the same
        // (project URL hash, name hash) key already exists. found keeps the cursor, so the
        // instance's index can go into the order.
        CTaskInstance* existing = project ? instances.FindKey<CTaskInstance>(
                                                PairKey(record.GetProjectURLHash(), record.GetNameHash()),
                                                [](const CTaskInstance&) { return true; }, &found)
                                          : nullptr;
        if (!existing)
        {
            // The record is dropped and its place stays NOWHERE. The other results are still
            // merged.
            result = PXCERR_FAILURE;
            continue;
        }
        // The cursor's next position is one past the matched instance, so the index is next minus
        // one.
        order.back() = found.next - 1;
        record.SetHostHandle(ToHandle<PXCHOST>(host));
        record.SetProjectHandle(ToHandle<PXCPROJECT>(project));
        // The application, version and task handles are carried over from the existing instance
        // into the record that refreshes it.
        existing->Read(
            [&](const CPXCTaskInstance& known)
            {
                record.SetAppHandle(known.GetAppHandle());
                record.SetAppVersionHandle(known.GetAppVersionHandle());
                record.SetTaskHandle(known.GetTaskHandle());
            });
        record.SetOwnHandle(existing);
        // With the digest and length, the instance can keep this text, so the next reply can skip
        // the element when it has not changed.
        existing->UpdateIfChanged(record, digest, length);
    }
    if (!document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    // The order is stored only after a complete walk, and the next reply is matched against it.
    host->KeepResultOrder(std::move(order));
    FireBulkUpdate(wxEVT_PXC_TASKINSTANCE_BULKUPDATE, *host);
    // Set even when result is a failure: a reply with an unknown project or instance was still
    // walked to its end.
    m_replyMerged = true;
    return result;
}
