/*
 * Tests CCardList, which turns a set of int keys into card widgets inside a collapsible widget.
 * CNumberCard and CNumberList are minimal widgets that plug into it, and the fixture places the
 * list on a scrolled page in its own frame. Changes made while the pointer is inside the list are
 * held back until it leaves. No cards are created while the list is folded. Controls are built
 * only for cards near the visible part of the page. Work happens on idle events, so the tests pump
 * events before checking.
 */
#include "widgets/CardList.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>

#include "tests/app/GuiTestHarness.h"
#include "widgets/WidgetBase.h"

namespace
{
// A card that names a number and builds a bare frame when its list sees it.
class CNumberCard : public CWidgetBase
{
public:
    // The host argument is ignored. The name zero-pads the number to three digits, for example 7
    // becomes "card 007".
    CNumberCard(wxWindow* parent, PXCHOST, int number)
        : CWidgetBase(parent, wxID_ANY, wxString::Format("card %03d", number)), m_number(number)
    {
    }

    int GetNumber() const { return m_number; }
    void Retire() { Destroy(); }
    // Runs when the card comes into view; HasControls, checked by the tests, tells which cards got
    // this far.
    void CreateControlsInView() override { CreateControls(true, false, false); }

private:
    const int m_number;
};

class CNumberList : public CWidgetBase
{
public:
    // The binding asks the card list for a new layout whenever a layout-changed command event
    // reaches the list, including one that rises from a card.
    explicit CNumberList(wxWindow* parent) : CWidgetBase(parent, wxID_ANY, "Numbers"), Cards(*this, nullptr)
    {
        CreateControls(true, true, false);
        Bind(wxEVT_WIDGET_LAYOUTCHANGED, [this](wxCommandEvent&) { Cards.RequestLayout(); });
    }

    // The card list places its cards inside the body window that CreateControls makes.
    bool OnCreateBody(wxWindow* body, CSkinManager*) override
    {
        Cards.CreateBody(body);
        return true;
    }
    // Forwarding idle events lets the card list do its deferred work: creating, removing and
    // building cards between events.
    bool SendIdleEvents(wxIdleEvent& event) override { return Cards.SendIdleEvents(event); }

    // Cards are keyed by the int that CNumberCard::GetNumber returns.
    CCardList<CNumberCard, int, &CNumberCard::GetNumber> Cards;
};

// To the screen's corner: a list shown under the pointer holds its cards.
void MovePointerAway()
{
    // Uses the bottom-right pixel of the display, which lies outside the 400 by 300 frame at the
    // origin.
    const wxSize display = wxGetDisplaySize();
    wxUIActionSimulator().MouseMove(display.x - 1, display.y - 1);
}

// A list on a scrolled page in a frame of its own.
class CardListTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        CProgramTest::SetUp();
        // The real pointer is moved away before the frame exists, so the list does not start out
        // holding its cards.
        MovePointerAway();
        m_frame = new wxFrame(nullptr, wxID_ANY, "cards", wxPoint(0, 0), wxSize(400, 300));
        m_page = new wxScrolledWindow(m_frame);
        // Vertical scrolling only, at 10 pixels per unit; the scrolling test divides pixel heights
        // by 10 for this reason.
        m_page->SetScrollRate(0, 10);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_page->SetSizer(sizer);
        m_list = new CNumberList(m_page);
        sizer->Add(m_list, 0, wxEXPAND);
        // Skip lets the event go on to other handlers. FitInside recomputes the page's virtual
        // size from the list's new height, so the scroll range follows the cards.
        m_page->Bind(wxEVT_WIDGET_LAYOUTCHANGED,
                     [this](wxCommandEvent& event)
                     {
                         event.Skip();
                         m_page->FitInside();
                         m_page->Layout();
                     });
        m_frame->Show();
    }

    void TearDown() override
    {
        MovePointerAway();
        // Destroys the frame and pumps events so its deletion is done before the fixture stops the
        // program.
        m_frame->Destroy();
        PumpPending();
        CProgramTest::TearDown();
    }

    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const CNumberCard* card : m_list->Cards.GetCards())
            numbers.push_back(card->GetNumber());
        return numbers;
    }

    CNumberCard* Card(int number) const
    {
        for (CNumberCard* card : m_list->Cards.GetCards())
        {
            if (card->GetNumber() == number)
                return card;
        }
        return nullptr;
    }

    // Sends a mouse event straight to the list's handler at a position relative to the list,
    // without going through the system.
    void SendPointer(wxEventType type, const wxPoint& position)
    {
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.SetEventObject(m_list);
        m_list->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
    wxScrolledWindow* m_page = nullptr;
    CNumberList* m_list = nullptr;
};

TEST_F(CardListTest, CardsHoldTheirPlacesWhileThePointerIsInsideTheList)
{
    m_list->Cards.Fill({1, 3, 5});
    PumpPending();
    const wxPoint fifth = Card(5)->GetPosition();
    // The pointer rests inside the list, as it does when the user aims at a card's button.
    wxUIActionSimulator().MouseMove(m_list->GetScreenPosition() + wxPoint(10, 10));
    SendPointer(wxEVT_ENTER_WINDOW, wxPoint(10, 10));
    ASSERT_TRUE(m_list->Cards.IsHolding());

    m_list->Cards.Add(2);
    m_list->Cards.Add(4);
    // 4 is both added and removed while the list is held, so it never becomes a card.
    m_list->Cards.Remove(4); // arrived and left while held: never shown
    m_list->Cards.Remove(1);
    Card(3)->RequestShow(false);
    // Into one of the list's own windows: the pointer is still inside.
    SendPointer(wxEVT_LEAVE_WINDOW, wxPoint(20, 20));
    PumpPending();
    // While held, 1 stays in its place though removed, 2 waits unseen, and card 5 has not moved.
    EXPECT_EQ((std::vector<int>{1, 3, 5}), Numbers());
    EXPECT_FALSE(Card(1)->IsEnabled()) << "a card whose object left cannot be used while it waits";
    EXPECT_TRUE(Card(3)->IsShown());
    EXPECT_EQ(fifth, Card(5)->GetPosition());

    // (-5, -5) is outside the list, so the held changes now apply.
    SendPointer(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    PumpPending();
    EXPECT_FALSE(m_list->Cards.IsHolding());
    // Result of the held changes: 1 is gone and 2 takes its sorted place, giving 2, 3, 5, and the
    // hide request for 3 takes effect.
    EXPECT_EQ((std::vector<int>{2, 3, 5}), Numbers());
    EXPECT_FALSE(Card(3)->IsShown());

    // Outside, changes take their places at once.
    m_list->Cards.Add(1);
    Card(3)->RequestShow(true);
    PumpPending();
    // Cards stay in number order, so the added 1 goes first.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 5}), Numbers());
    EXPECT_TRUE(Card(3)->IsShown());
}

TEST_F(CardListTest, CardsComeWhenTheListIsSeenAndGetTheirFrameWhenInView)
{
    // Folded, nobody sees the cards: the list keeps its objects.
    m_list->Expand(false);
    // The keys are kept while the list is folded and no card exists.
    m_list->Cards.Fill({0, 1});
    PumpPending();
    EXPECT_TRUE(m_list->Cards.GetCards().empty());
    // A removal while folded changes only the kept keys, so expanding shows just 0.
    m_list->Cards.Remove(1);
    m_list->Expand(true);
    ASSERT_TRUE(PumpUntil([this] { return !m_list->Cards.GetCards().empty(); }));
    EXPECT_EQ(std::vector<int>{0}, Numbers());
    m_list->Cards.Remove(0);

    // Three hundred cards stand far taller than the 300-pixel page.
    std::vector<int> numbers(300);
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = int(i);
    m_list->Cards.Fill(numbers);
    ASSERT_TRUE(PumpUntil([this] { return Card(0) && Card(0)->HasControls(); }));
    const auto built = [this]
    {
        const auto& cards = m_list->Cards.GetCards();
        return std::count_if(cards.begin(), cards.end(), [](const CNumberCard* card) { return card->HasControls(); });
    };
    // Only cards on or near the visible part of the page get their controls.
    EXPECT_LT(built(), 50) << "only the cards on the page or nearly";
    const int height = Card(0)->GetSize().GetHeight();
    // Bare and built cards must be equally tall, or building cards while scrolling would shift the
    // cards below them.
    EXPECT_EQ(height, Card(299)->GetSize().GetHeight()) << "a bare card is as tall as a built one";

    // The user drags the scroll bar to the end.
    int range = 0;
    // range is the virtual height in pixels. At 10 pixels per unit, range / 10 is the last scroll
    // position, for example 6000 pixels gives 600.
    m_page->GetVirtualSize(nullptr, &range);
    m_page->Scroll(0, range / 10);
    // Scroll moves the view without raising a scroll event, so the thumb release that ends a
    // user's drag is sent by hand.
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBRELEASE, range / 10, wxVERTICAL);
    drag.SetEventObject(m_page);
    m_page->GetEventHandler()->ProcessEvent(drag);
    EXPECT_TRUE(PumpUntil([this] { return Card(299)->HasControls(); }));
    // The middle card was never in view, so it stays bare.
    EXPECT_FALSE(Card(150)->HasControls());
}
} // namespace
