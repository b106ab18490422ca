/*
 * Checks that failed synchronizations leave the library's model as it was. The failures covered
 * are refused replies from each sync RPC, task refreshes that keep failing before a garbage
 * collection, and project replies that are cut short or carry a NUL. Each test first loads the
 * fixture state with a get_state synchronization and snapshots host or project records. It then
 * drives the failing exchange and compares the records, the emitted events and the RPC profile
 * counts with that snapshot. A final complete reply shows that the same parse path does merge the
 * project data.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/client/ClientExchanges.h"
#include "library/client/Host.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCProject.h"
#include "library/rpc/RPCProfile.h"
#include "library/rpc/RPCSyncHost.h"
#include "library/rpc/RPCSyncHostStatus.h"
#include "library/rpc/RPCSyncMessages.h"
#include "library/rpc/RPCSyncNotifications.h"
#include "library/rpc/RPCSyncProjectList.h"
#include "library/rpc/RPCSyncProjectStatistics.h"
#include "library/rpc/RPCSyncProjects.h"
#include "library/rpc/RPCSyncState.h"
#include "library/rpc/RPCSyncTaskInstances.h"
#include "library/rpc/RPCSyncTransfers.h"
#include "library/state/GarbageCollector.h"
#include "library/xml/Utf16.h"
#include "tests/library/state/SyncFixture.h"

namespace
{
// Turns reply bytes into the UTF-16 text that ParseReply takes, calling Finish once every byte has
// been fed.
std::u16string Decode(const std::string& bytes)
{
    std::u16string text;
    CUtf8Decoder decoder;
    decoder.Decode(bytes.data(), bytes.size(), text);
    decoder.Finish(text);
    return text;
}

// Returns the record of the host's first enumerated project, or a default record when there is
// none; the EXPECT reports that case.
CPXCProject ProjectRecord(PXCHOST host)
{
    std::vector<PXCPROJECT> projects;
    EXPECT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->EnumerateProjects(projects, host));
    CPXCProject record;
    if (!projects.empty())
    {
        EXPECT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetProject(projects[0], &record));
    }
    return record;
}
} // namespace

TEST_F(SyncTest, ARefusedSynchronizationChangesNothing)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    CHost* host = CClientState::FindHost(m_host);
    CPXCHost before;
    host->CopyTo(before);
    // Discards the events of the initial synchronization, so the loop checks only events caused by
    // the refused exchanges.
    Take();

    const struct
    {
        const char* tag;
        // A fresh RPC object is made for each answer, so nothing carries over between attempts.
        std::function<std::unique_ptr<CRPCProtocol>()> make;
    } rpcs[] = {
        {"get_host_info", [] { return std::make_unique<CRPCSyncHost>(); }},
        {"get_cc_status", [] { return std::make_unique<CRPCSyncHostStatus>(); }},
        {"get_messages", [] { return std::make_unique<CRPCSyncMessages>(0); }},
        {"get_notices", [] { return std::make_unique<CRPCSyncNotifications>(0); }},
        {"get_all_projects_list", [] { return std::make_unique<CRPCSyncProjectList>(); }},
        {"get_project_status", [] { return std::make_unique<CRPCSyncProjects>(); }},
        {"get_statistics", [] { return std::make_unique<CRPCSyncProjectStatistics>(); }},
        {"get_state", [] { return std::make_unique<CRPCSyncState>(); }},
        {"get_results", [] { return std::make_unique<CRPCSyncTaskInstances>(); }},
        {"get_file_transfers", [] { return std::make_unique<CRPCSyncTransfers>(); }},
    };
    const struct
    {
        const char* body;
        PXCERRCODE expected;
    } answers[] = {{"<error>Missing authenticator</error>\n", PXCERR_FAILURE},
                   {"<unauthorized/>\n", PXCERR_UNAUTHORIZED}};
    // Every RPC is tried with both refusal forms, which makes 10 × 2 = 20 refused exchanges.
    for (const auto& rpc : rpcs)
        for (const auto& answer : answers)
        {
            m_fake->SetReply(rpc.tag, answer.body);
            const std::unique_ptr<CRPCProtocol> sync = rpc.make();
            // The profile count is read before the exchange, so the check below shows that a
            // refused exchange is not counted.
            const uint64_t counted = host->FindOrCreateRPCProfile(sync->GetProfileName())->GetCount();
            EXPECT_EQ(answer.expected, sync->Execute(host, 1)) << rpc.tag << " " << answer.body;
            EXPECT_TRUE(Take().empty()) << rpc.tag << " " << answer.body;
            EXPECT_EQ(counted, host->FindRPCProfile(sync->GetProfileName())->GetCount())
                << rpc.tag << " " << answer.body;
        }
    CPXCHost after;
    host->CopyTo(after);
    // The platform fields are compared separately, in addition to the IsEqual check.
    EXPECT_TRUE(after.IsEqual(before));
    EXPECT_EQ(before.GetPlatformName(), after.GetPlatformName());
    EXPECT_EQ(before.GetAlternatePlatforms(), after.GetAlternatePlatforms());
    // The user name loaded by get_state survives all twenty refusals.
    EXPECT_EQ(wxString("volunteer"), ProjectRecord(m_host).GetUserName());
}

TEST_F(FastSyncTest, AFailedRefreshRecyclesNothing)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    CHost* host = CClientState::FindHost(m_host);
    m_fake->SetReply("get_results", "<error>Internal error</error>\n");
    // Every task refresh now fails, once per pass at this interval.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    // Long enough for both instances to expire, had the failed refreshes confirmed the model.
    ASSERT_TRUE(Passes(15));
    std::vector<PXCTASKINSTANCE> instances;
    EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Synchronize(m_host, PXCSYNC_TASKINSTANCES, CClientExchanges::CONTROL));
    // A collection right after the failures must neither delete instances nor emit delete events;
    // both fixture instances remain.
    CGarbageCollector().Collect(host);
    EXPECT_EQ(0u, Count(Take(), wxEVT_PXC_TASKINSTANCE_DELETE));
    EXPECT_EQ(2u, host->GetTaskInstances().GetCount());
}

TEST_F(SyncTest, AReplyCutShortMergesNothing)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    CHost* host = CClientState::FindHost(m_host);
    Take();

    // A renamed copy of the fixture project; the cut and NUL cases below all break it just after
    // "<project_name>Ren".
    const std::string renamed = fixture::Project(fixture::PROJECT_URL, "Renamed");
    const std::string namePrefix = "<project_name>Ren";
    const std::string cut = renamed.substr(0, renamed.find(namePrefix) + namePrefix.size());
    std::string withNul = renamed;
    withNul.insert(renamed.find(namePrefix) + namePrefix.size(), 1, '\0');
    // The length 34 keeps the NUL in "NUL before a record": 33 characters of the literal come
    // before it, plus the NUL itself. None of these replies ends with the 0x03 mark, and the cut
    // cases also lack the closing elements.
    const struct
    {
        const char* name;
        std::string reply;
    } cases[] = {
        {"cut inside a record", "<boinc_gui_rpc_reply>\n<projects>\n" + cut},
        {"cut after a record", "<boinc_gui_rpc_reply>\n<projects>\n" + renamed},
        {"NUL inside a value",
         "<boinc_gui_rpc_reply>\n<projects>\n" + withNul + "</projects>\n</boinc_gui_rpc_reply>\n"},
        {"NUL before a record",
         std::string("<boinc_gui_rpc_reply>\n<projects>\n\0", 34) + renamed + "</projects>\n</boinc_gui_rpc_reply>\n"},
        {"record without its end tag", "<boinc_gui_rpc_reply>\n<projects>\n" +
                                           renamed.substr(0, renamed.find("</project>")) +
                                           "</projects>\n</boinc_gui_rpc_reply>\n"},
    };
    for (const auto& c : cases)
    {
        std::u16string reply = Decode(c.reply);
        // Each broken reply fails as a whole, so the name, user and host ID from the fixture state
        // all stay unchanged.
        EXPECT_EQ(PXCERR_FAILURE, CRPCSyncProjects().ParseReply(host, reply)) << c.name;
        EXPECT_TRUE(Take().empty()) << c.name;
        const CPXCProject record = ProjectRecord(m_host);
        EXPECT_EQ(wxString("Einstein"), record.GetProjectName()) << c.name;
        EXPECT_EQ(wxString("volunteer"), record.GetUserName()) << c.name;
        EXPECT_EQ(4242u, record.GetHostID()) << c.name;
    }
    // The same reply whole is merged.
    std::u16string whole =
        Decode("<boinc_gui_rpc_reply>\n<projects>\n" + renamed + "</projects>\n</boinc_gui_rpc_reply>\n\x03");
    // With its closing elements and the end mark, the same renamed project parses and replaces the
    // stored name.
    EXPECT_EQ(PXCERR_SUCCESS, CRPCSyncProjects().ParseReply(host, whole));
    EXPECT_EQ(wxString("Renamed"), ProjectRecord(m_host).GetProjectName());
}
