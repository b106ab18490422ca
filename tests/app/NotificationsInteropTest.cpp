#include <algorithm>
#include <chrono>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include "app/ClientPage.h"
#include "app/base/DisplayFormat.h"
#include "dialogs/DlgNotifications.h"
#include "dialogs/NotificationsGarbagePanel.h"
#include "dialogs/NotificationsInboxPanel.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/RealClientPageTest.h"
#include "widgets/WidgetNews.h"

namespace
{
using NotificationsInteropTest = CRealClientPageTest;

// The client's notices: at start the one about the task that needs more memory than the computer has, and about
// half a minute later one about Internet access, which it has none of.
TEST_F(NotificationsInteropTest, TheClientsNoticesReachTheNewsCounterAndTheInbox)
{
    CClientState* state = CPXCClient::GetClientState();
    auto notices = [&]
    {
        std::vector<CPXCNotification> records;
        std::vector<PXCNOTIFICATION> handles;
        state->EnumerateNotifications(handles, m_page->GetHost(), 0);
        for (PXCNOTIFICATION handle : handles)
        {
            CPXCNotification record;
            if (state->GetNotification(handle, &record) == PXCERR_SUCCESS)
                records.push_back(record);
        }
        return records;
    };
    auto mentions = [&](const wxString& text)
    {
        for (const CPXCNotification& notice : notices())
        {
            if (notice.GetDescription().Contains(text))
                return true;
        }
        return false;
    };
    CWidgetNews* news = m_page->GetNews();
    // Patience that ends a failing test; the client's own timing decides when the second notice comes.
    ASSERT_TRUE(PumpUntil([&] { return mentions("need more memory"); }, std::chrono::seconds(30)));
    ASSERT_TRUE(PumpUntil([&] { return mentions("Internet"); }, std::chrono::seconds(180)))
        << notices().size() << " notices";
    ASSERT_TRUE(PumpUntil([&] { return news->GetNoticesCount() + news->GetNewsCount() == int(notices().size()); }));

    CDlgNotifications dialog(m_page->GetHost());
    wxListCtrl& inbox = *dialog.GetInbox()->GetList();
    const std::vector<CPXCNotification> records = notices();
    ASSERT_EQ(long(records.size()), inbox.GetItemCount());
    for (const CPXCNotification& notice : records)
    {
        const long row = inbox.FindItem(-1, reinterpret_cast<wxUIntPtr>(notice.GetNotificationHandle()));
        ASSERT_GE(row, 0) << notice.GetTitle();
        EXPECT_EQ(DecodeClientText(notice.GetTitle()), inbox.GetItemText(row, 2));
        EXPECT_EQ(DecodeClientText(notice.GetProjectName()), inbox.GetItemText(row, 1));
        const bool fromClient = notice.GetCategory() == "client" || notice.GetCategory() == "scheduler";
        EXPECT_EQ(fromClient ? *wxRED : *wxBLACK, inbox.GetItemTextColour(row)) << notice.GetTitle();
        EXPECT_EQ(wxFONTWEIGHT_BOLD, inbox.GetItemFont(row).GetWeight());
    }
    // The client's notices have no subject; its column keeps room for its heading.
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    inbox.GetColumn(2, heading);
    EXPECT_GE(inbox.GetColumnWidth(2), inbox.GetTextExtent(heading.GetText()).x);

    // Mark as Read and Delete work on them: the row turns normal, then moves to the deleted items, and the
    // counter follows.
    const auto own = std::find_if(records.begin(), records.end(),
                                  [](const CPXCNotification& notice) { return notice.GetCategory() == "client"; });
    ASSERT_NE(records.end(), own);
    const long row = inbox.FindItem(-1, reinterpret_cast<wxUIntPtr>(own->GetNotificationHandle()));
    const int unread = news->GetNoticesCount();
    inbox.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpPending();
    ClickButton(*dialog.GetInbox()->GetMarkReadButton());
    EXPECT_TRUE(PumpUntil([&] { return inbox.GetItemFont(row).GetWeight() == wxFONTWEIGHT_NORMAL; }));
    EXPECT_TRUE(PumpUntil([&] { return news->GetNoticesCount() == unread - 1; })) << news->GetNoticesCount();
    ClickButton(*dialog.GetInbox()->GetDeleteButton());
    wxListCtrl& deleted = *dialog.GetDeletedItems()->GetList();
    EXPECT_TRUE(
        PumpUntil([&] { return deleted.GetItemCount() == 1 && inbox.GetItemCount() == long(records.size()) - 1; }));
}
} // namespace
