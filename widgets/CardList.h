#pragma once

#include <algorithm>
#include <vector>

#include <wx/sizer.h>
#include <wx/window.h>

#include "library/client/PXCTypes.h"
#include "widgets/BatchedLayout.h"

// The cards of a list widget, one per object of its host, in the ordinal, case-sensitive order of their titles;
// cards of equal titles keep their order of arrival. A card is made as Card(body, host, object), names its
// object through ObjectOf and leaves through Retire(). The changes of one burst cost one layout.
template <class Card, class Handle, Handle (Card::*ObjectOf)() const> class CCardList
{
public:
    CCardList(wxWindow& widget, PXCHOST host) : m_host(host), m_layout(widget) {}
    CCardList(const CCardList&) = delete;
    CCardList& operator=(const CCardList&) = delete;

    // Takes the body the widget's frame made for the cards.
    void CreateBody(wxWindow* body)
    {
        m_body = body;
        m_sizer = new wxFlexGridSizer(0, 1, 0, 0);
        m_sizer->AddGrowableCol(0);
        body->SetSizer(m_sizer);
    }

    // In their order on the page.
    const std::vector<Card*>& GetCards() const { return m_cards; }

    // The objects the host holds when the list starts.
    void Fill(const std::vector<Handle>& objects)
    {
        m_body->Freeze();
        for (Handle object : objects)
            Insert(object);
        m_body->Thaw();
        RequestLayout();
    }

    void Add(Handle object)
    {
        Insert(object);
        RequestLayout();
    }

    void Remove(Handle object)
    {
        const auto retired = std::stable_partition(m_cards.begin(), m_cards.end(),
                                                   [object](Card* card) { return (card->*ObjectOf)() != object; });
        for (auto card = retired; card != m_cards.end(); ++card)
        {
            m_sizer->Detach(*card);
            (*card)->Retire();
        }
        m_cards.erase(retired, m_cards.end());
        RequestLayout();
    }

    // The widget's own and its cards' changes reach the page together, once.
    void RequestLayout() { m_layout.Request(m_body); }

private:
    void Insert(Handle object)
    {
        auto* card = new Card(m_body, m_host, object);
        const auto place =
            std::upper_bound(m_cards.begin(), m_cards.end(), card,
                             [](const Card* a, const Card* b) { return a->GetTitle().compare(b->GetTitle()) < 0; });
        m_sizer->Insert(size_t(place - m_cards.begin()), card, 0, wxEXPAND | wxALL, 1);
        m_cards.insert(place, card);
    }

    const PXCHOST m_host;
    wxWindow* m_body = nullptr;
    wxFlexGridSizer* m_sizer = nullptr;
    std::vector<Card*> m_cards; // children of m_body, in m_sizer's order
    CBatchedLayout m_layout;
};
