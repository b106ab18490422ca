/*
 * Drives the active-transfers panel of a host page against a simulated core client and checks that
 * what the panel shows and sends matches the simulated host. SetUp builds on the simulated client
 * page fixture and takes the panel from the page. Each test first expands the panel and waits
 * until there is one card per simulated transfer, in name order. Tests then act through the
 * panel's and the cards' own buttons, count the requests the simulation received, and poll the
 * event loop until the cards catch up. The details-dialog test unfreezes the simulation only while
 * it waits for progress to move, then freezes it again before removing the transfer.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include "app/ClientPage.h"
#include "app/Interface.h"
#include "dialogs/DlgActiveTransfer.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTransfer.h"
#include "library/state/SyncProfile.h"
#include "tests/app/SimulatedClientPageTest.h"
#include "tests/app/TransferPageSupport.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "widgets/WidgetActiveTransfer.h"
#include "widgets/WidgetActiveTransfers.h"
#include "widgets/WidgetBitmapButton.h"

namespace
{
class ActiveTransfersTest : public CSimulatedClientPageTest
{
protected:
    void SetUp() override
    {
        // The base set-up can fail fatally, leaving m_page unusable. The early return plus the
        // ASSERT below stop the test before its body runs with a null panel.
        CSimulatedClientPageTest::SetUp();
        if (HasFatalFailure())
            return;
        m_list = m_page->GetActiveTransfers();
        ASSERT_NE(nullptr, m_list);
    }

    // The simulated host's transfer names, sorted.
    std::vector<wxString> SimulatedTransfers() const
    {
        // Only host index 0 is used by these tests. Names come from the first member of each
        // transfer pair, decoded as UTF-8 and sorted, so the vector compares directly with
        // CardTitles.
        std::vector<wxString> names;
        for (const auto& transfer : m_sim->GetTransfers(0))
            names.push_back(wxString::FromUTF8(transfer.first));
        std::sort(names.begin(), names.end());
        return names;
    }

    // Expanded, and every transfer of the host has its card.
    void ExpandAndWaitForCards()
    {
        // Expanding is what starts the transfer synchronization. The wait compares whole sorted
        // lists, so a missing, extra or misplaced card keeps it polling, and on time-out the
        // message prints the cards actually present.
        m_list->Expand(true);
        ASSERT_TRUE(PumpUntil([&] { return CardTitles(*m_list) == SimulatedTransfers(); }))
            << "cards: " << ::testing::PrintToString(CardTitles(*m_list));
    }

    // Set in SetUp and non-null in the body of every test; the page owns the widget.
    CWidgetActiveTransfers* m_list = nullptr;
};

TEST_F(ActiveTransfersTest, ExpandingSynchronizesTransfersAndShowsACardForEachInNameOrder)
{
    const CHost* host = CClientState::FindHost(m_page->GetHost());
    // Re-reads the host's transfers sync profile on every call, so it sees the interval the panel
    // sets on expand and clears on collapse. A host with no such profile yet counts as 0, the same
    // as stopped.
    auto interval = [host]
    {
        const CSyncProfile* profile = host->FindSyncProfile(PXCSYNC_TRANSFERS);
        return profile ? profile->GetInterval() : 0u;
    };
    EXPECT_EQ(0u, interval()) << "collapsed at first";
    ExpandAndWaitForCards();
    // While expanded the profile polls with interval 1; collapsing sets it back to 0.
    EXPECT_EQ(1u, interval());
    EXPECT_FALSE(SimulatedTransfers().empty());

    // Moving transfers and the one that failed and waits to be retried are shown.
    for (CWidgetActiveTransfer* card : m_list->GetTransferWidgets())
        EXPECT_TRUE(card->IsShown()) << card->GetTitle();

    m_list->Expand(false);
    EXPECT_EQ(0u, interval());
}

TEST_F(ActiveTransfersTest, NetworkButtonsSwitchTheHostAndTheCardsOfStoppedTransfersHide)
{
    ExpandAndWaitForCards();
    EXPECT_TRUE(m_list->GetSuspendButton()->IsShown());
    EXPECT_FALSE(m_list->GetResumeButton()->IsShown());

    // Suspend sends exactly one set_network_mode request. The buttons swap only once the host has
    // answered, so the test polls instead of checking at once.
    ClickButton(*m_list->GetSuspendButton());
    ASSERT_TRUE(PumpUntil([&] { return m_list->GetResumeButton()->IsShown(); }));
    EXPECT_FALSE(m_list->GetSuspendButton()->IsShown());
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "set_network_mode"));
    // Stopped and never failed: out of the way. The one waiting for its retry stays.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            const auto& cards = m_list->GetTransferWidgets();
            // The count must reach exactly 1, not merely drop. A second visible card would mean a
            // stopped transfer with no failure was left shown.
            return std::count_if(cards.begin(), cards.end(), [](auto* card) { return card->IsShown(); }) == 1;
        }));
    for (CWidgetActiveTransfer* card : m_list->GetTransferWidgets())
    {
        if (card->IsShown())
        {
            EXPECT_TRUE(CardStatus(*card).StartsWith("Download: retry in ")) << CardStatus(*card);
        }
    }

    // Resuming reverses both changes: Suspend returns, and every card, including those just
    // hidden, must be shown again.
    ClickButton(*m_list->GetResumeButton());
    ASSERT_TRUE(PumpUntil([&] { return m_list->GetSuspendButton()->IsShown(); }));
    EXPECT_FALSE(m_list->GetResumeButton()->IsShown());
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            const auto& cards = m_list->GetTransferWidgets();
            return std::all_of(cards.begin(), cards.end(), [](auto* card) { return card->IsShown(); });
        }));
}

TEST_F(ActiveTransfersTest, RetryAndAbortReachTheHostAndTheCardFollows)
{
    ExpandAndWaitForCards();
    // The predicate picks the card whose transfer has a retry count above zero. Expanding that
    // card opens its status line and buttons so they can be read and clicked.
    CWidgetActiveTransfer* waiting = FindCard(*m_list, [](const CPXCTransfer& t) { return t.GetRetryCount() > 0; });
    ASSERT_NE(nullptr, waiting);
    waiting->Expand(true);
    EXPECT_TRUE(CardStatus(*waiting).StartsWith("Download: retry in ")) << CardStatus(*waiting);

    ClickButton(*CardButton(*waiting, CardButtonId::Retry));
    // The status changes to "Download: active" only after the host has answered, hence the poll.
    // Exactly one retry_file_transfer request must then have been counted.
    EXPECT_TRUE(PumpUntil([&] { return CardStatus(*waiting) == "Download: active"; })) << CardStatus(*waiting);
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "retry_file_transfer"));

    const wxString name = waiting->GetTitle();
    {
        // The hook answers the confirmation with No. The message must quote the transfer's name,
        // and even after pending events have run, no abort request may have reached the host.
        CModalDialogHook no(wxID_NO);
        ClickButton(*CardButton(*waiting, CardButtonId::Abort));
        EXPECT_EQ(1, no.GetCount());
        EXPECT_TRUE(no.GetLastMessage().StartsWith("Are you sure you wish to abort transfer '" + name + "'?"))
            << no.GetLastMessage();
    }
    PumpPending();
    EXPECT_EQ(0, m_sim->GetRequestCount(0, "abort_file_transfer"));

    {
        // Answering Yes sends one abort. The card leaves once the simulation stops listing the
        // transfer, and the remaining cards must still match the remaining transfers exactly.
        CModalDialogHook yes(wxID_YES);
        ClickButton(*CardButton(*waiting, CardButtonId::Abort));
    }
    ASSERT_TRUE(PumpUntil([&] { return !FindCardByTitle(*m_list, name); }));
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "abort_file_transfer"));
    const auto left = SimulatedTransfers();
    EXPECT_EQ(left.end(), std::find(left.begin(), left.end(), name));
    EXPECT_EQ(left, CardTitles(*m_list));
}

TEST_F(ActiveTransfersTest, TheDetailsDialogFollowsItsTransferAndOutlivesItAndItsCard)
{
    ExpandAndWaitForCards();
    CWidgetActiveTransfer* moving = FindCard(*m_list, [](const CPXCTransfer& t) { return t.IsActive(); });
    ASSERT_NE(nullptr, moving);
    const wxString name = moving->GetTitle();
    CPXCTransfer before;
    // The card's handle must resolve to a transfer the client state knows, or the test stops here.
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetTransfer(moving->GetTransfer(), &before));

    wxString sizeAtOpen, progressAtOpen, progressLater, statusAfterRemoval;
    bool cardGoneMeanwhile = false;
    // The lambda runs while the modal dialog is shown, so every step inside happens with the
    // dialog open. Its findings are copied into locals and checked after the modal loop returns,
    // when the hook has counted exactly one dialog.
    CModalDialogHook hook(CModalDialogHook::ShowAndRun(
        [&](wxDialog& dialog)
        {
            EXPECT_EQ("Paxmere-Kestrin - Active Transfer", dialog.GetTitle());
            sizeAtOpen = DialogValue(dialog, "Size:");
            progressAtOpen = DialogValue(dialog, "Progress:");
            EXPECT_EQ(name, DialogValue(dialog, "Name:"));
            // The simulation moves on: the dialog follows.
            m_sim->SetFrozen(false);
            PumpUntil([&] { return DialogValue(dialog, "Progress:") != progressAtOpen; });
            progressLater = DialogValue(dialog, "Progress:");
            m_sim->SetFrozen(true);
            // Its task goes, and the transfer with it, while the dialog is open.
            for (const auto& transfer : m_sim->GetTransfers(0))
            {
                // transfer.second names the task the transfer belongs to. Matching on the card's
                // title removes only that task.
                if (transfer.first == name.ToStdString())
                    m_sim->RemoveResult(0, transfer.second);
            }
            // The card disappears while the dialog it opened is still open. The dialog must keep
            // running and switch its status to "No longer listed".
            PumpUntil([&] { return !FindCardByTitle(*m_list, name); });
            cardGoneMeanwhile = !FindCardByTitle(*m_list, name);
            statusAfterRemoval = DialogValue(dialog, "Status:");
        }));
    ClickButton(*CardButton(*moving, CardButtonId::ViewDetails));
    EXPECT_EQ(1, hook.GetCount());
    EXPECT_TRUE(sizeAtOpen.Contains("/")) << "the total shows from the first fill: " << sizeAtOpen;
    EXPECT_NE(progressAtOpen, progressLater);
    EXPECT_TRUE(cardGoneMeanwhile);
    EXPECT_TRUE(statusAfterRemoval.StartsWith("No longer listed")) << statusAfterRemoval;
    // The card that opened the dialog goes once its handler has returned.
    PumpPending();
    // After the pending events run, the card list again matches the simulation, so the delayed
    // removal of the opening card has completed.
    EXPECT_EQ(SimulatedTransfers(), CardTitles(*m_list));
}

TEST_F(ActiveTransfersTest, ButtonsOfASilentHostReturnAtOnce)
{
    ExpandAndWaitForCards();
    // Any card serves here, because only whether the click blocks is checked. The expand wait
    // guarantees the list is not empty.
    CWidgetActiveTransfer* card = m_list->GetTransferWidgets().front();
    const CHost* host = CClientState::FindHost(m_page->GetHost());
    // From here host 0 stops answering requests. The connection state read right after each click
    // shows that the click did not wait for a reply.
    m_sim->SetSilent(0, true);

    // A request made on this thread would return only with the receive time-out (10 s), which ends the
    // connection: right after the click the host is still connected, so nothing waited for the answer.
    ClickButton(*m_list->GetSuspendButton());
    EXPECT_EQ(HOST_STATE_CONNECTED, host->GetConnectionState());
    ClickButton(*CardButton(*card, CardButtonId::Retry));
    EXPECT_EQ(HOST_STATE_CONNECTED, host->GetConnectionState());
    // The request still reached the host, from a worker.
    EXPECT_TRUE(PumpUntil([&] { return m_sim->GetRequestCount(0, "set_network_mode") == 1; }));
}
} // namespace
