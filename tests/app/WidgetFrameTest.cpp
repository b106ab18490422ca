/*
 * Exercises CWidgetBase through a counting subclass inside a shown frame. The toggle buttons and
 * the body follow the expanded state. Expanded and collapsed events are counted on the widget as
 * they are sent, while layout-changed events are counted on the frame only after pending events
 * are pumped. TakeLayoutChanges reads that count and resets it, so each check sees only the
 * changes since the one before. A last test measures CWidgetTitle::FitLabel's cut of a long title
 * against text extents taken on the same memory DC.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "tests/app/GuiTestHarness.h"
#include "widgets/WidgetBase.h"
#include "widgets/WidgetTitle.h"

namespace
{
// The tests find the widget's collapse toggle, expand toggle and button bar among its children by
// these ids.
constexpr wxWindowID ID_COLLAPSE = 6303;
constexpr wxWindowID ID_EXPAND = 6304;
constexpr wxWindowID ID_BUTTONBAR = 6306;

// A widget that counts the frame's events it sees.
class CCountingWidget : public CWidgetBase
{
public:
    // The handlers are bound before CreateControls because building an expandable widget already
    // sends an expanded or collapsed event, and the counters must catch it.
    CCountingWidget(wxWindow* parent, bool expandable, bool expanded, bool hasButtonBar)
        : CWidgetBase(parent, wxID_ANY, "Counting")
    {
        Bind(wxEVT_WIDGET_EXPANDED, [this](wxCommandEvent&) { ++Expanded; });
        Bind(wxEVT_WIDGET_COLLAPSED, [this](wxCommandEvent&) { ++Collapsed; });
        CreateControls(expandable, expanded, hasButtonBar);
    }

    bool OnCreateBody(wxWindow* body, CSkinManager*) override
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(body, wxID_ANY, "body"));
        body->SetSizer(sizer);
        return true;
    }

    int Expanded = 0;
    int Collapsed = 0;
};

class WidgetFrameTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        CProgramTest::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "widgets");
        // The layout-changed handler is bound on the frame, not on a widget, so only the events
        // that travel up from the widgets are counted.
        m_frame->Bind(wxEVT_WIDGET_LAYOUTCHANGED, [this](wxCommandEvent&) { ++m_layoutChanges; });
        m_frame->Show();
    }

    // The layout events posted since the last call.
    int TakeLayoutChanges()
    {
        PumpPending();
        const int changes = m_layoutChanges;
        m_layoutChanges = 0;
        return changes;
    }

    // A missing window counts as not shown, so a toggle that was never created also reads false.
    static bool Shown(wxWindow* parent, wxWindowID id)
    {
        wxWindow* window = parent->FindWindow(id);
        return window && window->IsShown();
    }

    wxFrame* m_frame = nullptr;
    int m_layoutChanges = 0;
};

TEST_F(WidgetFrameTest, AFixedWidgetHasNoTogglesNoBodyAndOnlyPostsLayoutChanges)
{
    auto* widget = new CCountingWidget(m_frame, false, true, false);
    EXPECT_EQ(nullptr, widget->FindWindow(ID_COLLAPSE));
    EXPECT_EQ(nullptr, widget->FindWindow(ID_EXPAND));
    EXPECT_EQ(nullptr, widget->FindWindow(ID_BUTTONBAR));
    EXPECT_EQ(nullptr, widget->GetBody());
    EXPECT_EQ(0, TakeLayoutChanges()) << "built without Expand";
    widget->Expand(true);
    EXPECT_EQ(1, TakeLayoutChanges());
    EXPECT_EQ(0, widget->Expanded + widget->Collapsed);
    EXPECT_FALSE(widget->IsExpanded());
}

TEST_F(WidgetFrameTest, TogglesFlipTheBodyAndRaiseEachEventOnce)
{
    auto* widget = new CCountingWidget(m_frame, true, false, true);
    EXPECT_EQ(1, widget->Collapsed) << "the collapsed handler ran inside the constructor";
    EXPECT_EQ(0, widget->Expanded);
    EXPECT_TRUE(Shown(widget, ID_EXPAND));
    EXPECT_FALSE(Shown(widget, ID_COLLAPSE));
    EXPECT_FALSE(widget->GetBody()->IsShown());
    EXPECT_NE(nullptr, widget->FindWindow(ID_BUTTONBAR));
    EXPECT_EQ(1, TakeLayoutChanges());

    // Expanded is read right after the click without pumping, so the expanded event arrives
    // synchronously; only the layout change needs TakeLayoutChanges to pump.
    ClickButton(*widget->FindWindow(ID_EXPAND));
    EXPECT_TRUE(widget->IsExpanded());
    EXPECT_EQ(1, widget->Expanded);
    EXPECT_TRUE(widget->GetBody()->IsShown());
    EXPECT_TRUE(Shown(widget, ID_COLLAPSE));
    EXPECT_FALSE(Shown(widget, ID_EXPAND));
    EXPECT_EQ(1, TakeLayoutChanges());

    ClickButton(*widget->FindWindow(ID_COLLAPSE));
    EXPECT_FALSE(widget->IsExpanded());
    EXPECT_EQ(2, widget->Collapsed);
    EXPECT_EQ(1, TakeLayoutChanges());

    // Trace: Expand(true) raises Expanded to 2. Hiding the widget makes IsExpanded false, so the
    // click on the collapse toggle inverts false and expands again, which gives 3.
    widget->Expand(true);
    widget->Show(false);
    EXPECT_FALSE(widget->IsExpanded()) << "a hidden widget counts as collapsed";
    EXPECT_FALSE(widget->IsShown());
    ClickButton(*widget->FindWindow(ID_COLLAPSE));
    EXPECT_EQ(3, widget->Expanded) << "the toggle inverts IsExpanded, which was false";
}

TEST_F(WidgetFrameTest, ACardsEventsStayWithTheCard)
{
    auto* list = new CCountingWidget(m_frame, true, true, false);
    // The card is a child of the list's body, so any event that propagates from the card passes
    // through the list before it reaches the frame.
    auto* card = new CCountingWidget(list->GetBody(), true, true, false);
    EXPECT_EQ(1, list->Expanded);
    ClickButton(*card->FindWindow(ID_COLLAPSE));
    EXPECT_EQ(1, card->Collapsed);
    EXPECT_EQ(0, list->Collapsed);
    EXPECT_EQ(1, list->Expanded) << "the card's own events do not reach its list";
    EXPECT_EQ(3, TakeLayoutChanges()) << "layout changes travel up: list and card built, card collapsed";
}

TEST(WidgetTitleTest, ALongTitleIsCutToItsLongestPrefixThatFitsWithAnEllipsis)
{
    wxBitmap bitmap(200, 20);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));
    const wxString title = "Active Transfers of a very busy host";
    const int ellipsis = dc.GetTextExtent("...").x;

    // At 60 pixels the title must be cut. The checks below hold for any font metrics and do not
    // fix the exact text that is shown.
    const wxString shown = CWidgetTitle::FitLabel(dc, title, 60);
    ASSERT_TRUE(shown.EndsWith("...")) << shown;
    const wxString prefix = shown.Left(shown.length() - 3);
    EXPECT_TRUE(title.StartsWith(prefix));
    EXPECT_LE(dc.GetTextExtent(prefix).x + ellipsis, 60);
    EXPECT_GT(dc.GetTextExtent(title.Left(prefix.length() + 1)).x + ellipsis, 60) << "the longest such prefix";

    // The edge cases: a width equal to the title's extent keeps the title whole, one pixel less
    // than the ellipsis gives an empty string, and exactly the ellipsis width gives the ellipsis
    // alone.
    EXPECT_EQ(title, CWidgetTitle::FitLabel(dc, title, dc.GetTextExtent(title).x));
    EXPECT_EQ("", CWidgetTitle::FitLabel(dc, title, ellipsis - 1));
    EXPECT_EQ("...", CWidgetTitle::FitLabel(dc, title, ellipsis));
}
} // namespace
