#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/client/ClientExchanges.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/ProjectAttachResult.h"
#include "tests/library/interop/PopulatedClientFixture.h"

namespace
{
using Layout = CCoreClientLayout;

// The reason the client gives for a scheduler request the user asked for.
constexpr int32_t kRequestedByUser = 1;

// Project requests on a client of their own: attaching adds projects that the other suites do not expect.
class PopulatedClientProjectTest : public PopulatedClientFixture
{
protected:
    // The model's projects by name; refreshed first when asked.
    std::map<wxString, std::pair<PXCPROJECT, CPXCProject>> Projects(bool refresh = false)
    {
        std::vector<PXCPROJECT> handles;
        if (refresh)
            CClientExchanges::Synchronize(m_host, PXCSYNC_PROJECTS, CClientExchanges::CONTROL);
        State().EnumerateProjects(handles, m_host);
        std::map<wxString, std::pair<PXCPROJECT, CPXCProject>> byName;
        for (PXCPROJECT handle : handles)
        {
            CPXCProject record;
            if (State().GetProject(handle, &record) == PXCERR_SUCCESS)
                byName[record.GetProjectName()] = {handle, record};
        }
        return byName;
    }

    bool SuspendedViaGUI(const char* name) { return Projects()[Text(name)].second.IsSuspendedViaGUI(); }

    // A project URL on the refusing port that the client is not attached to.
    static std::string UnattachedURL()
    {
        const std::string alpha = s_client->ProjectURL(); // http://127.0.0.1:PORT/alpha/
        return alpha.substr(0, alpha.rfind('/', alpha.size() - 2)) + "/gamma/";
    }
};

TEST_F(PopulatedClientProjectTest, SuspendAndResumeAreFollowedByTheModel)
{
    // The model follows through the background synchronization alone, as the windows' would.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_PROJECTS, 1));
    auto projects = Projects();
    ASSERT_FALSE(projects[Text(Layout::kProjectName)].second.IsSuspendedViaGUI());
    ASSERT_TRUE(projects[Text(Layout::kSuspendedProjectName)].second.IsSuspendedViaGUI());

    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendProject(
                                  m_host, projects[Text(Layout::kProjectName)].first, true)));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendProject(
                                  m_host, projects[Text(Layout::kSuspendedProjectName)].first, false)));
    EXPECT_TRUE(Eventually([&] { return SuspendedViaGUI(Layout::kProjectName); }));
    EXPECT_TRUE(Eventually([&] { return !SuspendedViaGUI(Layout::kSuspendedProjectName); }));

    // As it was, for the other tests of the suite.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendProject(
                                  m_host, projects[Text(Layout::kProjectName)].first, false)));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendProject(
                                  m_host, projects[Text(Layout::kSuspendedProjectName)].first, true)));
    EXPECT_TRUE(Eventually([&] { return !SuspendedViaGUI(Layout::kProjectName); }));
    EXPECT_TRUE(Eventually([&] { return SuspendedViaGUI(Layout::kSuspendedProjectName); }));
}

// Offline, the client marks the request pending and says so in its event log; it then tries and fails.
TEST_F(PopulatedClientProjectTest, AnUpdateMarksASchedulerRequestRequestedByTheUser)
{
    const auto alpha = Projects()[Text(Layout::kProjectName)];
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::UpdateProject(m_host, alpha.first)));
    EXPECT_EQ(kRequestedByUser, Projects(true)[Text(Layout::kProjectName)].second.GetSchedulerRPCPending());

    std::vector<PXCMESSAGE> messages;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_MESSAGES, CClientExchanges::CONTROL, 0));
    State().EnumerateMessages(messages, m_host, 0);
    CPXCMessage message;
    const auto said =
        std::find_if(messages.begin(), messages.end(),
                     [&](PXCMESSAGE handle)
                     {
                         return State().GetMessage(handle, &message) == PXCERR_SUCCESS &&
                                message.GetBody().Strip(wxString::both) == wxS("update requested by user");
                     });
    ASSERT_NE(messages.end(), said);
    EXPECT_EQ(alpha.first, message.GetProjectHandle());
}

TEST_F(PopulatedClientProjectTest, AttachOutcomesAreTheClientsOwn)
{
    CProjectAttachResult result;
    EXPECT_EQ(PXCERR_FAILURE,
              CClientExchanges::Run(
                  CPXCCommand::AttachProject(m_host, Text(s_client->ProjectURL().c_str()), wxS("0123abcd"), wxS("")),
                  nullptr, &result));
    EXPECT_EQ(wxS("Already attached to project"), result.refusal);

    EXPECT_EQ(PXCERR_FAILURE,
              CClientExchanges::Run(CPXCCommand::AttachProject(m_host, wxS("http://"), wxS("0123abcd"), wxS("")),
                                    nullptr, &result));
    EXPECT_TRUE(result.refusal.empty()) << result.refusal;
    EXPECT_EQ(CProjectAttachResult::INVALID_URL, result.errorNumber);

    // The client accepts any key and any URL it can parse; it finds out later that the project is
    // unreachable, as the model then shows.
    const wxString url = Text(UnattachedURL().c_str());
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::AttachProject(m_host, url, wxS("0123abcd"), wxS("")),
                                                    nullptr, &result));
    EXPECT_EQ(0, result.errorNumber);
    CPXCProject gamma;
    EXPECT_TRUE(Eventually(
        [&]
        {
            if (CClientExchanges::Synchronize(m_host, PXCSYNC_STATE) != PXCERR_SUCCESS)
                return false;
            for (const auto& [name, project] : Projects())
                if (project.second.GetMasterURL() == url)
                    gamma = project.second;
            return gamma.GetMasterURL() == url && gamma.GetRPCFailures() > 0;
        }))
        << "master fetch pending " << gamma.IsMasterURLFetchPending() << ", failures " << gamma.GetRPCFailures();

    EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Run(CPXCCommand::AttachProject(m_host, url, wxS("0123abcd"), wxS("")),
                                                    nullptr, &result));
    EXPECT_EQ(wxS("Already attached to project"), result.refusal);
}

// Detaching leaves nothing for a later test: this suite has a client of its own.
class PopulatedClientDetachTest : public PopulatedClientProjectTest
{
protected:
    // The names of the model's tasks of the project.
    std::vector<wxString> TaskNames(PXCPROJECT project)
    {
        std::vector<PXCTASKINSTANCE> handles;
        State().EnumerateTaskInstances(handles, m_host);
        std::vector<wxString> names;
        CPXCTaskInstance record;
        for (PXCTASKINSTANCE handle : handles)
            if (State().GetTaskInstance(handle, &record) == PXCERR_SUCCESS && record.GetProjectHandle() == project)
                names.push_back(record.GetName());
        return names;
    }
};

TEST_F(PopulatedClientDetachTest, NewTasksResetAndDetachAreFollowedByTheModel)
{
    // As the windows' would: projects every second, tasks and the state when the library asks for them.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_PROJECTS, 1));
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_STATE, 3600));
    const PXCPROJECT alpha = Projects()[Text(Layout::kProjectName)].first;
    ASSERT_NE(nullptr, alpha);
    auto noNewTasks = [&] { return Projects()[Text(Layout::kProjectName)].second.IsDontRequestMoreWork(); };
    // The layout's projects ask for no work: the client would only fail to reach them.
    ASSERT_TRUE(noNewTasks());

    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::AllowNewTasks(m_host, alpha, true)));
    EXPECT_TRUE(Eventually([&] { return !noNewTasks(); }));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::AllowNewTasks(m_host, alpha, false)));
    EXPECT_TRUE(Eventually(noNewTasks));

    // A reset takes the project's tasks; the project stays.
    ASSERT_FALSE(TaskNames(alpha).empty());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::ResetProject(m_host, alpha)));
    EXPECT_TRUE(Eventually([&] { return TaskNames(alpha).empty(); })) << ::testing::PrintToString(TaskNames(alpha));
    EXPECT_EQ(alpha, Projects()[Text(Layout::kProjectName)].first);

    // A detach takes the project; the other one stays.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::DetachProject(m_host, alpha)));
    EXPECT_TRUE(Eventually([&] { return Projects().count(Text(Layout::kProjectName)) == 0; }));
    EXPECT_EQ(1u, Projects().count(Text(Layout::kSuspendedProjectName)));
}
} // namespace
