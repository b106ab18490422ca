#include "widgets/BatchedLayout.h"

#include <wx/window.h>

#include "widgets/WidgetBase.h"

void CBatchedLayout::Request(wxWindow* body)
{
    if (m_requested)
        return;
    m_requested = true;
    m_widget.CallAfter(
        [this, body]
        {
            m_requested = false;
            m_place();
            // The page may leave the widget's size as it is: the cards move all the same.
            body->Layout();
            wxCommandEvent changed(wxEVT_WIDGET_LAYOUTCHANGED);
            changed.SetEventObject(&m_widget);
            m_widget.GetParent()->GetEventHandler()->AddPendingEvent(changed);
        });
}
