/*
 * Checks how the library links messages and notices to projects, and how it reads project and
 * application names from the core client's XML. Each test loads a fake core client with get_state,
 * get_messages, get_notices and sometimes get_project_status replies, built from Message, Notice
 * and the fixture's builders. It then runs CClientExchanges::Synchronize on the control
 * connection, with state first and then messages and notices. The fixture helpers read back the
 * host's lists: ProjectOf finds a project by master URL, and ProjectHandles collects each text's
 * project handle so the links can be compared.
 */
#include <string>
#include <vector>

#include "library/client/App.h"
#include "library/client/ClientExchanges.h"
#include "library/client/Host.h"
#include "library/client/Message.h"
#include "library/client/Notification.h"
#include "library/client/PXCApp.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCNotification.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTask.h"
#include "library/client/Project.h"
#include "library/client/Task.h"
#include "tests/library/state/SyncFixture.h"

namespace
{
// Used both as the attached project's master URL and as the project text of message 2 and notice
// 2, so those two texts must link to the unnamed project through its URL.
const std::string NEW_URL = "https://new.example.org/";

// Builds one msg element whose body is "m" followed by the sequence number, so Message(3,
// "Einstein") carries seqno 3 and body m3. The project text is pasted in without escaping, which
// the second test relies on to send names containing & and <.
std::string Message(int seqno, const std::string& project)
{
    return "<msg>\n <project>" + project + "</project>\n <pri>1</pri>\n <seqno>" + std::to_string(seqno) +
           "</seqno>\n <body><![CDATA[\nm" + std::to_string(seqno) + "\n]]></body>\n <time>1797307234</time>\n</msg>\n";
}

// Like Message, but the project goes under project_name and the title is "n" plus the sequence
// number; the project text is again inserted unescaped.
std::string Notice(int seqno, const std::string& project)
{
    return "<notice>\n   <title>n" + std::to_string(seqno) + "</title>\n   <project_name>" + project +
           "</project_name>\n   <category>client</category>\n   <seqno>" + std::to_string(seqno) +
           "</seqno>\n</notice>\n";
}

// The names the core client gives projects and applications, and the texts that name them.
class ClientTextSyncTest : public SyncTest
{
protected:
    // Dereferences whatever FindHost returns for the fixture's handle, so it is only used after
    // that host has been synchronized.
    CHost& Host() { return *CClientState::FindHost(m_host); }

    // Each message's or notice's project handle, by sequence number order of the list.
    template <class Internal> std::vector<PXCPROJECT> ProjectHandles(CObjectList& list)
    {
        std::vector<CObject*> objects;
        // Snapshot fills the vector first so handles are read from a fixed set; each entry is cast
        // to Internal, so the caller must pair CMessage with the message list and CNotification
        // with the notice list.
        list.Snapshot(objects);
        std::vector<PXCPROJECT> handles;
        for (CObject* object : objects)
            handles.push_back(static_cast<Internal*>(object)->Read([](const auto& r) { return r.GetProjectHandle(); }));
        return handles;
    }

    // Matches the master URL exactly as a wxString; the tests compare the resulting handle against
    // nullptr before using it.
    PXCPROJECT ProjectOf(const std::string& url)
    {
        const CProject* project = Host().GetProjects().Find<CProject>(
            [&](const CProject& candidate)
            { return candidate.Read([&](const CPXCProject& r) { return r.GetMasterURL() == wxString(url); }); });
        return ToHandle<PXCPROJECT>(project);
    }
};
} // namespace

// Right after an attach the core client reports a project without a name until its first contact, and names it
// by its master URL in messages and notices. Texts that name no project are linked to none, not to that project.
TEST_F(ClientTextSyncTest, MessagesAndNoticesLinkByNameOrByURLButNeverByTheEmptyName)
{
    // Four messages: an empty project name, the new project's URL, the fixture's named project and
    // a name no project has, so the expected handles are nullptr, unnamed, einstein, nullptr in
    // that order.
    const std::string messages =
        "<msgs>\n" + Message(1, "") + Message(2, NEW_URL) + Message(3, "Einstein") + Message(4, "Nobody") + "</msgs>\n";
    const std::string notices =
        "<notices>\n" + Notice(1, "") + Notice(2, NEW_URL) + Notice(3, "Einstein") + "</notices>\n";
    std::string state = fixture::State();
    // Inserts the attached project, with an empty name, just before the closing tag, so it becomes
    // a second project beside the one at fixture::PROJECT_URL.
    state.insert(state.find("</client_state>"), fixture::Project(NEW_URL, ""));
    m_fake->SetReply("get_state", state);
    m_fake->SetReply("get_messages", messages);
    m_fake->SetReply("get_notices", notices);
    // Synchronizing state before messages and notices gives the library both projects to match the
    // texts against.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE, CClientExchanges::CONTROL));
    std::vector<PXCMESSAGE> messageHandles;
    std::vector<PXCNOTIFICATION> noticeHandles;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_MESSAGES, CClientExchanges::CONTROL));
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateMessages(messageHandles, m_host, 0));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_NOTIFICATIONS, CClientExchanges::CONTROL));
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateNotifications(noticeHandles, m_host, 0));

    const PXCPROJECT unnamed = ProjectOf(NEW_URL);
    const PXCPROJECT einstein = ProjectOf(fixture::PROJECT_URL);
    ASSERT_NE(nullptr, unnamed);
    ASSERT_NE(nullptr, einstein);
    // Message 1 (empty name) and message 4 (unknown name) both stay unlinked: an empty project
    // text must not match the project whose own name is empty.
    EXPECT_EQ((std::vector<PXCPROJECT>{nullptr, unnamed, einstein, nullptr}),
              ProjectHandles<CMessage>(Host().GetMessages()));
    EXPECT_EQ((std::vector<PXCPROJECT>{nullptr, unnamed, einstein}),
              ProjectHandles<CNotification>(Host().GetNotifications()));

    // A later get_state links nothing more to the project without a name.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE, CClientExchanges::CONTROL));
    // Entry 0 is seqno 1, the text with the empty project name; a second state reading must still
    // leave it without a project.
    EXPECT_EQ(nullptr, ProjectHandles<CMessage>(Host().GetMessages())[0]);
    EXPECT_EQ(nullptr, ProjectHandles<CNotification>(Host().GetNotifications())[0]);
}

// The core client writes the names of projects and applications unescaped. Each is read whole, so the project
// keeps its name, the application its names, the tasks find their application and the texts naming the project
// are linked to it.
TEST_F(ClientTextSyncTest, NamesWithMarkupCharactersAreReadAsSent)
{
    // Both names contain markup characters, and the state reply below is assembled by hand so that
    // the app element also carries them raw.
    const std::string project = "Alpha & <Co>";
    const std::string app = "a<b>";
    // One project, one app whose user-friendly name also holds markup, one app version 105, one
    // workunit and one result naming that app, so the checks below expect exactly one app, one
    // task and one task instance.
    std::string state = "<client_state>\n" + fixture::Project(fixture::PROJECT_URL, project) + "<app>\n    <name>" +
                        app +
                        "</name>\n    <user_friendly_name>Test <task> & co"
                        "</user_friendly_name>\n</app>\n" +
                        fixture::AppVersion(app, 105) + fixture::Workunit("wu_a", app) +
                        fixture::Result("wu_a_0", "wu_a", 105) + "</client_state>\n";
    m_fake->SetReply("get_state", state);
    m_fake->SetReply("get_project_status",
                     "<projects>\n" + fixture::Project(fixture::PROJECT_URL, project) + "</projects>\n");
    m_fake->SetReply("get_messages", "<msgs>\n" + Message(1, project) + "</msgs>\n");
    m_fake->SetReply("get_notices", "<notices>\n" + Notice(1, project) + "</notices>\n");
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE, CClientExchanges::CONTROL));

    const PXCPROJECT alpha = ProjectOf(fixture::PROJECT_URL);
    ASSERT_NE(nullptr, alpha);
    CPXCProject record;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetProject(alpha, &record));
    EXPECT_EQ(wxString(project), record.GetProjectName());
    EXPECT_EQ(wxString("volunteer"), record.GetUserName());
    EXPECT_EQ(4242u, record.GetHostID());

    std::vector<CObject*> apps;
    Host().GetApps().Snapshot(apps);
    ASSERT_EQ(1u, apps.size());
    CPXCApp appRecord;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetApp(ToHandle<PXCAPP>(apps[0]), &appRecord));
    EXPECT_EQ(wxString(app), appRecord.GetName());
    EXPECT_EQ(wxString("Test <task> & co"), appRecord.GetUserFriendlyName());
    std::vector<CObject*> tasks;
    Host().GetTasks().Snapshot(tasks);
    ASSERT_EQ(1u, tasks.size());
    // The task's app handle equals the only app's handle, so the task found its application by the
    // name a<b>.
    EXPECT_EQ(ToHandle<PXCAPP>(apps[0]),
              static_cast<CTask*>(tasks[0])->Read([](const CPXCTask& r) { return r.GetAppHandle(); }));
    EXPECT_EQ(1u, Host().GetTaskInstances().GetCount());

    Take();
    std::vector<PXCPROJECT> projects;
    // get_project_status sends the same project again, and its name must come through this second
    // reading unchanged.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_PROJECTS, CClientExchanges::CONTROL));
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateProjects(projects, m_host));
    ASSERT_EQ(PXCERR_SUCCESS, State().GetProject(alpha, &record));
    EXPECT_EQ(wxString(project), record.GetProjectName());
    std::vector<PXCMESSAGE> messageHandles;
    std::vector<PXCNOTIFICATION> noticeHandles;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_MESSAGES, CClientExchanges::CONTROL));
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateMessages(messageHandles, m_host, 0));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_NOTIFICATIONS, CClientExchanges::CONTROL));
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateNotifications(noticeHandles, m_host, 0));
    // The single message and notice both name the project "Alpha & <Co>", and each must link to
    // it.
    EXPECT_EQ(std::vector<PXCPROJECT>{alpha}, ProjectHandles<CMessage>(Host().GetMessages()));
    EXPECT_EQ(std::vector<PXCPROJECT>{alpha}, ProjectHandles<CNotification>(Host().GetNotifications()));
}
