/*
 * Reads file_transfer, msg and notice records from a reply. Each reader clears its record and
 * walks the elements until the record's end tag. For every recognized name it calls one setter,
 * and it ignores names it doesn't know. It returns true only when Walk returns that end tag, and
 * none of the three starts a nested walk.
 */
#include "library/client/ListReaders.h"

#include <cstdint>

#include "library/client/PXCMessage.h"
#include "library/client/PXCNotification.h"
#include "library/client/PXCTransfer.h"
#include "library/client/RecordWalk.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "library/xml/XMLValue.h"

namespace
{
constexpr uint32_t TAG_FILE_TRANSFER = XmlHash("file_transfer");
constexpr uint32_t TAG_MSG = XmlHash("msg");
constexpr uint32_t TAG_NOTICE = XmlHash("notice");

void ReadTransferField(const CPXCXMLElementEx& e, CPXCTransfer& record)
{
    // clang-format off
    switch (e.GetNameHash())
    {
    case XmlHash("project_url"): record.SetProjectURL(Hashed(e)); break;
    case XmlHash("name"): record.SetName(Hashed(e)); break;
    // time_so_far and project_backoff are read as spans, while the two request times below are
    // read as dates.
    case XmlHash("time_so_far"): record.SetTimeSoFar(XmlToTimeSpan(&e)); break;
    case XmlHash("project_backoff"): record.SetProjectBackoff(XmlToTimeSpan(&e)); break;
    case XmlHash("first_request_time"): record.SetFirstRequestTime(XmlToDateTime(&e)); break;
    case XmlHash("next_request_time"): record.SetNextRequestTime(XmlToDateTime(&e)); break;
    case XmlHash("num_retries"): record.SetRetryCount(XmlToULong(&e)); break;
    case XmlHash("nbytes"): record.SetSize(XmlToULongLong(&e)); break;
    case XmlHash("last_bytes_xferred"): record.SetLastBytesTransferred(XmlToULongLong(&e)); break;
    case XmlHash("file_offset"): record.SetFileOffset(XmlToULongLong(&e)); break;
    // A nonzero speed marks the transfer active, and a zero speed never clears the flag. For
    // example, 2048 sets it, while 0 leaves it as Clear or an earlier element left it.
    case XmlHash("xfer_speed"):
        record.SetTransferSpeed(XmlToULongLong(&e));
        if (record.GetTransferSpeed() != 0)
            record.SetActive(true);
        break;
    case XmlHash("sticky"): record.SetSticky(XmlToFlag(&e)); break;
    // The container and its end tag have empty values, so only a persistent_file_xfer of its own value "1" sets it.
    case XmlHash("persistent_file_xfer"): record.SetPersistent(XmlToFlag(&e)); break;
    case XmlHash("is_upload"): record.SetUpload(XmlToFlag(&e)); break;
    }
    // clang-format on
}
} // namespace

bool ReadTransfer(CPXCXMLDocumentEx& document, CPXCTransfer& record)
{
    record.Clear();
    // A single end tag and no nested walk: the children of persistent_file_xfer and file_xfer
    // reach ReadTransferField as if they were the record's own, and the container elements pass
    // through it too.
    return Walk(document, CEndTags(TAG_FILE_TRANSFER),
                [&](const CPXCXMLElementEx& e)
                {
                    ReadTransferField(e, record);
                    return 0u;
                }) == TAG_FILE_TRANSFER;
}

bool ReadMessage(CPXCXMLDocumentEx& document, CPXCMessage& record)
{
    record.Clear();
    // Keeps five names: seqno and pri as signed numbers, time as a date, and project and body as
    // texts.
    return Walk(document, CEndTags(TAG_MSG),
                [&](const CPXCXMLElementEx& e)
                {
                    // clang-format off
             switch (e.GetNameHash())
             {
             case XmlHash("seqno"): record.SetSequenceNumber(XmlToLong(&e)); break;
             case XmlHash("pri"): record.SetPriority(XmlToLong(&e)); break;
             case XmlHash("time"): record.SetTime(XmlToDateTime(&e)); break;
             case XmlHash("project"): record.SetProjectName(Hashed(e)); break;
             case XmlHash("body"): record.SetBody(Hashed(e)); break;
             }
                    // clang-format on
                    return 0u;
                }) == TAG_MSG;
}

bool ReadNotification(CPXCXMLDocumentEx& document, CPXCNotification& record)
{
    record.Clear();
    // Same pattern for notices: seqno is a signed number, the two times are dates, is_private is a
    // flag, and the other names are texts.
    return Walk(document, CEndTags(TAG_NOTICE),
                [&](const CPXCXMLElementEx& e)
                {
                    // clang-format off
             switch (e.GetNameHash())
             {
             case XmlHash("seqno"): record.SetSequenceNumber(XmlToLong(&e)); break;
             case XmlHash("create_time"): record.SetCreateTime(XmlToDateTime(&e)); break;
             case XmlHash("arrival_time"): record.SetArrivalTime(XmlToDateTime(&e)); break;
             case XmlHash("is_private"): record.SetPrivate(XmlToFlag(&e)); break;
             case XmlHash("category"): record.SetCategory(Hashed(e)); break;
             case XmlHash("link"): record.SetLink(Hashed(e)); break;
             case XmlHash("project_name"): record.SetProjectName(Hashed(e)); break;
             case XmlHash("title"): record.SetTitle(Hashed(e)); break;
             case XmlHash("description"): record.SetDescription(Hashed(e)); break;
             case XmlHash("guid"): record.SetGUID(Hashed(e)); break;
             case XmlHash("feed_url"): record.SetFeedURL(Hashed(e)); break;
             }
                    // clang-format on
                    return 0u;
                }) == TAG_NOTICE;
}
