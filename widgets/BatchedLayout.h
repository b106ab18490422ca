#pragma once

class wxWindow;

// Many cards of a list arrive, change or go at once: the list's body is laid out and the page told once,
// after the events queued now are handled.
class CBatchedLayout
{
public:
    explicit CBatchedLayout(wxWindow& widget) : m_widget(widget) {}
    CBatchedLayout(const CBatchedLayout&) = delete;
    CBatchedLayout& operator=(const CBatchedLayout&) = delete;

    void Request(wxWindow* body);

private:
    wxWindow& m_widget;
    bool m_requested = false;
};
