/*
 * Provides the frame shared by the dashboard widgets: a panel that paints a white rounded card,
 * with a title bar of toggle buttons, title and optional button bar above an optional body. A
 * derived widget calls CreateControls once, and that call runs the OnCreateButtonBar and
 * OnCreateBody hooks before the first Expand. Expand shows or hides the body and swaps the toggle
 * buttons. It processes the expanded or collapsed event on the widget at once, then posts a
 * layout-changed event for the page. Show and RequestShow keep their own flags, which IsShown,
 * IsExpanded and the card lists read instead of the toolkit's state.
 */
#include "widgets/WidgetBase.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include "app/base/GuiServices.h"
#include "app/base/SkinManager.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetTitle.h"

wxDEFINE_EVENT(wxEVT_WIDGET_EXPANDED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_WIDGET_COLLAPSED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_WIDGET_LAYOUTCHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_WIDGET_ATTENTIONCHANGED, wxCommandEvent);

namespace
{
constexpr wxWindowID ID_TITLEBAR = 6301;
constexpr wxWindowID ID_TOGGLEPANEL = 6302;
// The event table routes both the collapse and the expand button to OnToggle, which flips the
// state from IsExpanded.
constexpr wxWindowID ID_COLLAPSE = 6303;
constexpr wxWindowID ID_EXPAND = 6304;
constexpr wxWindowID ID_BUTTONBAR = 6306;
constexpr wxWindowID ID_BODY = 6307;
// wxCLIP_CHILDREN keeps the card's own painting out of the areas covered by its child panels.
constexpr long PANEL_STYLE = wxTAB_TRAVERSAL | wxTRANSPARENT_WINDOW | wxCLIP_CHILDREN;

// The inner panels are white so that they blend into the white fill that OnPaint draws inside the
// border.
wxPanel* CreateWhitePanel(wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize)
{
    auto* panel = new wxPanel(parent, id, wxDefaultPosition, size, PANEL_STYLE, "panel");
    panel->SetBackgroundStyle(wxBG_STYLE_COLOUR);
    panel->SetBackgroundColour(*wxWHITE);
    return panel;
}
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetBase, wxPanel)
    EVT_BUTTON(ID_COLLAPSE, CWidgetBase::OnToggle)
    EVT_BUTTON(ID_EXPAND, CWidgetBase::OnToggle)
    EVT_PAINT(CWidgetBase::OnPaint)
wxEND_EVENT_TABLE()

CWidgetBase::CWidgetBase(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, PANEL_STYLE, "panel"), m_title(title)
{
    // OnPaint fills every pixel itself with a buffered DC, so the toolkit is told not to erase
    // first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // OnPaint paints the four corners outside the rounded border in this colour, so they match the
    // page.
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
}

bool CWidgetBase::Expand(bool expand)
{
    // A card expanded before it came into view.
    if (!HasControls())
    {
        // Clears any minimum size the empty panel held, so the sizers built next decide the card's
        // size.
        SetMinSize(wxDefaultSize);
        CreateControlsInView();
    }
    // A widget that is not expandable skips the toggle, but it still posts a layout change below.
    if (m_expandable)
    {
        m_expanded = expand;
        m_body->Show(expand);
        m_collapseButton->Show(expand);
        m_expandButton->Show(!expand);
        // The new state is stored before this event is processed, so a handler such as a derived
        // OnExpanded already sees IsExpanded true.
        wxCommandEvent event(expand ? wxEVT_WIDGET_EXPANDED : wxEVT_WIDGET_COLLAPSED);
        event.SetEventObject(this);
        // For this widget only: a card inside a list widget must not toggle its list's synchronization.
        event.StopPropagation();
        ProcessEvent(event);
        // The collapse and expand buttons share the toggle panel, so it needs a new layout after
        // one is swapped for the other.
        m_togglePanel->Layout();
    }
    wxCommandEvent changed(wxEVT_WIDGET_LAYOUTCHANGED);
    changed.SetEventObject(this);
    // The event is posted, not processed, so the page lays out after this call returns; each
    // Expand posts one, even if the state is unchanged.
    AddPendingEvent(changed);
    return true;
}

bool CWidgetBase::IsExpanded() const
{
    return m_shown && m_expanded;
}

bool CWidgetBase::CreateControls(bool expandable, bool expanded, bool hasButtonBar)
{
    CSkinManager* skin = CGuiServices::Get().GetSkinManager();

    // One column, whose rows are the title bar and then, for expandable widgets, the body.
    m_topSizer = new wxFlexGridSizer(0, 1, 0, 0);
    m_topSizer->AddGrowableCol(0);
    SetSizer(m_topSizer);

    m_titleBar = CreateWhitePanel(this, ID_TITLEBAR);
    m_topSizer->Add(m_titleBar, 0, wxEXPAND | wxALL, 5);
    // Three cells: the toggle buttons, the title (the only growable column) and the button bar.
    m_titleBarSizer = new wxFlexGridSizer(0, 3, 0, 0);
    m_titleBarSizer->AddGrowableCol(1);
    m_titleBar->SetSizer(m_titleBarSizer);

    m_togglePanel = CreateWhitePanel(m_titleBar, ID_TOGGLEPANEL);
    m_titleBarSizer->Add(m_togglePanel, 0, 0, 0);
    m_toggleSizer = new wxFlexGridSizer(1, 0, 0, 0);
    m_togglePanel->SetSizer(m_toggleSizer);
    if (expandable)
    {
        m_expandable = true;
        m_collapseButton = new CWidgetBitmapButton(m_togglePanel, ID_COLLAPSE, wxBitmap(skin->WidgetCollapse),
                                                   wxSize(16, 16), "button");
        m_expandButton =
            new CWidgetBitmapButton(m_togglePanel, ID_EXPAND, wxBitmap(skin->WidgetExpand), wxSize(16, 16), "button");
        m_toggleSizer->Add(m_collapseButton, 0, 0, 0);
        m_toggleSizer->Add(m_expandButton, 0, 0, 0);
    }
    else
    {
        // A 16 x 16 spacer takes the place of a button, so the titles of widgets that cannot
        // expand line up with the others.
        m_toggleSizer->Add(16, 16);
        m_toggleSizer->Add(0, 0);
    }

    m_titleControl = new CWidgetTitle(m_titleBar, m_title, wxSize(-1, 16), "staticText");
    m_titleBarSizer->Add(m_titleControl, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    if (hasButtonBar)
    {
        m_buttonBar = CreateWhitePanel(m_titleBar, ID_BUTTONBAR, wxSize(-1, 16));
        m_titleBarSizer->Add(m_buttonBar, 0, wxRIGHT, 3);
        OnCreateButtonBar(m_buttonBar, skin);
        m_buttonBar->Show();
    }
    else
        m_titleBarSizer->Add(0, 0);

    if (expandable)
    {
        m_body = CreateWhitePanel(this, ID_BODY);
        m_topSizer->Add(m_body, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
        OnCreateBody(m_body, skin);
        // m_topSizer is already set, so this Expand does not call CreateControlsInView; it still
        // processes the expanded or collapsed event during construction.
        Expand(expanded);
    }
    return true;
}

// The default hooks add nothing; CreateControls ignores their result.
bool CWidgetBase::OnCreateButtonBar(wxWindow*, CSkinManager*)
{
    return false;
}

bool CWidgetBase::OnCreateBody(wxWindow*, CSkinManager*)
{
    return false;
}

void CWidgetBase::RefreshButtonBar()
{
    m_titleBar->Layout();
    m_titleBar->Refresh(true);
}

bool CWidgetBase::Show(bool show)
{
    // The flag is stored first; IsShown and IsExpanded read it rather than the window's toolkit
    // state.
    m_shown = show;
    return wxPanel::Show(show);
}

void CWidgetBase::RequestShow(bool show)
{
    // Repeating the current request posts nothing, so it causes no extra layout pass.
    if (show == m_showRequested)
        return;
    m_showRequested = show;
    wxCommandEvent changed(wxEVT_WIDGET_LAYOUTCHANGED);
    changed.SetEventObject(this);
    AddPendingEvent(changed);
}

void CWidgetBase::SetTitle(const wxString& title)
{
    m_title = title;
    // Needs CreateControls to have run already, because the title control is created there.
    m_titleControl->SetLabel(title);
}

void CWidgetBase::OnToggle(wxCommandEvent&)
{
    // A hidden widget reads as collapsed, so toggling it expands it.
    Expand(!IsExpanded());
}

void CWidgetBase::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // The corners outside the card show the page behind it.
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(wxPen(GetBackgroundColour(), 1));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(wxPen(wxColour(0, 0, 255), 1));
    // The 7-pixel corner radius leaves the corners in the background colour from the rectangle
    // drawn before.
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 7);
}
