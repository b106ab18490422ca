/*
 * Draws one CHistoryChart with a wxGraphicsContext over a double-buffered paint DC. OnPaint lays
 * out the title, legend and plot, then scans every point to fill a CScale with the day range and a
 * rounded value range. It hands that scale to DrawAxes and then to DrawBars or DrawLines, which
 * all map days and values to pixels through it. SetSeries and size changes only store data and ask
 * for a repaint; nothing is kept between paints.
 */
#include "app/HistoryChart.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/settings.h>

namespace
{
constexpr int64_t kSecondsPerDay = 86400;
constexpr double kMargin = 8;
constexpr double kTickLength = 4;
constexpr double kMarkerSize = 7;
// Okabe-Ito, without its yellow, which is too light on white.
const wxColour kPalette[] = {
    wxColour(0x00, 0x72, 0xB2), wxColour(0xD5, 0x5E, 0x00), wxColour(0x00, 0x9E, 0x73), wxColour(0xCC, 0x79, 0xA7),
    wxColour(0x56, 0xB4, 0xE9), wxColour(0xE6, 0x9F, 0x00), wxColour(0x00, 0x00, 0x00),
};
const wxPenStyle kDashes[] = {wxPENSTYLE_SOLID, wxPENSTYLE_LONG_DASH, wxPENSTYLE_SHORT_DASH, wxPENSTYLE_DOT_DASH};
// Must equal the number of shapes DrawMarker switches on. With 7 colours and 4 dashes, colour,
// dash and marker all repeat together only every 28 series.
constexpr size_t kMarkers = 4; // circle, square, triangle, diamond

const wxColour& ColourOf(size_t series)
{
    // Cycles through the palette, so series 7 gets the same colour as series 0.
    return kPalette[series % std::size(kPalette)];
}

wxGraphicsPen SeriesPen(wxGraphicsContext& gc, size_t series)
{
    return gc.CreatePen(wxGraphicsPenInfo(ColourOf(series), 2).Style(kDashes[series % std::size(kDashes)]));
}

void DrawMarker(wxGraphicsContext& gc, size_t series, double x, double y)
{
    const double r = kMarkerSize / 2;
    wxGraphicsPath path = gc.CreatePath();
    switch (series % kMarkers)
    {
    case 0:
        path.AddCircle(x, y, r);
        break;
    case 1:
        path.AddRectangle(x - r, y - r, 2 * r, 2 * r);
        break;
    case 2:
        // The triangle and diamond reach 1 beyond r, past the extent of the circle and the square.
        path.MoveToPoint(x, y - r - 1);
        path.AddLineToPoint(x + r + 1, y + r);
        path.AddLineToPoint(x - r - 1, y + r);
        path.CloseSubpath();
        break;
    default:
        path.MoveToPoint(x, y - r - 1);
        path.AddLineToPoint(x + r + 1, y);
        path.AddLineToPoint(x, y + r + 1);
        path.AddLineToPoint(x - r - 1, y);
        path.CloseSubpath();
        break;
    }
    // A 1-wide outline in the fill colour, so the marker is one solid shape even over the 2-wide
    // dashed series pen.
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(ColourOf(series), 1)));
    gc.SetBrush(gc.CreateBrush(wxBrush(ColourOf(series))));
    gc.DrawPath(path);
}

// 1, 2 or 5 times a power of ten, so that about `ticks` steps cover `range`.
double NiceStep(double range, int ticks)
{
    const double raw = range / ticks;
    // Example: a range of 37 over 5 ticks gives raw 7.4 and power 1; 7.4 exceeds 1, 2 and 5, so
    // the step is 10. The range must be positive, which OnPaint ensures by passing 1 when nothing
    // is above zero.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power)
            return factor * power;
    return 10 * power;
}

wxString FormatValue(double value)
{
    // Values of 10000 and more are scaled: 12000 gives "12k" and 2500000 gives "2.5M", while 9999
    // stays "9999". The sign is kept because value, not magnitude, is printed.
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e9)
        return wxString::Format("%gG", value / 1e9);
    if (magnitude >= 1e6)
        return wxString::Format("%gM", value / 1e6);
    if (magnitude >= 1e4)
        return wxString::Format("%gk", value / 1e3);
    return wxString::Format("%g", value);
}

// Mondays for a weekly step (1970-01-01 was a Thursday), first days of months for monthly ones.
bool IsTickDay(int64_t day, int64_t step)
{
    // For steps under a week, every step-th day counted from day 0 gets a tick, so a step of 2
    // picks the even days.
    if (step < 7)
        return day % step == 0;
    if (step == 7)
        return day % 7 == 4;
    // For monthly steps the UTC date decides. step / 30 gives a month interval (60 gives 2, 360
    // gives 12), so 360 ticks only on each first of January, and 60 on the first of January,
    // March, May and so on.
    const wxDateTime date(static_cast<time_t>(day * kSecondsPerDay));
    const wxDateTime::Tm tm = date.GetTm(wxDateTime::UTC);
    return tm.mday == 1 && int(tm.mon) % (step / 30) == 0;
}

wxString FormatDay(int64_t day, bool withYear)
{
    // Formats in UTC, as IsTickDay does, so the label names the same date the tick was chosen for.
    return wxDateTime(static_cast<time_t>(day * kSecondsPerDay)).Format(withYear ? "%b %Y" : "%d %b", wxDateTime::UTC);
}
} // namespace

// Where values land in the plot area.
struct CHistoryChart::CScale
{
    wxRect2DDouble plot;
    double firstDay = 0, lastDay = 1; // the x range, in days
    double top = 1;                   // the y range is 0..top
    double step = 1;                  // between y ticks

    // Linear in days. firstDay must differ from lastDay, which OnPaint guarantees by widening a
    // range of a single day.
    double X(double day) const { return plot.m_x + (day - firstDay) / (lastDay - firstDay) * plot.m_width; }
    // Flipped because pixel y grows downward. With the plot at y 40, height 200 and top 50, a
    // value of 25 lands at 140 and 0 lands on the bottom edge at 240.
    double Y(double value) const { return plot.m_y + plot.m_height - value / top * plot.m_height; }
};

wxBEGIN_EVENT_TABLE(CHistoryChart, wxPanel)
    EVT_PAINT(CHistoryChart::OnPaint)
    EVT_SIZE(CHistoryChart::OnSize)
wxEND_EVENT_TABLE()

CHistoryChart::CHistoryChart(wxWindow* parent, wxWindowID id, EKind kind, const wxString& title,
                             const wxString& valueLabel, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(400, 260), wxFULL_REPAINT_ON_RESIZE, name), m_kind(kind),
      m_title(title), m_valueLabel(valueLabel)
{
    // The paint handler clears and draws the whole area itself. wxAutoBufferedPaintDC needs this
    // background style so the toolkit does not erase underneath first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void CHistoryChart::SetSeries(std::vector<CSeries> series, const wxString& empty)
{
    m_series = std::move(series);
    m_empty = empty;
    // Only stores the data; the scale and layout are worked out again on the next paint.
    Refresh();
}

void CHistoryChart::OnSize(wxSizeEvent& event)
{
    // The layout depends on the client size, so the whole chart is redrawn. Skip lets the panel's
    // default size handling run as well.
    Refresh();
    event.Skip();
}

void CHistoryChart::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(*wxWHITE));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    // Without a graphics context only the white background is shown.
    if (!gc)
        return;
    const wxSize size = GetClientSize();
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxColour ink(0x20, 0x20, 0x20);

    double width = 0, height = 0;
    gc->SetFont(font.Bold(), ink);
    gc->GetTextExtent(m_title, &width, &height);
    gc->DrawText(m_title, (size.x - width) / 2, kMargin);
    // y is the next free row; the title, legend and plot are stacked downward from it.
    double y = kMargin + height + kMargin;

    bool anyPoint = false;
    for (const CSeries& series : m_series)
        anyPoint = anyPoint || !series.points.empty();
    gc->SetFont(font, ink);
    // With no point at all there is no day range to scale, so only the centred empty message is
    // drawn.
    if (!anyPoint)
    {
        gc->GetTextExtent(m_empty, &width, &height);
        gc->DrawText(m_empty, (size.x - width) / 2, (size.y - height) / 2);
        return;
    }

    // The legend's rows, then the plot below them.
    y += DrawLegend(*gc, wxRect(int(kMargin), int(y), size.x - int(2 * kMargin), 0)) + kMargin;
    // One text line's height, measured on letters with a tall capital and a descender, sizes the
    // rows for axis labels below and beside the plot.
    gc->GetTextExtent("Mg", &width, &height);
    const double lineHeight = height;

    CScale scale;
    scale.firstDay = m_series.front().points.empty() ? 0 : double(m_series.front().points.front().first);
    scale.lastDay = scale.firstDay;
    // maximum starts at 0, so the value axis runs from 0 even when every value is higher.
    double maximum = 0;
    bool first = true;
    for (const CSeries& series : m_series)
        for (const auto& point : series.points)
        {
            // The first point found seeds both ends, so neither end is pulled toward the
            // placeholder day set above.
            if (first)
                scale.firstDay = scale.lastDay = double(point.first);
            first = false;
            scale.firstDay = std::min(scale.firstDay, double(point.first));
            scale.lastDay = std::max(scale.lastDay, double(point.first));
            maximum = std::max(maximum, point.second);
        }
    if (m_kind == EKind::Bars)
    {
        // Half a day on each side, so the first and last bars, which are centred on their days,
        // fit inside the plot.
        scale.firstDay -= 0.5;
        scale.lastDay += 0.5;
    }
    else if (scale.lastDay == scale.firstDay)
    {
        // A lone day would make the x range zero wide, and X would then divide by zero; one day on
        // either side spreads it.
        scale.firstDay -= 1;
        scale.lastDay += 1;
    }
    scale.step = NiceStep(maximum > 0 ? maximum : 1, 5);
    // Example: a maximum of 37 gives step 10 and top 40. When every value is zero, 1 is used,
    // giving step 1 and top 1.
    scale.top = std::ceil((maximum > 0 ? maximum : 1) / scale.step) * scale.step;

    double labelWidth = 0;
    // The step/2 slack lets the last tick, at top, survive rounding in the repeated additions.
    // This loop matches the one in DrawAxes, so the widest label measured is one that gets drawn.
    for (double value = 0; value <= scale.top + scale.step / 2; value += scale.step)
    {
        gc->GetTextExtent(FormatValue(value), &width, &height);
        labelWidth = std::max(labelWidth, width);
    }
    // Left: the rotated value label and the tick labels; below: the tick labels and "Date".
    const double left = kMargin + lineHeight + kMargin + labelWidth + kTickLength + 2;
    const double bottom = kTickLength + 2 + lineHeight + 4 + lineHeight + kMargin;
    // Each side keeps at least 10, so a tiny window still gives a positive plot size for the scale
    // to divide by.
    scale.plot =
        wxRect2DDouble(left, y, std::max(10.0, size.x - left - 2 * kMargin), std::max(10.0, size.y - y - bottom));

    DrawAxes(*gc, scale);
    if (m_kind == EKind::Bars)
        DrawBars(*gc, scale);
    else
        DrawLines(*gc, scale);
}

void CHistoryChart::DrawAxes(wxGraphicsContext& gc, const CScale& scale) const
{
    const wxRect2DDouble& plot = scale.plot;
    double width = 0, height = 0;
    const wxGraphicsPen grid = gc.CreatePen(wxGraphicsPenInfo(wxColour(0xDD, 0xDD, 0xDD), 1));
    const wxGraphicsPen axis = gc.CreatePen(wxGraphicsPenInfo(wxColour(0x40, 0x40, 0x40), 1));

    for (double value = 0; value <= scale.top + scale.step / 2; value += scale.step)
    {
        // Rounding and adding 0.5 puts the 1-wide line on a pixel centre, so it stays sharp
        // instead of blurring over two rows.
        const double y = std::round(scale.Y(value)) + 0.5;
        gc.SetPen(value == 0 ? axis : grid);
        // Each gridline starts kTickLength to the left of the plot, so it also serves as the tick.
        gc.StrokeLine(plot.m_x - kTickLength, y, plot.m_x + plot.m_width, y);
        const wxString label = FormatValue(value);
        gc.GetTextExtent(label, &width, &height);
        gc.DrawText(label, plot.m_x - kTickLength - 2 - width, y - height / 2);
    }
    gc.SetPen(axis);
    gc.StrokeLine(plot.m_x + 0.5, plot.m_y, plot.m_x + 0.5, plot.m_y + plot.m_height);

    // Whole-day ticks, spaced so that their labels do not touch.
    const double span = scale.lastDay - scale.firstDay;
    // For a span over 180 days, labels name the month and year instead of the day and month.
    const bool withYear = span > 180;
    // The label for day 0 stands in for the width of every label in this format.
    gc.GetTextExtent(FormatDay(0, withYear), &width, &height);
    // The number of labels that fit across, each with 24 to spare. Example: a 600-wide plot with
    // 40-wide labels fits 9.4. A 30-day span needs 30 labels at step 1 and 15 at step 2, but 4.3
    // at step 7, so ticks fall weekly. If even 360 is too dense, 360 is kept.
    const double fit = std::max(1.0, plot.m_width / (width + 24));
    int64_t step = 1;
    for (int64_t candidate : {1, 2, 7, 30, 60, 90, 180, 360})
    {
        step = candidate;
        if (span / double(candidate) <= fit)
            break;
    }
    const double baseline = plot.m_y + plot.m_height;
    // Only whole days inside the x range get ticks, so the half-day padding for bars adds none.
    for (auto day = int64_t(std::ceil(scale.firstDay)); day <= int64_t(std::floor(scale.lastDay)); ++day)
    {
        if (!IsTickDay(day, step))
            continue;
        const double x = std::round(scale.X(double(day))) + 0.5;
        gc.StrokeLine(x, baseline, x, baseline + kTickLength);
        const wxString label = FormatDay(day, withYear);
        gc.GetTextExtent(label, &width, &height);
        // Clamped so labels at either edge stay inside the window.
        gc.DrawText(label, std::clamp(x - width / 2, 0.0, GetClientSize().x - width), baseline + kTickLength + 2);
    }

    gc.GetTextExtent(_("Date"), &width, &height);
    gc.DrawText(_("Date"), plot.m_x + (plot.m_width - width) / 2, baseline + kTickLength + 2 + height + 4);
    gc.GetTextExtent(m_valueLabel, &width, &height);
    // Rotated a quarter turn. It starts half its length below the middle of the plot so that, once
    // turned, it is centred along the plot's height.
    gc.DrawText(m_valueLabel, kMargin, plot.m_y + (plot.m_height + width) / 2, M_PI / 2);
}

void CHistoryChart::DrawLines(wxGraphicsContext& gc, const CScale& scale) const
{
    // The clip is widened by one marker size, so markers on the plot's edge are drawn whole.
    gc.Clip(scale.plot.m_x - kMarkerSize, scale.plot.m_y - kMarkerSize, scale.plot.m_width + 2 * kMarkerSize,
            scale.plot.m_height + 2 * kMarkerSize);
    for (size_t i = 0; i < m_series.size(); ++i)
    {
        const auto& points = m_series[i].points;
        if (points.empty())
            continue;
        wxGraphicsPath path = gc.CreatePath();
        path.MoveToPoint(scale.X(double(points.front().first)), scale.Y(points.front().second));
        for (const auto& point : points)
            path.AddLineToPoint(scale.X(double(point.first)), scale.Y(point.second));
        gc.SetPen(SeriesPen(gc, i));
        gc.StrokePath(path);
        // About a dozen markers a line, staggered so that lines on top of each other still show theirs.
        const size_t every = std::max<size_t>(1, points.size() / 12);
        // Each series starts at a different offset within the first interval: with every at 10 and
        // 3 series, series 0, 1 and 2 start at points 0, 3 and 6. A line with fewer than 24 points
        // has every at 1 and a marker on each point.
        for (size_t p = (i * every / std::max<size_t>(1, m_series.size())) % every; p < points.size(); p += every)
            DrawMarker(gc, i, scale.X(double(points[p].first)), scale.Y(points[p].second));
    }
    gc.ResetClip();
}

void CHistoryChart::DrawBars(wxGraphicsContext& gc, const CScale& scale) const
{
    // The width of one day in pixels; the range is never zero wide here because bars are padded by
    // half a day.
    const double dayWidth = scale.plot.m_width / (scale.lastDay - scale.firstDay);
    const double barWidth = std::max(1.0, dayWidth * 0.8 / double(m_series.size()));
    gc.SetPen(*wxTRANSPARENT_PEN);
    for (size_t i = 0; i < m_series.size(); ++i)
    {
        gc.SetBrush(gc.CreateBrush(wxBrush(ColourOf(i))));
        for (const auto& point : m_series[i].points)
        {
            // Each day's group takes 0.8 of the day, starting 0.4 left of its centre, with series
            // i in slot i. Example: a 50-wide day with 2 series gives 20-wide bars starting at
            // centre −20 and at the centre. Each bar is at least 1 wide.
            const double x = scale.X(double(point.first)) - dayWidth * 0.4 + double(i) * barWidth;
            const double y = scale.Y(point.second);
            // Runs from the value down to the zero line at Y(0).
            gc.DrawRectangle(x, y, barWidth, scale.Y(0) - y);
        }
    }
}

double CHistoryChart::DrawLegend(wxGraphicsContext& gc, const wxRect& area) const
{
    double x = area.x, y = area.y;
    double width = 0, height = 0;
    for (size_t i = 0; i < m_series.size(); ++i)
    {
        gc.GetTextExtent(m_series[i].label, &width, &height);
        // 36 for the sample (a 30-long line or a 16-wide swatch) and its gap, then the label, then
        // 16 before the next entry.
        const double entry = 36 + width + 16;
        // Starts a new row when the entry would cross the right edge, except at the start of a
        // row, so an entry wider than the area still gets a row to itself.
        if (x + entry > area.GetRight() && x > area.x)
        {
            x = area.x;
            y += height + 4;
        }
        const double middle = y + height / 2;
        if (m_kind == EKind::Bars)
        {
            gc.SetPen(*wxTRANSPARENT_PEN);
            gc.SetBrush(gc.CreateBrush(wxBrush(ColourOf(i))));
            gc.DrawRectangle(x + 8, middle - 6, 16, 12);
        }
        else
        {
            gc.SetPen(SeriesPen(gc, i));
            gc.StrokeLine(x, middle, x + 30, middle);
            DrawMarker(gc, i, x + 15, middle);
        }
        gc.DrawText(m_series[i].label, x + 36, y);
        x += entry;
    }
    // The rows used times the row height, taking the last label's height for every row. Only the
    // area's width is read, never its height.
    return y + height + 4 - area.y;
}
