#pragma once

#include <wx/panel.h>

class CSkinManager;
class CWidgetBitmapButton;
class CWidgetTitle;
class wxFlexGridSizer;
class wxPaintEvent;

// Raised by every widget: expanded and collapsed are processed on the widget itself while Expand runs; layout
// changed is posted and travels up to the client page, which lays its widgets out again.
wxDECLARE_EVENT(wxEVT_WIDGET_EXPANDED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_WIDGET_COLLAPSED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_WIDGET_LAYOUTCHANGED, wxCommandEvent);
// A widget's count of what needs the user changed (unread notices); its page marks its tab again.
wxDECLARE_EVENT(wxEVT_WIDGET_ATTENTIONCHANGED, wxCommandEvent);

// The frame of every dashboard panel: a white card with a rounded blue border, a bold title, optional expand and
// collapse buttons, an optional bar of small buttons right of the title, and an optional body that folds away.
// A derived widget sets its members, then calls CreateControls once from its constructor; the two hooks fill the
// button bar and the body.
class CWidgetBase : public wxPanel
{
public:
    CWidgetBase(wxWindow* parent, wxWindowID id, const wxString& title);

    virtual bool Expand(bool expand);
    // A hidden widget counts as collapsed.
    virtual bool IsExpanded() const;
    virtual bool CreateControls(bool expandable, bool expanded, bool hasButtonBar);
    virtual bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin);
    virtual bool OnCreateBody(wxWindow* body, CSkinManager* skin);
    virtual void RefreshButtonBar();

    bool Show(bool show = true) override;
    bool IsShown() const override { return m_shown; }
    // A card of a list asks to be shown or hidden; its list shows it so when it next places its cards.
    void RequestShow(bool show);
    bool IsShowRequested() const { return m_showRequested; }
    // False while a card's frame waits until the card comes into view.
    bool HasControls() const { return m_topSizer != nullptr; }
    // A card whose frame waits builds it when its list sees it come into view.
    virtual void CreateControlsInView() {}

    const wxString& GetTitle() const { return m_title; }
    wxPanel* GetBody() const { return m_body; }

protected:
    // Relabels the title control.
    void SetTitle(const wxString& title);

private:
    void OnToggle(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxString m_title;
    bool m_shown = true;
    bool m_showRequested = true;
    bool m_expandable = false;
    bool m_expanded = false;
    wxFlexGridSizer* m_topSizer = nullptr;
    wxPanel* m_titleBar = nullptr;
    wxFlexGridSizer* m_titleBarSizer = nullptr;
    wxPanel* m_togglePanel = nullptr;
    wxFlexGridSizer* m_toggleSizer = nullptr;
    CWidgetBitmapButton* m_collapseButton = nullptr;
    CWidgetBitmapButton* m_expandButton = nullptr;
    CWidgetTitle* m_titleControl = nullptr;
    wxPanel* m_buttonBar = nullptr;
    wxPanel* m_body = nullptr;

    wxDECLARE_EVENT_TABLE();
};
