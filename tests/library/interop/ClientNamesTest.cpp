#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/client/ClientExchanges.h"
#include "library/client/Object.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCApp.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCProject.h"
#include "library/client/ProjectAttachResult.h"
#include "tests/library/interop/PopulatedClientFixture.h"

namespace
{
using Layout = CCoreClientLayout;

// How the model takes the names the client gives its projects, applications and messages, on a populated client
// of its own: Beta and the application hold markup characters in their names, and a test attaches a project.
class ClientNamesTest : public PopulatedClientFixture
{
protected:
    static void SetUpTestSuite()
    {
        s_client = std::make_unique<CRealCoreClient>(CRealCoreClient::ELayout::PopulatedMarkupNames);
        s_client->Start();
    }

    // The model's projects by master URL; refreshed first when asked.
    std::map<wxString, std::pair<PXCPROJECT, CPXCProject>> Projects(bool refresh = false)
    {
        std::vector<PXCPROJECT> handles;
        if (refresh)
            EXPECT_EQ(PXCERR_SUCCESS,
                      CClientExchanges::Synchronize(m_host, PXCSYNC_PROJECTS, CClientExchanges::CONTROL));
        State().EnumerateProjects(handles, m_host);
        std::map<wxString, std::pair<PXCPROJECT, CPXCProject>> byURL;
        for (PXCPROJECT handle : handles)
        {
            CPXCProject record;
            if (State().GetProject(handle, &record) == PXCERR_SUCCESS)
                byURL[record.GetMasterURL()] = {handle, record};
        }
        return byURL;
    }

    std::vector<CPXCMessage> Messages()
    {
        std::vector<PXCMESSAGE> handles;
        EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_MESSAGES, CClientExchanges::CONTROL));
        EXPECT_EQ(PXCERR_SUCCESS, State().EnumerateMessages(handles, m_host, 0));
        std::vector<CPXCMessage> records(handles.size());
        for (size_t i = 0; i < handles.size(); ++i)
            EXPECT_EQ(PXCERR_SUCCESS, State().GetMessage(handles[i], &records[i]));
        return records;
    }
};

// The client writes a project's and an application's name as they are, "<" and ">" unescaped.
TEST_F(ClientNamesTest, NamesWithMarkupCharactersAreKeptAsSent)
{
    const auto projects = Projects(true);
    const auto beta = projects.find(Text(s_client->SuspendedProjectURL().c_str()));
    ASSERT_NE(projects.end(), beta);
    EXPECT_EQ(Text(Layout::kMarkupProjectName), beta->second.second.GetProjectName());
    EXPECT_EQ(wxS("Test user"), beta->second.second.GetUserName()); // the fields after it read as before
    EXPECT_TRUE(beta->second.second.IsSuspendedViaGUI());

    CHost& host = *CClientState::FindHost(m_host);
    std::vector<CObject*> apps;
    host.GetApps().Snapshot(apps);
    ASSERT_EQ(1u, apps.size());
    CPXCApp app;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetApp(ToHandle<PXCAPP>(apps[0]), &app));
    EXPECT_EQ(Text(Layout::kAppName), app.GetName());
    EXPECT_EQ(Text(Layout::kMarkupAppFriendlyName), app.GetUserFriendlyName());
}

// Right after an attach, before its first contact (which never comes for a URL that refuses), the client
// reports the project without a name, and names it by its URL in messages.
TEST_F(ClientNamesTest, MessagesLinkAProjectWithoutANameByItsURLAndNeverByTheEmptyName)
{
    const std::string alpha = s_client->ProjectURL(); // http://127.0.0.1:PORT/alpha/
    const wxString url = Text((alpha.substr(0, alpha.rfind('/', alpha.size() - 2)) + "/delta/").c_str());
    CProjectAttachResult result;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::AttachProject(m_host, url, wxS("0123abcd"), wxS("")),
                                                    nullptr, &result));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    const auto projects = Projects();
    const auto delta = projects.find(url);
    ASSERT_NE(projects.end(), delta);
    ASSERT_TRUE(delta->second.second.GetProjectName().empty());

    std::vector<CPXCMessage> messages;
    ASSERT_TRUE(Eventually(
        [&]
        {
            messages = Messages();
            for (const CPXCMessage& message : messages)
                if (message.GetProjectName() == url)
                    return true;
            return false;
        }));
    size_t general = 0;
    for (const CPXCMessage& message : messages)
    {
        if (message.GetProjectName().empty())
        {
            ++general;
            EXPECT_EQ(nullptr, message.GetProjectHandle()) << message.GetBody();
        }
        if (message.GetProjectName() == url)
            EXPECT_EQ(delta->second.first, message.GetProjectHandle()) << message.GetBody();
    }
    EXPECT_LT(0u, general);
}
} // namespace
