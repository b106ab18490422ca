#pragma once

#include <utility>
#include <vector>

#include <wx/panel.h>

class wxGraphicsContext;

// One chart of the History view, drawn with the toolkit's graphics context: lines (a value over time) or
// grouped bars (counts per day). The x values are days since 1970-01-01. Series take their colours from
// the Okabe-Ito palette, which colour-blind readers tell apart, and lines also differ in dash and marker.
class CHistoryChart : public wxPanel
{
public:
    enum class EKind
    {
        Lines,
        Bars,
    };

    struct CSeries
    {
        wxString label;
        std::vector<std::pair<int64_t, double>> points; // day, value; days ascending
    };

    CHistoryChart(wxWindow* parent, wxWindowID id, EKind kind, const wxString& title, const wxString& valueLabel,
                  const wxString& name);

    // `empty` is shown in place of the chart when no series has a point.
    void SetSeries(std::vector<CSeries> series, const wxString& empty);
    const std::vector<CSeries>& GetSeries() const { return m_series; }

private:
    struct CScale;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void DrawAxes(wxGraphicsContext& gc, const CScale& scale) const;
    void DrawLines(wxGraphicsContext& gc, const CScale& scale) const;
    void DrawBars(wxGraphicsContext& gc, const CScale& scale) const;
    // Returns the height it took.
    double DrawLegend(wxGraphicsContext& gc, const wxRect& area) const;

    const EKind m_kind;
    const wxString m_title;
    const wxString m_valueLabel;
    std::vector<CSeries> m_series;
    wxString m_empty;

    wxDECLARE_EVENT_TABLE();
};
