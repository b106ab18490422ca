/*
 * Runs the lockstep comparison that the header describes. Run walks the input reply by reply: it
 * takes a selector byte and the text up to and including the next 0x03, decodes that UTF-8 into
 * UTF-16, and merges it into two hosts through a new sync protocol object chosen by the selector.
 * The first host merges with digests on and the second with them off. After each reply both error
 * codes and both CModelDump texts are compared, and the first difference ends the run. The digest
 * switch is process-wide and is set back to true after every merge. RunMergeLockstep empties the
 * retired objects once Run has returned and both hosts are destroyed.
 */
#include "tests/library/support/MergeLockstep.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "library/client/ElementText.h"
#include "library/client/Host.h"
#include "library/client/RetiredObjects.h"
#include "library/rpc/RPCSyncHostStatus.h"
#include "library/rpc/RPCSyncMessages.h"
#include "library/rpc/RPCSyncNotifications.h"
#include "library/rpc/RPCSyncProjects.h"
#include "library/rpc/RPCSyncState.h"
#include "library/rpc/RPCSyncTaskInstances.h"
#include "library/rpc/RPCSyncTransfers.h"
#include "library/xml/Utf16.h"
#include "tests/library/support/ModelDump.h"

namespace
{
// The letters' positions 0 to 6 match the switch cases in MakeSync.
constexpr char KINDS[] = "SRFPMNC";
constexpr char TERMINATOR = '\x03';

std::unique_ptr<CRPCProtocol> MakeSync(unsigned char selector)
{
    // A zero byte skips strchr, which would otherwise match the string's own terminator. A listed
    // letter picks its position, for example 'M' gives 4 and so messages. Any other byte, 0
    // included, picks its value modulo 7, for example 'x' (120) gives 1 and so task instances.
    const char* letter = selector != 0 ? std::strchr(KINDS, selector) : nullptr;
    switch (letter ? letter - KINDS : selector % (sizeof KINDS - 1))
    {
    case 0:
        return std::make_unique<CRPCSyncState>();
    case 1:
        return std::make_unique<CRPCSyncTaskInstances>();
    case 2:
        return std::make_unique<CRPCSyncTransfers>();
    case 3:
        return std::make_unique<CRPCSyncProjects>();
    case 4:
        return std::make_unique<CRPCSyncMessages>(0);
    case 5:
        return std::make_unique<CRPCSyncNotifications>(0);
    default:
        return std::make_unique<CRPCSyncHostStatus>();
    }
}

// ParseReply terminates the text in place: each host gets its own copy, allocated to its size, so that a read
// past the text is caught.
PXCERRCODE Merge(unsigned char selector, CHost& host, const std::u16string& text, bool digests)
{
    std::u16string reply(text);
    // Set just before ParseReply, because the flag is global rather than tied to a host.
    CElementText::SetDigests(digests);
    const PXCERRCODE result = MakeSync(selector)->ParseReply(&host, reply);
    CElementText::SetDigests(true);
    return result;
}

std::string Difference(size_t reply, PXCERRCODE kept, PXCERRCODE read, const std::string& keptModel,
                       const std::string& readModel)
{
    // Finds the first offset at which the two models differ; if one model is a prefix of the
    // other, this is where the shorter one ends.
    const size_t differs = static_cast<size_t>(
        std::mismatch(keptModel.begin(), keptModel.end(), readModel.begin(), readModel.end()).first -
        keptModel.begin());
    // Backs up to the start of the line holding that offset, for example to 41 when the difference
    // is at 57 and the last newline before it is at 40. Up to 2000 characters are then shown from
    // there in each model.
    const size_t line = differs == 0 ? 0 : keptModel.rfind('\n', differs - 1) + 1; // npos + 1 is 0
    return "after reply " + std::to_string(reply) + ": results " + std::to_string(kept) + " and " +
           std::to_string(read) + "\nwith digests:\n" + keptModel.substr(line, 2000) + "\nreading every element:\n" +
           readModel.substr(line, 2000) + "\n";
}

std::string Run(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    CHost kept;
    CHost read;
    size_t replies = 0;
    for (size_t at = 0; at < size; ++replies)
    {
        // The selector is consumed even when it is the last byte; the reply text is then empty and
        // gets only the added terminator.
        const unsigned char selector = data[at++];
        const void* end = std::memchr(bytes + at, TERMINATOR, size - at);
        // next points just past the terminator, so the terminator is part of this reply's text and
        // the following selector starts at next.
        const size_t next = end ? static_cast<size_t>(static_cast<const char*>(end) - bytes) + 1 : size;
        std::u16string text;
        CUtf8Decoder decoder;
        // A fresh decoder for each reply, finished at the reply's end, so a UTF-8 sequence cut by
        // a 0x03 cannot run on into the next reply.
        decoder.Decode(bytes + at, next - at, text);
        decoder.Finish(text);
        if (!end)
            text += u'\x03'; // as every reply ends on the wire
        at = next;

        const PXCERRCODE keptResult = Merge(selector, kept, text, true);
        const PXCERRCODE readResult = Merge(selector, read, text, false);
        const std::string keptModel = CModelDump::Dump(kept);
        const std::string readModel = CModelDump::Dump(read);
        // Reply numbers in the report count from 1.
        if (keptResult != readResult || keptModel != readModel)
            return Difference(replies + 1, keptResult, readResult, keptModel, readModel);
    }
    return {};
}
} // namespace

std::string RunMergeLockstep(const uint8_t* data, size_t size)
{
    std::string difference = Run(data, size);
    CRetiredObjects::DeleteAll(); // the objects the merges took out of the hosts' lists
    return difference;
}
