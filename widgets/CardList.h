#pragma once

#include <algorithm>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "library/client/PXCTypes.h"
#include "widgets/BatchedLayout.h"
#include "widgets/WidgetBase.h"

// The cards of a list widget, one per object of its host, in the ordinal, case-sensitive order of their titles;
// cards of equal titles keep their order of arrival. A card is made as Card(body, host, object), names its
// object through ObjectOf and leaves through Retire(). The changes of one burst cost one layout.
//
// Until the list is first seen, on the page in front and expanded, it keeps its objects' handles only and makes
// no cards. A card may wait with its frame until it comes into view: until then it is a bare panel as tall as a
// built, folded card, and the list builds it once the page shows it or nearly so.
//
// While the pointer is inside the list, the cards hold their places: new values show in place, but cards that
// arrive, leave, show or hide wait until the pointer leaves the list or rests for a few seconds. A card whose
// object left meanwhile is disabled until then.
template <class Card, class Handle, Handle (Card::*ObjectOf)() const> class CCardList
{
public:
    CCardList(wxWindow& widget, PXCHOST host) : m_widget(widget), m_host(host), m_layout(widget, [this] { Place(); }) {}
    CCardList(const CCardList&) = delete;
    CCardList& operator=(const CCardList&) = delete;

    ~CCardList()
    {
        if (!m_page)
            return;
        for (const wxEventType type : ViewEvents())
            m_page->Unbind(type, &CCardList::OnViewChanged, this);
    }

    // Takes the body the widget's frame made for the cards.
    void CreateBody(wxWindow* body)
    {
        m_body = body;
        m_sizer = new wxFlexGridSizer(0, 1, 0, 0);
        m_sizer->AddGrowableCol(0);
        body->SetSizer(m_sizer);
        m_widget.Bind(wxEVT_ENTER_WINDOW, &CCardList::OnPointerEnter, this);
        m_widget.Bind(wxEVT_LEAVE_WINDOW, &CCardList::OnPointerLeave, this);
        m_widget.Bind(wxEVT_CHILD_FOCUS, &CCardList::OnViewChanged, this);
        m_pointerClock.Bind(wxEVT_TIMER, &CCardList::OnPointerClock, this);
        for (wxWindow* window = m_widget.GetParent(); window && !m_page; window = window->GetParent())
        {
            if (dynamic_cast<wxScrollHelper*>(window))
                m_page = window;
        }
        if (!m_page)
            return;
        for (const wxEventType type : ViewEvents())
            m_page->Bind(type, &CCardList::OnViewChanged, this);
    }

    // In their order on the page.
    const std::vector<Card*>& GetCards() const { return m_cards; }

    // The objects the host holds when the list starts.
    void Fill(const std::vector<Handle>& objects)
    {
        if (!m_seen)
        {
            m_arrived.insert(m_arrived.end(), objects.begin(), objects.end());
            RequestLayout();
            return;
        }
        m_body->Freeze();
        for (Handle object : objects)
            Insert(object);
        m_body->Thaw();
        RequestLayout();
    }

    void Add(Handle object)
    {
        if (IsHolding() || !m_seen)
            m_arrived.push_back(object);
        else
            Insert(object);
        RequestLayout();
    }

    void Remove(Handle object)
    {
        const auto arrived = std::find(m_arrived.begin(), m_arrived.end(), object);
        if (arrived != m_arrived.end())
        {
            m_arrived.erase(arrived);
            return;
        }
        if (!IsHolding())
        {
            Retire(object);
            RequestLayout();
            return;
        }
        for (Card* card : m_cards)
        {
            if ((card->*ObjectOf)() == object)
                card->Disable();
        }
        m_left.push_back(object);
    }

    // The widget's own and its cards' changes reach the page together, once.
    void RequestLayout() { m_layout.Request(m_body); }

    // The widget's walk of idle time: a busy host's list has a thousand cards and thousands of windows in them.
    // No window of a card handles idle or update-UI events, and the bare cards need no idle time at all: the
    // walk ends at each built card.
    bool SendIdleEvents(wxIdleEvent& event)
    {
        bool more = false;
        m_widget.OnInternalIdle();
        if (wxIdleEvent::GetMode() == wxIDLE_PROCESS_ALL || m_widget.HasExtraStyle(wxWS_EX_PROCESS_IDLE))
        {
            event.SetEventObject(&m_widget);
            m_widget.HandleWindowEvent(event);
            more = event.MoreRequested();
        }
        for (wxWindow* child : m_widget.GetChildren())
        {
            if (child != m_body && child->SendIdleEvents(event))
                more = true;
        }
        if (!m_body)
            return more;
        m_body->OnInternalIdle();
        for (Card* card : m_cards)
        {
            if (card->HasControls())
                card->OnInternalIdle();
        }
        return more;
    }

    // Whether cards hold their places for the pointer now.
    bool IsHolding() const { return m_pointerInside && m_stillTicks < STILL_TICKS; }

private:
    // Pointer samples while it is inside; this many without motion and the cards move again.
    static constexpr int POINTER_CLOCK_MS = 1000;
    static constexpr int STILL_TICKS = 5;
    // Before the first card is built, a guess at a folded card's height.
    static constexpr int FIRST_PLACEHOLDER_HEIGHT = 28;

    static std::vector<wxEventType> ViewEvents()
    {
        return {wxEVT_SIZE,
                wxEVT_PAINT,
                wxEVT_WIDGET_LAYOUTCHANGED,
                wxEVT_SCROLLWIN_TOP,
                wxEVT_SCROLLWIN_BOTTOM,
                wxEVT_SCROLLWIN_LINEUP,
                wxEVT_SCROLLWIN_LINEDOWN,
                wxEVT_SCROLLWIN_PAGEUP,
                wxEVT_SCROLLWIN_PAGEDOWN,
                wxEVT_SCROLLWIN_THUMBTRACK,
                wxEVT_SCROLLWIN_THUMBRELEASE};
    }

    void Insert(Handle object)
    {
        auto* card = new Card(m_body, m_host, object);
        if (!card->HasControls())
            card->SetMinSize(wxSize(-1, m_placeholderHeight));
        card->Show(card->IsShowRequested());
        const auto place =
            std::upper_bound(m_cards.begin(), m_cards.end(), card,
                             [](const Card* a, const Card* b) { return a->GetTitle().compare(b->GetTitle()) < 0; });
        m_sizer->Insert(size_t(place - m_cards.begin()), card, 0, wxEXPAND | wxALL, 1);
        m_cards.insert(place, card);
    }

    void Retire(Handle object)
    {
        const auto retired = std::stable_partition(m_cards.begin(), m_cards.end(),
                                                   [object](Card* card) { return (card->*ObjectOf)() != object; });
        for (auto card = retired; card != m_cards.end(); ++card)
        {
            m_sizer->Detach(*card);
            (*card)->Retire();
        }
        m_cards.erase(retired, m_cards.end());
    }

    // Before each layout: the cards take the places their objects ask for, unless they hold them.
    void Place()
    {
        if (IsHolding())
            return;
        for (Handle object : m_left)
            Retire(object);
        m_left.clear();
        if (m_seen)
        {
            for (Handle object : m_arrived)
                Insert(object);
            m_arrived.clear();
        }
        for (Card* card : m_cards)
        {
            if (card->IsShown() != card->IsShowRequested())
                card->Show(card->IsShowRequested());
        }
    }

    void OnViewChanged(wxEvent& event)
    {
        event.Skip();
        if (m_buildRequested)
            return;
        m_buildRequested = true;
        m_widget.CallAfter([this] { BuildInView(); });
    }

    // The page shows the body: it is shown and, inside a book of pages, on the selected page.
    bool IsOnScreen() const
    {
        if (!m_body->IsShownOnScreen())
            return false;
        for (wxWindow* window = m_body; window->GetParent(); window = window->GetParent())
        {
            const auto* book = dynamic_cast<wxBookCtrlBase*>(window->GetParent());
            if (book && book->GetCurrentPage() != window)
                return false;
        }
        return true;
    }

    void BuildInView()
    {
        m_buildRequested = false;
        // A layout to come tells the page, which brings the list back here.
        if (!m_page || m_layout.IsPending() || !IsOnScreen())
            return;
        if (!m_seen)
        {
            m_seen = true;
            RequestLayout();
            return;
        }
        int top = 0;
        for (wxWindow* window = m_body; window && window != m_page; window = window->GetParent())
            top += window->GetPosition().y;
        // A little above and below the page's view as well: the keyboard moves onto built cards, and the page
        // scrolls to the card it moves onto.
        const int view = m_page->GetClientSize().GetHeight();
        const int from = -top - view / 4;
        const int to = -top + view + view / 4;
        bool built = false;
        for (Card* card : m_cards)
        {
            if (!card->IsShown())
                continue;
            const wxRect rect = card->GetRect();
            if (rect.GetTop() > to)
                break;
            if (card->HasControls() || rect.GetBottom() < from)
                continue;
            card->CreateControlsInView();
            card->SetMinSize(wxDefaultSize);
            if (!card->IsExpanded() && !m_placeholderMeasured)
                MeasurePlaceholder(card->GetBestSize().GetHeight());
            built = true;
        }
        if (built)
            RequestLayout();
    }

    void MeasurePlaceholder(int height)
    {
        m_placeholderMeasured = true;
        m_placeholderHeight = height;
        for (Card* card : m_cards)
        {
            if (!card->HasControls())
                card->SetMinSize(wxSize(-1, height));
        }
    }

    void OnPointerEnter(wxMouseEvent& event)
    {
        event.Skip();
        m_pointerInside = true;
        m_stillTicks = 0;
        m_pointer = m_widget.ClientToScreen(event.GetPosition());
        m_pointerClock.Start(POINTER_CLOCK_MS);
    }

    void OnPointerLeave(wxMouseEvent& event)
    {
        event.Skip();
        // Into one of the list's own windows: still inside.
        if (wxRect(m_widget.GetClientSize()).Contains(event.GetPosition()))
            return;
        LetGo();
    }

    // A leave the toolkit did not report, or a pointer at rest: the cards may move again.
    void OnPointerClock(wxTimerEvent&)
    {
        const wxPoint pointer = wxGetMousePosition();
        if (!m_widget.IsShownOnScreen() || !m_widget.GetScreenRect().Contains(pointer))
        {
            LetGo();
            return;
        }
        if (pointer != m_pointer)
        {
            m_pointer = pointer;
            m_stillTicks = 0;
        }
        else if (++m_stillTicks == STILL_TICKS)
            RequestLayout();
    }

    void LetGo()
    {
        m_pointerInside = false;
        m_pointerClock.Stop();
        RequestLayout();
    }

    wxWindow& m_widget;
    const PXCHOST m_host;
    wxWindow* m_body = nullptr;
    wxWindow* m_page = nullptr; // the scrolled page around the list
    wxFlexGridSizer* m_sizer = nullptr;
    std::vector<Card*> m_cards; // children of m_body, in m_sizer's order
    CBatchedLayout m_layout;
    bool m_buildRequested = false;
    bool m_seen = false;
    bool m_placeholderMeasured = false;
    int m_placeholderHeight = FIRST_PLACEHOLDER_HEIGHT;
    // What waits while the cards hold their places or the list was never seen.
    std::vector<Handle> m_arrived;
    std::vector<Handle> m_left;
    bool m_pointerInside = false;
    int m_stillTicks = 0;
    wxPoint m_pointer; // on the screen, at the last sample
    wxTimer m_pointerClock;
};
