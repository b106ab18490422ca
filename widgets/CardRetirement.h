#pragma once

class wxWindow;

// A card leaves its list when its object leaves the host, but a handler of the card may be showing a modal
// question or dialog at that moment: deleted then, the card would be deleted under the running handler. Such a
// card is hidden and destroyed once the last modal it shows has returned.
class CCardRetirement
{
public:
    explicit CCardRetirement(wxWindow& card) : m_card(card) {}
    CCardRetirement(const CCardRetirement&) = delete;
    CCardRetirement& operator=(const CCardRetirement&) = delete;

    // The list no longer holds the card: destroyed now, or hidden until its modals are answered.
    void Retire();
    bool IsRetired() const { return m_retired; }

    // Held by a handler of the card while it shows a modal question or dialog.
    class CModalScope
    {
    public:
        explicit CModalScope(CCardRetirement& retirement) : m_retirement(retirement) { ++m_retirement.m_modalDepth; }
        ~CModalScope();
        CModalScope(const CModalScope&) = delete;
        CModalScope& operator=(const CModalScope&) = delete;

    private:
        CCardRetirement& m_retirement;
    };

private:
    wxWindow& m_card;
    int m_modalDepth = 0;
    bool m_retired = false;
};
