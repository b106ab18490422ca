#include "library/rpc/RPCSyncState.h"

#include <initializer_list>
#include <vector>

#include "library/client/App.h"
#include "library/client/AppVersion.h"
#include "library/client/ElementText.h"
#include "library/client/HostReaders.h"
#include "library/client/Message.h"
#include "library/client/Notification.h"
#include "library/client/RecordedElements.h"
#include "library/client/ProjectReaders.h"
#include "library/client/RecordWalk.h"
#include "library/client/Task.h"
#include "library/client/TaskInstance.h"
#include "library/client/TaskReaders.h"
#include "library/events/EventTypes.h"
#include "library/rpc/SyncMerge.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "library/xml/Utf16.h"
#include "library/xml/XMLValue.h"

namespace
{
constexpr uint32_t TAG_WORKUNIT = XmlHash("workunit");
constexpr uint32_t TAG_RESULT = XmlHash("result");

// An application version is known by four fields; its list key is a digest of them.
uint64_t AppVersionKey(uint32_t projectURLHash, uint32_t appNameHash, uint32_t planClassHash, uint32_t versionNumber)
{
    return PairKey(projectURLHash, appNameHash) ^ (static_cast<uint64_t>(planClassHash) * 0x9E3779B97F4A7C15ull) ^
           versionNumber;
}

CAppVersion* FindAppVersion(CHost& host, uint32_t projectURLHash, uint32_t appNameHash, uint32_t planClassHash,
                            uint32_t versionNumber, CObjectList::CCursor& cursor)
{
    return host.GetAppVersions().FindKey<CAppVersion>(
        AppVersionKey(projectURLHash, appNameHash, planClassHash, versionNumber),
        [&](const CAppVersion& candidate)
        {
            return candidate.Read(
                [&](const CPXCAppVersion& r)
                {
                    return r.GetProjectURLHash() == projectURLHash && r.GetAppNameHash() == appNameHash &&
                           r.GetPlanClassHash() == planClassHash && r.GetVersionNumber() == versionNumber;
                });
        },
        &cursor);
}

PXCAPP FindAppHandle(CHost& host, uint32_t projectURLHash, uint32_t appNameHash, CObjectList::CCursor& cursor)
{
    return ToHandle<PXCAPP>(host.GetApps().FindKey<CApp>(
        PairKey(projectURLHash, appNameHash), [](const CApp&) { return true; }, &cursor));
}

// The records of get_state follow their project: each takes its owners from the last project read.
class CStateMerge
{
public:
    // `textEnd` is the reply's terminator.
    CStateMerge(CHost& host, const char16_t* textEnd) : m_host(host), m_textEnd(textEnd) {}

    void Project(CPXCXMLDocumentEx& document)
    {
        CPXCProject record;
        if (!ReadProject(document, record))
        {
            m_cut = true;
            return;
        }
        record.SetHostHandle(Host());
        m_project = Merge<CProject>(m_host.GetProjects(), record.GetMasterURLHash(), record);
        m_projectURL = StringToUtf16(record.GetMasterURL());
        m_projectURLHash = record.GetMasterURLHash();
    }

    void App(CPXCXMLDocumentEx& document)
    {
        CPXCApp record;
        if (!ReadApp(document, record))
        {
            m_cut = true;
            return;
        }
        Own(record);
        Merge<CApp>(m_host.GetApps(), PairKey(record.GetProjectURLHash(), record.GetNameHash()), record);
    }

    void AppVersion(CPXCXMLDocumentEx& document)
    {
        CPXCAppVersion record;
        if (!ReadAppVersion(document, record))
        {
            m_cut = true;
            return;
        }
        Own(record);
        record.SetAppHandle(FindAppHandle(m_host, record.GetProjectURLHash(), record.GetAppNameHash(), m_appCursor));
        const uint32_t url = record.GetProjectURLHash();
        const uint32_t app = record.GetAppNameHash();
        const uint32_t planClass = record.GetPlanClassHash();
        const uint32_t version = record.GetVersionNumber();
        Merge<CAppVersion>(m_host.GetAppVersions(), AppVersionKey(url, app, planClass, version), record,
                           [&](const CAppVersion& candidate)
                           {
                               return candidate.Read(
                                   [&](const CPXCAppVersion& r)
                                   {
                                       return r.GetProjectURLHash() == url && r.GetAppNameHash() == app &&
                                              r.GetPlanClassHash() == planClass && r.GetVersionNumber() == version;
                                   });
                           });
    }

    // Tasks and task instances are most of a large reply and mostly unchanged. Where the object that the last
    // reply listed next still has the raw text it was merged from, it is confirmed and the element skipped
    // unread; otherwise the element is read, and the object keeps its text when the walk ended at the text's
    // end tag. Past the end of the list (new objects, a first reply) the text is not looked at.
    void Task(CPXCXMLDocumentEx& document, const CPXCXMLElementEx& start)
    {
        const CElementText text(start, m_textEnd);
        // The project's URL is part of the record, not of its element.
        const uint64_t context = m_projectURLHash;
        size_t length = 0;
        uint64_t digest = 0;
        bool listed = false;
        const auto known = [&](const CTask& candidate)
        {
            listed = true;
            return candidate.ReadIfText(ElementTextCheck(text, context, length, digest), [](const CPXCTask&) {});
        };
        if (CTask* task = m_host.GetTasks().FindNext<CTask>(known); task && task->ConfirmText(digest))
        {
            text.SkipTo(document, length);
            return;
        }
        length = listed ? text.FindEnd() : 0;
        digest = text.DigestIfEndsAt(length, context);
        CPXCTask record;
        if (!ReadElementText(document, m_elements, TAG_WORKUNIT, text, length, digest, record,
                             [](auto& source, CPXCTask& r) { return ReadTask(source, r); }))
        {
            m_cut = true;
            return;
        }
        Own(record);
        record.SetAppHandle(FindAppHandle(m_host, record.GetProjectURLHash(), record.GetAppNameHash(), m_appCursor));
        MergeRead<CTask>(m_host.GetTasks(), PairKey(record.GetProjectURLHash(), record.GetNameHash()), record, digest,
                         length);
    }

    // False when the instance's task or application version is not known.
    bool TaskInstance(CPXCXMLDocumentEx& document, const CPXCXMLElementEx& start)
    {
        const CElementText text(start, m_textEnd);
        size_t length = 0;
        uint64_t digest = 0;
        CInstanceKeys keys;
        COwners owners;
        bool listed = false;
        const auto known = [&](const CTaskInstance& candidate)
        {
            listed = true;
            return candidate.ReadIfText(ElementTextCheck(text, 0, length, digest),
                                        [&](const CPXCTaskInstance& r) { keys = CInstanceKeys(r); });
        };
        if (CTaskInstance* instance = m_host.GetTaskInstances().FindNext<CTaskInstance>(known))
        {
            // Its owners are looked up as for a record read, which may find them gone.
            const bool owned = FindOwners(keys, owners);
            if (!owned || instance->ConfirmText(digest))
            {
                text.SkipTo(document, length);
                return owned;
            }
        }

        length = listed ? text.FindEnd() : 0;
        digest = text.DigestIfEndsAt(length, 0);
        CPXCTaskInstance record;
        if (!ReadElementText(document, m_elements, TAG_RESULT, text, length, digest, record,
                             [](auto& source, CPXCTaskInstance& r) { return ReadTaskInstance(source, r); }))
        {
            m_cut = true;
            return true; // reported by IsCut, not as an unknown owner
        }
        keys = CInstanceKeys(record);
        if (!FindOwners(keys, owners))
            return false;
        record.SetHostHandle(Host());
        record.SetProjectHandle(ToHandle<PXCPROJECT>(m_project));
        record.SetTaskHandle(ToHandle<PXCTASK>(owners.task));
        record.SetAppHandle(owners.app);
        record.SetAppVersionHandle(ToHandle<PXCAPPVERSION>(owners.version));
        MergeRead<CTaskInstance>(m_host.GetTaskInstances(), PairKey(keys.url, keys.name), record, digest, length);
        return true;
    }

    // True once a record ended with the text instead of its end tag; it was not merged.
    bool IsCut() const { return m_cut; }

private:
    // The fields of a task instance that name it and its owners.
    struct CInstanceKeys
    {
        CInstanceKeys() = default;
        explicit CInstanceKeys(const CPXCTaskInstance& r)
            : url(r.GetProjectURLHash()), name(r.GetNameHash()), task(r.GetTaskNameHash()),
              planClass(r.GetPlanClassHash()), version(r.GetVersionNumber())
        {
        }
        uint32_t url = 0;
        uint32_t name = 0;
        uint32_t task = 0;
        uint32_t planClass = 0;
        uint32_t version = 0;
    };

    struct COwners
    {
        const CTask* task = nullptr;
        PXCAPP app = nullptr;
        const CAppVersion* version = nullptr;
    };

    // False when the instance's task, its application or its application version is not known.
    bool FindOwners(const CInstanceKeys& keys, COwners& owners)
    {
        owners.task = m_host.GetTasks().FindKey<CTask>(PairKey(keys.url, keys.task), [](const CTask&) { return true; });
        if (!owners.task)
            return false;
        uint32_t appName = 0;
        owners.task->Read(
            [&](const CPXCTask& r)
            {
                owners.app = r.GetAppHandle();
                appName = r.GetAppNameHash();
            });
        owners.version = FindAppVersion(m_host, keys.url, appName, keys.planClass, keys.version, m_appVersionCursor);
        return owners.app && owners.version;
    }

    PXCHOST Host() const { return ToHandle<PXCHOST>(&m_host); }

    template <class Record> void Own(Record& record) const
    {
        // A view: the owners' records convert it only when they are stored.
        record.SetProjectURL(CPXCHashedString::View(m_projectURL.data(), m_projectURL.size(), m_projectURLHash));
        record.SetHostHandle(Host());
        record.SetProjectHandle(ToHandle<PXCPROJECT>(m_project));
    }

    CHost& m_host;
    const char16_t* m_textEnd;
    CRecordedElements m_elements; // of the task or task instance being read, when its text has a digest
    // The owners' lookups run through their lists in reply order too, beside the merges.
    CObjectList::CCursor m_appCursor;
    CObjectList::CCursor m_appVersionCursor;
    CProject* m_project = nullptr;
    std::u16string m_projectURL;
    uint32_t m_projectURLHash = 0;
    bool m_cut = false;
};
} // namespace

CRPCSyncState::CRPCSyncState() : CRPCProtocol(wxS("get_state"), wxS("CRPCSyncState")) {}

PXCERRCODE CRPCSyncState::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    PXCERRCODE result = PXCERR_SUCCESS;
    CStateMerge merge(*host, reply.data() + reply.size());
    CPXCHashedString platformName;
    std::vector<wxString> platforms;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    // Names the core client writes unescaped: those of projects and applications, and where tasks name theirs.
    document.SetTextOnly(
        {XmlHash("project_name"), XmlHash("name"), XmlHash("user_friendly_name"), XmlHash("app_name")});
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        switch (element.GetNameHash())
        {
        case XmlHash("host_info"):
        {
            CPXCHost record;
            if (!ReadHostInfo(document, record))
                return PXCERR_FAILURE; // the text ended inside the record
            host->RefreshHostInfo(record);
            break;
        }
        case XmlHash("platform_name"):
            platformName = Hashed(element);
            break;
        case XmlHash("platform"):
            platforms.push_back(XmlToString(&element));
            break;
        case XmlHash("project"):
            merge.Project(document);
            break;
        case XmlHash("app"):
            merge.App(document);
            break;
        case XmlHash("app_version"):
            merge.AppVersion(document);
            break;
        case XmlHash("workunit"):
            merge.Task(document, element);
            break;
        case XmlHash("result"):
            if (!merge.TaskInstance(document, element))
                result = PXCERR_FAILURE;
            break;
        }
    }
    if (merge.IsCut() || !document.ReachedEnd())
        return PXCERR_FAILURE; // the text ended inside a record, or a NUL stopped the walk
    host->StorePlatforms(platformName, platforms);
    LinkListToNamedProjects<CMessage>(*host, host->GetMessages());
    LinkListToNamedProjects<CNotification>(*host, host->GetNotifications());
    for (wxEventType type : std::initializer_list<wxEventType>{
             wxEVT_PXC_HOST_BULKUPDATE, wxEVT_PXC_PROJECT_BULKUPDATE, wxEVT_PXC_APP_BULKUPDATE,
             wxEVT_PXC_APPVERSION_BULKUPDATE, wxEVT_PXC_TASK_BULKUPDATE, wxEVT_PXC_TASKINSTANCE_BULKUPDATE})
        FireBulkUpdate(type, *host);
    m_replyMerged = true;
    return result;
}
