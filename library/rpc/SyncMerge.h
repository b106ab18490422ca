#pragma once

#include <cstdint>
#include <vector>

#include "library/client/ElementText.h"
#include "library/client/Host.h"
#include "library/client/ObjectList.h"
#include "library/client/PXCClient.h"
#include "library/client/Project.h"
#include "library/client/RecordedElements.h"
#include "library/events/EventManager.h"

// The merge steps that the synchronization RPCs share.

// The key of an object identified by two hashes, such as (project URL, name).
constexpr uint64_t PairKey(uint32_t first, uint32_t second)
{
    return (static_cast<uint64_t>(first) << 32) | second;
}

// Creates the object of `key` from `record`, or refreshes the existing one with its own handle
// copied into `record`. `match` takes a candidate (under the list's lock) and confirms it when
// its key is only a digest of its fields.
template <class Internal, class Record, class Match>
Internal* Merge(CObjectList& list, uint64_t key, Record& record, Match match)
{
    bool created = false;
    Internal* object = list.FindKeyOrAppend<Internal>(key, match,
                                                      [&]
                                                      {
                                                          created = true;
                                                          return new Internal(record);
                                                      });
    if (!created)
    {
        record.SetOwnHandle(object);
        object->UpdateIfChanged(record);
    }
    return object;
}

// For the families whose list key is their whole key.
template <class Internal, class Record> Internal* Merge(CObjectList& list, uint64_t key, Record& record)
{
    return Merge<Internal>(list, key, record, [](const Internal&) { return true; });
}

// As Merge, for a record read from a raw text of this digest and length, which the object keeps (see
// UpdateIfChanged). Not for projects, whose refresh announces a wait even when nothing changed.
template <class Internal, class Record>
Internal* MergeRead(CObjectList& list, uint64_t key, Record& record, uint64_t digest, size_t length)
{
    bool created = false;
    Internal* object = list.FindKeyOrAppend<Internal>(
        key, [](const Internal&) { return true; },
        [&]
        {
            created = true;
            return new Internal(record);
        });
    if (!created)
    {
        record.SetOwnHandle(object);
        object->UpdateIfChanged(record, digest, length);
    }
    return object;
}

// For ReadIfText: true when an object's text, of `l` units and digest `d`, is the element's; keeps them.
inline auto ElementTextCheck(const CElementText& text, uint64_t context, size_t& length, uint64_t& digest)
{
    return [&text, context, &length, &digest](size_t l, uint64_t d)
    {
        if (text.DigestIfEndsAt(l, context) != d)
            return false;
        length = l;
        digest = d;
        return true;
    };
}

// Reads the record of an element whose text has this digest; false when the text ended first. A text is kept (the
// digest stays) only when the walk stopped at its end tag, which the elements recorded ahead show.
template <class Record, class ReadRecord>
bool ReadElementText(CPXCXMLDocumentEx& document, CRecordedElements& elements, uint32_t tag, const CElementText& text,
                     size_t length, uint64_t& digest, Record& record, ReadRecord read)
{
    if (digest == 0)
        return read(document, record);
    if (!elements.Record(document, tag))
        return false;
    if (!text.IsEndAt(elements.GetEnd(), length))
        digest = 0;
    return read(elements, record);
}

// The host's project with this master URL hash, or null.
inline CProject* FindProjectByURL(CHost& host, uint32_t masterURLHash)
{
    return host.GetProjects().FindKey<CProject>(masterURLHash, [](const CProject&) { return true; });
}

// The host's project that a message or notice names, or null. The core client names a project by its name, or by
// its master URL until it has one (before its first contact): an empty text names none, even a project whose name is
// still empty.
inline PXCPROJECT FindProjectByName(CHost& host, uint32_t projectNameHash)
{
    if (projectNameHash == 0)
        return nullptr;
    const CProject* project = host.GetProjects().Find<CProject>(
        [&](const CProject& candidate)
        { return candidate.Read([&](const CPXCProject& r) { return r.GetProjectNameHash() == projectNameHash; }); });
    if (!project)
        project = FindProjectByURL(host, projectNameHash);
    return ToHandle<PXCPROJECT>(project);
}

// Links a message or notice that names a project of the host but has no handle yet: it was merged before
// get_state created the project. Both get_state (after creating projects) and the merge of the message
// itself (after appending it) try, so that one of them sees the other whichever runs first.
template <class Internal> void LinkToNamedProject(CHost& host, Internal& object)
{
    const uint32_t nameHash =
        object.Read([](const auto& r) { return r.GetProjectHandle() ? 0 : r.GetProjectNameHash(); });
    if (nameHash == 0)
        return;
    if (const PXCPROJECT project = FindProjectByName(host, nameHash))
        object.LinkProject(project);
}

// LinkToNamedProject for every object of a message or notice list.
template <class Internal> void LinkListToNamedProjects(CHost& host, CObjectList& list)
{
    std::vector<CObject*> objects;
    list.Snapshot(objects);
    for (CObject* object : objects)
        LinkToNamedProject(host, *static_cast<Internal*>(object));
}

inline void FireBulkUpdate(wxEventType type, CHost& host)
{
    if (CEventManager* events = CPXCClient::GetEventManager())
        events->Fire(type, ToHandle<PXCHOST>(&host), nullptr);
}
