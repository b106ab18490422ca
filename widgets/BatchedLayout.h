#pragma once

#include <functional>

class wxWindow;

// Many cards of a list arrive, change or go at once: the list places its cards, then its body is laid out and
// the page told once, after the events queued now are handled.
class CBatchedLayout
{
public:
    CBatchedLayout(wxWindow& widget, std::function<void()> place) : m_widget(widget), m_place(std::move(place)) {}
    CBatchedLayout(const CBatchedLayout&) = delete;
    CBatchedLayout& operator=(const CBatchedLayout&) = delete;

    void Request(wxWindow* body);
    // Until then the body's cards may stand where they were made, not where they go.
    bool IsPending() const { return m_requested; }

private:
    wxWindow& m_widget;
    const std::function<void()> m_place;
    bool m_requested = false;
};
