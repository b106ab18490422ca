/*
 * The History window: a filter bar, a paged task list, a charts page and an export button, all
 * over one history file. Every read is a closure passed to m_reader->Post, which receives the
 * store and any problem opening it; results come back through CallAfter, which runs them later on
 * the frame's event loop. Requery reads the filter, bumps m_generation and fetches the count and
 * first page again. Page, chart and list replies carry the generation they were asked under and
 * drop themselves if it has moved on. Charts are built only while the Charts page is shown or when
 * it is next opened, and export pages through the same query in blocks.
 */
#include "app/HistoryFrame.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include "app/base/DisplayFormat.h"
#include "app/HistoryChart.h"
#include "app/HistoryList.h"
#include "app/history/HistoryCsv.h"
#include "app/history/HistoryReader.h"
#include "app/history/HistoryStore.h"

namespace
{
enum
{
    // The controls' ids run on consecutively from here; the event table ties each one to its
    // handler.
    ID_SEARCH = 6100,
    ID_HOST,
    ID_PROJECT,
    ID_OUTCOME,
    ID_FROM,
    ID_TO,
    ID_REFRESH,
    ID_EXPORT,
    ID_PAGES,
    ID_LIST,
};

constexpr int64_t kSecondsPerDay = 86400;
// A chart shows this many lines; the rest are summed into one.
constexpr size_t kMostLines = 6;
// Rows fetched per query while exporting; a page shorter than this ends the export.
constexpr int64_t kExportRows = 5000;

// The outcome choice's entries: their labels and the outcomes each shows.
struct COutcomeChoice
{
    const char* label;
    // A bit set built with Bit; ~0u sets every bit, for "All outcomes".
    uint32_t outcomes;
};
constexpr uint32_t Bit(EHistoryOutcome outcome)
{
    // Each outcome's enum value is its bit position, so those values must stay below 32.
    return 1u << static_cast<int>(outcome);
}
// The order matters: CreateControls appends these in this order, and ReadFilter indexes this array
// by the choice's selection.
const COutcomeChoice kOutcomeChoices[] = {
    {wxTRANSLATE("All outcomes"), ~0u},
    {wxTRANSLATE("Succeeded"), Bit(EHistoryOutcome::ReadyToReport) | Bit(EHistoryOutcome::Reported)},
    {wxTRANSLATE("Failed or aborted"), Bit(EHistoryOutcome::Failed) | Bit(EHistoryOutcome::Aborted)},
    {wxTRANSLATE("Failed"), Bit(EHistoryOutcome::Failed)},
    {wxTRANSLATE("Aborted"), Bit(EHistoryOutcome::Aborted)},
    {wxTRANSLATE("Ready to report"), Bit(EHistoryOutcome::ReadyToReport)},
    {wxTRANSLATE("Reported"), Bit(EHistoryOutcome::Reported)},
};

using CPoints = std::vector<std::pair<int64_t, double>>;

// Adds up totals that hold from one sample to the next: on every day that any of them has a sample, the
// sum of each one's latest value.
CPoints SumSteps(const std::vector<const CPoints*>& parts)
{
    // Every day on which any part has a sample, in ascending order.
    std::set<int64_t> days;
    for (const CPoints* part : parts)
        for (const auto& point : *part)
            days.insert(point.first);
    // next[i] is the first sample of part i not yet taken in, and last[i] is its latest value so
    // far, 0 before its first sample.
    std::vector<size_t> next(parts.size(), 0);
    std::vector<double> last(parts.size(), 0);
    CPoints sum;
    for (int64_t day : days)
    {
        double total = 0;
        for (size_t i = 0; i < parts.size(); ++i)
        {
            // Parts must be in ascending day order. Example: A with (1,10),(3,20) and B with (2,5)
            // give (1,10), (2,15), (3,25). When a part has several samples on one day, the last
            // one counts.
            while (next[i] < parts[i]->size() && (*parts[i])[next[i]].first <= day)
                last[i] = (*parts[i])[next[i]++].second;
            total += last[i];
        }
        sum.emplace_back(day, total);
    }
    return sum;
}

// One line per key, the largest last; beyond kMostLines the smallest are summed into "Other".
std::vector<CHistoryChart::CSeries> Lines(const std::map<wxString, std::vector<const CPoints*>>& groups)
{
    std::vector<CHistoryChart::CSeries> lines;
    for (const auto& [label, parts] : groups)
        lines.push_back({label, SumSteps(parts)});
    // Ordered by each line's last value, highest first. points is never empty here, since each
    // group holds at least one part with a sample.
    std::sort(lines.begin(), lines.end(),
              [](const auto& a, const auto& b) { return a.points.back().second > b.points.back().second; });
    // Example: 9 lines keep the 5 highest and sum the other 4 into "4 others", 6 lines in all. The
    // summed lines are themselves step totals, so SumSteps adds them the same way.
    if (lines.size() > kMostLines)
    {
        std::vector<const CPoints*> rest;
        for (size_t i = kMostLines - 1; i < lines.size(); ++i)
            rest.push_back(&lines[i].points);
        CHistoryChart::CSeries other{wxString::Format(_("%zu others"), rest.size()), SumSteps(rest)};
        lines.resize(kMostLines - 1);
        lines.push_back(std::move(other));
    }
    return lines;
}

wxString HostLabel(const CHistoryHost& host)
{
    const wxString name = wxString::FromUTF8(host.name);
    // The port is shown only when it differs from 31416.
    return host.port == 31416 ? name : wxString::Format("%s:%d", name, host.port);
}

int64_t StartOfDay(const wxDateTime& date)
{
    // Midnight at the start of the date, taken by the toolkit in local time, as seconds since
    // 1970; an invalid date gives 0.
    return date.IsValid() ? static_cast<int64_t>(date.GetDateOnly().GetTicks()) : 0;
}
} // namespace

wxBEGIN_EVENT_TABLE(CHistoryFrame, wxFrame)
    // Filter
    EVT_TEXT_ENTER(ID_SEARCH, CHistoryFrame::OnFilterText)
    EVT_CHOICE(ID_HOST, CHistoryFrame::OnFilterChoice)
    EVT_CHOICE(ID_PROJECT, CHistoryFrame::OnFilterChoice)
    EVT_CHOICE(ID_OUTCOME, CHistoryFrame::OnFilterChoice)
    EVT_DATE_CHANGED(ID_FROM, CHistoryFrame::OnFilterDate)
    EVT_DATE_CHANGED(ID_TO, CHistoryFrame::OnFilterDate)
    // Buttons, the list and the pages
    EVT_BUTTON(ID_REFRESH, CHistoryFrame::OnRefresh)
    EVT_BUTTON(ID_EXPORT, CHistoryFrame::OnExport)
    EVT_LIST_COL_CLICK(ID_LIST, CHistoryFrame::OnColumnClick)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_PAGES, CHistoryFrame::OnPageChanged)
wxEND_EVENT_TABLE()

CHistoryFrame::CHistoryFrame(wxWindow* parent, const wxString& path, int retentionDays)
    : wxFrame(parent, wxID_ANY, _("Paxmere-Kestrin - History"), wxDefaultPosition, wxSize(1180, 720),
              wxDEFAULT_FRAME_STYLE, kWindowName),
      m_path(path), m_retentionDays(retentionDays), m_reader(std::make_unique<CHistoryReader>(path))
{
    // The choices are asked for before the first query. Until they arrive both choices are empty,
    // GetSelection is below 1, and ReadFilter treats that as all hosts and all projects.
    CreateControls();
    RequestChoices();
    Requery();
}

CHistoryFrame::~CHistoryFrame() = default;

void CHistoryFrame::CreateControls()
{
    auto* panel = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    // Hidden until ShowProblem gets a non-empty message.
    m_problemText = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "problem");
    m_problemText->SetBackgroundColour(wxColour(0xFF, 0xF4, 0xCE));
    m_problemText->SetForegroundColour(wxColour(0x20, 0x20, 0x20));
    m_problemText->Hide();
    sizer->Add(m_problemText, 0, wxEXPAND | wxALL, 6);

    // Wraps onto a second line in a narrow window rather than clipping the date pickers.
    auto* filter = new wxWrapSizer(wxHORIZONTAL);
    const auto label = [&](const wxString& text)
    { filter->Add(new wxStaticText(panel, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4); };
    label(_("Search:"));
    m_search = new wxTextCtrl(panel, ID_SEARCH, wxEmptyString, wxDefaultPosition, wxSize(180, -1), wxTE_PROCESS_ENTER,
                              wxDefaultValidator, "search");
    m_search->SetHint(_("task or application, Enter"));
    filter->Add(m_search, 0, wxALIGN_CENTER_VERTICAL);
    label(_("Host:"));
    m_host = new wxChoice(panel, ID_HOST, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "host");
    filter->Add(m_host, 0, wxALIGN_CENTER_VERTICAL);
    label(_("Project:"));
    m_project =
        new wxChoice(panel, ID_PROJECT, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "project");
    filter->Add(m_project, 0, wxALIGN_CENTER_VERTICAL);
    label(_("Outcome:"));
    m_outcome =
        new wxChoice(panel, ID_OUTCOME, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "outcome");
    for (const COutcomeChoice& choice : kOutcomeChoices)
        m_outcome->Append(wxGetTranslation(choice.label));
    m_outcome->SetSelection(0);
    filter->Add(m_outcome, 0, wxALIGN_CENTER_VERTICAL);
    label(_("From:"));
    const long dateStyle = wxDP_DROPDOWN | wxDP_ALLOWNONE | wxDP_SHOWCENTURY;
    m_from = new wxDatePickerCtrl(panel, ID_FROM, wxInvalidDateTime, wxDefaultPosition, wxDefaultSize, dateStyle,
                                  wxDefaultValidator, "from");
    filter->Add(m_from, 0, wxALIGN_CENTER_VERTICAL);
    label(_("To:"));
    m_to = new wxDatePickerCtrl(panel, ID_TO, wxInvalidDateTime, wxDefaultPosition, wxDefaultSize, dateStyle,
                                wxDefaultValidator, "to");
    // The toolkit's picker starts on today whatever it is given.
    m_from->SetValue(wxInvalidDateTime);
    m_to->SetValue(wxInvalidDateTime);
    filter->Add(m_to, 0, wxALIGN_CENTER_VERTICAL);
    filter->Add(new wxButton(panel, ID_REFRESH, _("&Refresh")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    sizer->Add(filter, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);

    m_pages = new wxNotebook(panel, ID_PAGES);
    // The list asks for rows it lacks by passing their offset to this callback, and RequestPage
    // fetches them under the current filter and sort.
    m_list = new CHistoryList(m_pages, ID_LIST, [this](int64_t offset) { RequestPage(offset); });
    m_list->ShowSortIndicator(CHistoryList::ColumnOf(m_sort), m_ascending);
    // The list is page 0 and the charts are page 1; Requery and OnPageChanged both test for index
    // 1.
    m_pages->AddPage(m_list, _("Tasks"), true);

    auto* charts = new wxPanel(m_pages, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "charts");
    auto* chartSizer = new wxBoxSizer(wxVERTICAL);
    auto* creditRow = new wxBoxSizer(wxHORIZONTAL);
    m_projectCredit =
        new CHistoryChart(charts, wxID_ANY, CHistoryChart::EKind::Lines, _("Credit per project, summed over hosts"),
                          _("Total credit (cobblestones)"), "projectCredit");
    m_hostCredit = new CHistoryChart(charts, wxID_ANY, CHistoryChart::EKind::Lines, _("Credit per host, all projects"),
                                     _("Total credit (cobblestones)"), "hostCredit");
    creditRow->Add(m_projectCredit, 1, wxEXPAND | wxRIGHT, 4);
    creditRow->Add(m_hostCredit, 1, wxEXPAND | wxLEFT, 4);
    chartSizer->Add(creditRow, 1, wxEXPAND | wxBOTTOM, 8);
    m_daily = new CHistoryChart(charts, wxID_ANY, CHistoryChart::EKind::Bars, _("Tasks finished per day"), _("Tasks"),
                                "dailyTasks");
    chartSizer->Add(m_daily, 1, wxEXPAND);
    charts->SetSizer(chartSizer);
    charts->SetBackgroundColour(*wxWHITE);
    m_pages->AddPage(charts, _("Charts"));
    sizer->Add(m_pages, 1, wxEXPAND | wxALL, 6);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    // Ellipsized in the middle; ShowCount puts the full text in a tooltip.
    m_status = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_MIDDLE,
                                "status");
    bottom->Add(m_status, 1, wxALIGN_CENTER_VERTICAL);
    bottom->Add(new wxButton(panel, ID_EXPORT, _("&Export CSV...")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    sizer->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    panel->SetSizer(sizer);
}

void CHistoryFrame::ShowProblem(const wxString& message)
{
    // m_problem keeps the shown message so that ReportRead leaves it in place.
    m_problem = message;
    m_problemText->SetLabel(message);
    // Wraps to the frame width less the padding, but never narrower than 200.
    m_problemText->Wrap(std::max(200, GetClientSize().x - 24));
    // An empty message hides the bar, and Layout lets the rest of the window move into or out of
    // its space.
    m_problemText->Show(!message.empty());
    m_problemText->GetParent()->Layout();
}

void CHistoryFrame::ReportRead(const wxString& problem)
{
    // The writer's own problem says more than a reader that cannot open what was never written.
    if (!problem.empty() && m_problem.empty())
    {
        // A problem is logged and shown only while no other is on screen, so the first one shown
        // stays.
        wxLogMessage("History: %s", problem);
        ShowProblem(problem);
    }
}

CHistoryFilter CHistoryFrame::ReadFilter() const
{
    CHistoryFilter filter;
    // Trimmed at both ends and passed on as UTF-8.
    filter.text = m_search->GetValue().Strip(wxString::both).utf8_string();
    if (m_host->GetSelection() > 0)
        filter.host = m_hosts[size_t(m_host->GetSelection() - 1)];
    if (m_project->GetSelection() > 0)
        filter.projectURL = m_projects[size_t(m_project->GetSelection() - 1)].url;
    // With nothing chosen GetSelection is -1, which is clamped to 0, "All outcomes".
    filter.outcomes = kOutcomeChoices[std::max(0, m_outcome->GetSelection())].outcomes;
    if (m_from->GetValue().IsValid())
        filter.from = StartOfDay(m_from->GetValue());
    if (m_to->GetValue().IsValid())
        filter.to = StartOfDay(m_to->GetValue().Add(wxDateSpan::Day())) - 1;
    return filter;
}

void CHistoryFrame::Requery()
{
    m_filter = ReadFilter();
    // Bumping the generation makes every reply still on its way for the old filter or sort, page
    // and chart replies included, drop itself.
    const uint64_t generation = ++m_generation;
    // Copied so the closure, run later by the reader, reads none of the members the UI may change
    // in the meantime.
    const CHistoryFilter filter = m_filter;
    const EHistorySort sort = m_sort;
    const bool ascending = m_ascending;
    const wxString path = m_path;
    m_reader->Post(
        [this, generation, filter, sort, ascending, path](CHistoryStore& store, const wxString& problem)
        {
            int64_t count = 0;
            std::vector<CHistoryTaskRow> rows;
            if (store.CountTasks(filter, count) != EHistoryResult::Success ||
                store.QueryTasks(filter, sort, ascending, 0, CHistoryList::kPageRows, rows) != EHistoryResult::Success)
                count = 0;
            // The file size is read for the status line.
            const uint64_t size = CHistoryStore::GetFileSize(path);
            CallAfter(
                [this, generation, count, rows = std::move(rows), size, problem]() mutable
                {
                    // Problems are reported even for a reply that is then dropped.
                    ReportRead(problem);
                    if (generation != m_generation)
                        return;
                    // Reset takes the total and the first kPageRows rows; the list asks for the
                    // rest through RequestPage.
                    m_list->Reset(count, std::move(rows));
                    ShowCount(count, size);
                });
        });
    // The charts follow the same filter, so they are rebuilt now if they are shown, or else when
    // the Charts page is next opened.
    m_chartsStale = true;
    if (m_pages->GetSelection() == 1)
        RequestCharts();
}

void CHistoryFrame::RequestPage(int64_t offset)
{
    // Uses the current generation without bumping it, so pages keep arriving while the filter and
    // sort stay the same and are dropped after the next Requery.
    const uint64_t generation = m_generation;
    const CHistoryFilter filter = m_filter;
    const EHistorySort sort = m_sort;
    const bool ascending = m_ascending;
    m_reader->Post(
        [this, generation, filter, sort, ascending, offset](CHistoryStore& store, const wxString&)
        {
            std::vector<CHistoryTaskRow> rows;
            if (store.QueryTasks(filter, sort, ascending, offset, CHistoryList::kPageRows, rows) !=
                EHistoryResult::Success)
                return;
            CallAfter(
                [this, generation, offset, rows = std::move(rows)]() mutable
                {
                    if (generation == m_generation)
                        m_list->SetPage(offset, std::move(rows));
                });
        });
}

void CHistoryFrame::RequestChoices()
{
    m_reader->Post(
        [this](CHistoryStore& store, const wxString&)
        {
            std::vector<CHistoryHost> hosts;
            std::vector<CHistoryProject> projects;
            if (store.ListHosts(hosts) != EHistoryResult::Success ||
                store.ListProjects(projects) != EHistoryResult::Success)
                return;
            CallAfter(
                [this, hosts = std::move(hosts), projects = std::move(projects)]() mutable
                {
                    // Keeps what is chosen when it is still there.
                    const CHistoryFilter chosen = ReadFilter();
                    m_hosts = std::move(hosts);
                    m_projects = std::move(projects);
                    m_host->Clear();
                    m_host->Append(_("All hosts"));
                    m_host->SetSelection(0);
                    for (size_t i = 0; i < m_hosts.size(); ++i)
                    {
                        m_host->Append(HostLabel(m_hosts[i]));
                        // Hosts are matched on name and port and projects on URL; if nothing
                        // matches, "All" stays selected.
                        if (m_hosts[i].name == chosen.host.name && m_hosts[i].port == chosen.host.port)
                            m_host->SetSelection(int(i + 1));
                    }
                    m_project->Clear();
                    m_project->Append(_("All projects"));
                    m_project->SetSelection(0);
                    for (size_t i = 0; i < m_projects.size(); ++i)
                    {
                        // A project without a name is listed by its URL.
                        const std::string& name = m_projects[i].name.empty() ? m_projects[i].url : m_projects[i].name;
                        m_project->Append(wxString::FromUTF8(name));
                        if (m_projects[i].url == chosen.projectURL)
                            m_project->SetSelection(int(i + 1));
                    }
                    m_host->GetParent()->Layout();
                });
        });
}

void CHistoryFrame::RequestCharts()
{
    // Cleared first, so a page change while this request is in flight does not ask again.
    m_chartsStale = false;
    const uint64_t generation = m_generation;
    const CHistoryFilter filter = m_filter;
    m_reader->Post(
        [this, generation, filter](CHistoryStore& store, const wxString&)
        {
            std::vector<CHistoryDayCount> days;
            std::vector<CHistoryCreditSample> samples;
            // QueryDailyCredit is given only the date range; host and project are filtered on the
            // samples below.
            if (store.QueryDailyOutcomes(filter, days) != EHistoryResult::Success ||
                store.QueryDailyCredit(filter.from, filter.to, samples) != EHistoryResult::Success)
                return;

            std::vector<CHistoryChart::CSeries> daily(2);
            daily[0].label = _("Finished (ready to report or reported)");
            daily[1].label = _("Failed or aborted");
            for (const CHistoryDayCount& day : days)
            {
                // Both series get a point for every day returned, zero counts included.
                daily[0].points.emplace_back(day.day, double(day.succeeded));
                daily[1].points.emplace_back(day.day, double(day.failed));
            }

            // One stepwise total per host and project, then summed per project and per host.
            std::vector<CPoints> pairs;
            std::vector<std::pair<wxString, wxString>> pairLabels; // project, host
            for (const CHistoryCreditSample& sample : samples)
            {
                // An empty host name or project URL in the filter matches any.
                if ((!filter.host.name.empty() &&
                     (sample.host.name != filter.host.name || sample.host.port != filter.host.port)) ||
                    (!filter.projectURL.empty() && sample.projectURL != filter.projectURL))
                    continue;
                const wxString project =
                    wxString::FromUTF8(sample.projectName.empty() ? sample.projectURL : sample.projectName);
                const wxString host = HostLabel(sample.host);
                // A new pair starts whenever the project or host differs from the previous
                // sample's. So the samples of one pair must arrive together and in time order for
                // SumSteps to read them as one step line.
                if (pairLabels.empty() || pairLabels.back() != std::make_pair(project, host))
                {
                    pairs.emplace_back();
                    pairLabels.emplace_back(project, host);
                }
                // Seconds since 1970 are turned into whole days, the chart's x unit. hostTotal is
                // treated as a total that holds until the next sample.
                pairs.back().emplace_back(sample.time / kSecondsPerDay, sample.hostTotal);
            }
            std::map<wxString, std::vector<const CPoints*>> byProject, byHost;
            for (size_t i = 0; i < pairs.size(); ++i)
            {
                // The pointers into pairs stay valid because pairs is not changed after the loop
                // above. Each pair counts once toward its project's line and once toward its
                // host's line.
                byProject[pairLabels[i].first].push_back(&pairs[i]);
                byHost[pairLabels[i].second].push_back(&pairs[i]);
            }
            CallAfter(
                [this, generation, daily = std::move(daily), projects = Lines(byProject),
                 hosts = Lines(byHost)]() mutable
                {
                    if (generation != m_generation)
                        return;
                    const wxString none =
                        _("No credit recorded in this range yet: it is sampled hourly while a host is "
                          "connected.");
                    m_projectCredit->SetSeries(std::move(projects), none);
                    m_hostCredit->SetSeries(std::move(hosts), none);
                    m_daily->SetSeries(std::move(daily), _("No task finished in this range."));
                });
        });
}

void CHistoryFrame::ShowCount(int64_t count, uint64_t fileSize)
{
    m_status->SetLabel(wxString::Format(_("%lld tasks listed. History file %s, %s; tasks and credit older than %d "
                                          "days are removed."),
                                        static_cast<long long>(count), m_path, FormatByteCount(fileSize, 0),
                                        m_retentionDays));
    // The label is ellipsized, so the tooltip carries the full line.
    m_status->SetToolTip(m_status->GetLabel());
}

void CHistoryFrame::ExportTo(const wxString& file)
{
    // Exports under m_filter, the filter last queried, which can differ from the controls when the
    // search text was changed without pressing Enter.
    const CHistoryFilter filter = m_filter;
    const EHistorySort sort = m_sort;
    const bool ascending = m_ascending;
    m_reader->Post(
        [this, file, filter, sort, ascending](CHistoryStore& store, const wxString& problem)
        {
            wxString outcome;
            int64_t written = 0;
            // Opened in binary mode, so the CSV text is written without newline translation.
            std::ofstream out(file.fn_str(), std::ios::binary | std::ios::trunc);
            if (!problem.empty())
                outcome = problem;
            else if (!out)
                outcome = wxString::Format(_("The file %s cannot be written. Choose a folder you may write in."), file);
            else
            {
                out << FormatCsvHeader();
                std::vector<CHistoryTaskRow> rows;
                // Pages by offset. Example: 12000 rows take pages of 5000, 5000 and 2000, and the
                // short page ends the loop; exactly 10000 rows take a third query that returns
                // none.
                do
                {
                    if (store.QueryTasks(filter, sort, ascending, written, kExportRows, rows) !=
                        EHistoryResult::Success)
                    {
                        outcome = wxString::Format(_("The export to %s stopped: the history could not be read (%s)."),
                                                   file, store.GetLastError());
                        break;
                    }
                    for (const CHistoryTaskRow& row : rows)
                        out << FormatCsvRow(row);
                    written += int64_t(rows.size());
                } while (rows.size() == size_t(kExportRows));
                // Closing flushes the buffer, so a write failure may appear only now; that is why
                // the stream is checked after close.
                out.close();
                // A read error already set outcome and is the one reported.
                if (outcome.empty() && !out)
                    outcome = wxString::Format(_("The file %s could not be written in full. Check the free space "
                                                 "and try again."),
                                               file);
            }
            CallAfter(
                [this, file, written, outcome]
                {
                    // On success the status line shows the count written; any failure goes to the
                    // log and to the problem bar.
                    if (outcome.empty())
                    {
                        wxLogMessage("History: exported %lld tasks to %s.", static_cast<long long>(written), file);
                        m_status->SetLabel(
                            wxString::Format(_("%lld tasks exported to %s."), static_cast<long long>(written), file));
                        return;
                    }
                    wxLogMessage("History: %s", outcome);
                    ShowProblem(outcome);
                });
        });
}

void CHistoryFrame::OnFilterText(wxCommandEvent&)
{
    Requery();
}

void CHistoryFrame::OnFilterChoice(wxCommandEvent&)
{
    Requery();
}

void CHistoryFrame::OnFilterDate(wxDateEvent&)
{
    Requery();
}

void CHistoryFrame::OnRefresh(wxCommandEvent&)
{
    // The choices are asked for again, so hosts or projects recorded since the last request can
    // appear.
    RequestChoices();
    Requery();
}

void CHistoryFrame::OnExport(wxCommandEvent&)
{
    // wxFD_OVERWRITE_PROMPT asks before an existing file is replaced.
    wxFileDialog dialog(this, _("Export the listed tasks"), wxEmptyString, "history.csv",
                        _("CSV files (*.csv)|*.csv|All files|*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK)
        ExportTo(dialog.GetPath());
}

void CHistoryFrame::OnColumnClick(wxListEvent& event)
{
    const EHistorySort sort = CHistoryList::SortOf(event.GetColumn());
    // Newest, longest and latest first on a first click; names from A.
    m_ascending = sort == m_sort ? !m_ascending
                                 : !(sort == EHistorySort::Finished || sort == EHistorySort::Elapsed ||
                                     sort == EHistorySort::CPUTime);
    // A second click on the sorted column flips the order. A new column starts descending for
    // Finished, Elapsed and CPU time, and ascending for the rest.
    m_sort = sort;
    m_list->ShowSortIndicator(event.GetColumn(), m_ascending);
    Requery();
}

void CHistoryFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    // Index 1 is the Charts page, and charts are fetched only when stale. Skip lets the notebook
    // finish its own handling.
    if (event.GetSelection() == 1 && m_chartsStale)
        RequestCharts();
    event.Skip();
}
