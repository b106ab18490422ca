#include "widgets/CardRetirement.h"

#include <wx/window.h>

void CCardRetirement::Retire()
{
    if (m_modalDepth == 0)
    {
        m_card.Destroy();
        return;
    }
    m_retired = true;
    m_card.Hide();
}

CCardRetirement::CModalScope::~CModalScope()
{
    if (--m_retirement.m_modalDepth != 0 || !m_retirement.m_retired)
        return;
    // Once the handler that showed the modal has returned; a card its parent destroys first takes this along.
    wxWindow* card = &m_retirement.m_card;
    card->CallAfter([card] { card->Destroy(); });
}
