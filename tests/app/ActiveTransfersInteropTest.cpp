/*
 * Checks the transfers list of a client page connected to a real core client whose one download
 * and one upload wait on a refusing port. The fixture expands the list and waits until the card
 * titles are exactly those two files, in that order. One test checks each card's status, that
 * Retry raises the record's retry count, and that the network suspend and resume buttons set and
 * clear the host's network suspend reason; the other aborts both transfers through the
 * confirmation and expects the list to empty. Retries and NetworkSuspendReason re-read the shared
 * client state on each call, so polled predicates see fresh values.
 */
#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/ClientPage.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCTransfer.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/RealClientPageTest.h"
#include "tests/app/TransferPageSupport.h"
#include "tests/support/CoreClientLayout.h"
#include "tests/support/RealCoreClient.h"
#include "widgets/WidgetActiveTransfer.h"
#include "widgets/WidgetActiveTransfers.h"
#include "widgets/WidgetBitmapButton.h"

namespace
{
using Layout = CCoreClientLayout;
constexpr std::chrono::seconds kPatience(30); // ends a failing test; nothing depends on the client's speed

// The program connected at start-up to the real core client with its populated, offline state, the transfers
// list expanded: its download and upload wait on a refusing port.
class ActiveTransfersInteropTest : public CRealClientPageTest
{
protected:
    void SetUp() override
    {
        CRealClientPageTest::SetUp();
        if (HasFatalFailure())
            return;
        m_list = m_page->GetActiveTransfers();
        m_list->Expand(true);
        const std::vector<wxString> expected = {Layout::kDownloadFile, Layout::kUploadFile};
        // The vector comparison requires both titles in this order and nothing else; the message
        // prints what the list held.
        ASSERT_TRUE(PumpUntil([&] { return CardTitles(*m_list) == expected; }, kPatience))
            << ::testing::PrintToString(CardTitles(*m_list));
    }

    static uint32_t Retries(const CWidgetActiveTransfer& card)
    {
        CPXCTransfer record;
        // The lookup's result is not checked; the card's transfer is taken to be present.
        CPXCClient::GetClientState()->GetTransfer(card.GetTransfer(), &record);
        return record.GetRetryCount();
    }

    int32_t NetworkSuspendReason() const
    {
        CPXCHostStatus status;
        CPXCClient::GetClientState()->GetHostStatus(m_page->GetHost(), &status);
        return status.GetNetworkSuspendReason();
    }

    CWidgetActiveTransfers* m_list = nullptr;
};

TEST_F(ActiveTransfersInteropTest, PendingTransfersShowAndRetryAndTheNetworkButtonsWork)
{
    const struct
    {
        const char* name;
        const char* direction;
    } cases[] = {{Layout::kDownloadFile, "Download: "}, {Layout::kUploadFile, "Upload: "}};
    for (const auto& c : cases)
    {
        CWidgetActiveTransfer* card = FindCardByTitle(*m_list, c.name);
        ASSERT_NE(nullptr, card) << c.name;
        EXPECT_TRUE(card->IsShown()) << c.name << ": failed and waiting, so the user can retry it";
        card->Expand(true);
        // The status starts with the transfer's direction and must not end in "active", since the
        // port refuses.
        EXPECT_TRUE(CardStatus(*card).StartsWith(c.direction)) << CardStatus(*card);
        EXPECT_FALSE(CardStatus(*card).EndsWith("active")) << CardStatus(*card);

        // The count is read before the click so that any later rise counts as the retry's.
        const uint32_t retries = Retries(*card);
        ClickButton(*CardButton(*card, CardButtonId::Retry));
        // It fails again at once on the refusing port: one retry more.
        EXPECT_TRUE(PumpUntil([&] { return Retries(*card) > retries; }, kPatience)) << c.name;
    }

    ASSERT_TRUE(m_list->GetSuspendButton()->IsShown());
    ClickButton(*m_list->GetSuspendButton());
    EXPECT_TRUE(PumpUntil([&] { return m_list->GetResumeButton()->IsShown(); }, kPatience));
    EXPECT_FALSE(m_list->GetSuspendButton()->IsShown());
    // Suspending must leave reason 4, resuming reason 0.
    EXPECT_EQ(4, NetworkSuspendReason()) << "user request";

    ClickButton(*m_list->GetResumeButton());
    EXPECT_TRUE(PumpUntil([&] { return m_list->GetSuspendButton()->IsShown(); }, kPatience));
    EXPECT_FALSE(m_list->GetResumeButton()->IsShown());
    EXPECT_EQ(0, NetworkSuspendReason());
}

TEST_F(ActiveTransfersInteropTest, AbortedTransfersLeaveTheList)
{
    // The hook answers Yes to every confirmation while in scope, so the two aborts give a count of
    // two.
    CModalDialogHook yes(wxID_YES);
    for (const char* name : {Layout::kDownloadFile, Layout::kUploadFile})
    {
        CWidgetActiveTransfer* card = FindCardByTitle(*m_list, name);
        ASSERT_NE(nullptr, card) << name;
        ClickButton(*CardButton(*card, CardButtonId::Abort));
        EXPECT_TRUE(PumpUntil([&] { return !FindCardByTitle(*m_list, name); }, kPatience)) << name;
    }
    EXPECT_EQ(2, yes.GetCount());
    // Both cards gone leaves no transfer widgets at all.
    EXPECT_TRUE(m_list->GetTransferWidgets().empty());
}
} // namespace
