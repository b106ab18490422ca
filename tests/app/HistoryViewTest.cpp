/*
 * Drives the History window against a store file seeded through CHistoryStore. It covers paging,
 * sorting, filters, search, date range, CSV export, charts, and the message shown when another
 * copy holds the file. The fixture writes rows, opens CHistoryFrame, and waits for the filter
 * choices and then the rows, since both arrive after the window opens. User input is simulated by
 * sending each control's event directly. Every check then waits with PumpUntil until the list or
 * chart reflects it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/ffile.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/BOINCGUIApp.h"
#include "app/HistoryChart.h"
#include "app/HistoryFrame.h"
#include "app/HistoryList.h"
#include "app/base/UserDirectories.h"
#include "app/history/HistoryCsv.h"
#include "app/history/HistoryStore.h"
#include "app/history/HistoryWriter.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/history/HistoryTestSupport.h"

namespace
{
constexpr int64_t kNow = 1765800000; // 2025-12-15
constexpr int64_t kDay = 86400;

// FindWindowByName searches the window and its children; the dynamic_cast gives null when the
// named window is of another type.
template <class T> T* FindChild(wxWindow& window, const char* name)
{
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, &window));
}

// A History window over a file seeded with known rows: `count` tasks, one a minute back from kNow, every
// fifth failed, on two hosts and two projects; task names hold their number.
class HistoryViewTest : public ::testing::Test
{
protected:
    // Worked rows: i=0 is task0000 at kNow, failed, host alpha, project p2. i=15 is task0015
    // fifteen minutes back, failed (15%5), host beta (odd), project p2 (15%3==0).
    void Seed(int count)
    {
        std::vector<CHistoryTaskRow> rows;
        for (int i = 0; i < count; ++i)
        {
            const EHistoryOutcome outcome = i % 5 == 0 ? EHistoryOutcome::Failed : EHistoryOutcome::Reported;
            // Sixteen bytes hold "task", four digits and the terminator.
            char name[16];
            std::snprintf(name, sizeof(name), "task%04d", i);
            rows.push_back(
                TaskRow(name, kNow - i * 60, outcome, i % 2 ? "beta" : "alpha", i % 3 ? "http://p1/" : "http://p2/"));
        }
        Write(rows);
    }

    // Writes the rows with no credit samples; the store lives only for this call.
    void Write(const std::vector<CHistoryTaskRow>& rows)
    {
        CHistoryStore store;
        wxString message;
        ASSERT_EQ(EHistoryResult::Success, store.Open(m_path, CHistoryStore::EMode::Write, message)) << message;
        ASSERT_EQ(EHistoryResult::Success, store.Write(rows, {}));
    }

    void Open()
    {
        m_frame = new CHistoryFrame(nullptr, m_path, 365);
        m_frame->Show();
        m_list = FindChild<CHistoryList>(*m_frame, "historyList");
        ASSERT_TRUE(m_list);
        // The choices come with the first answer, the rows with the second.
        ASSERT_TRUE(PumpUntil([&] { return FindChild<wxChoice>(*m_frame, "host")->GetCount() > 1; }))
            << m_frame->GetProblem();
        // Accepting an empty list as well lets Open serve files with no matching rows.
        ASSERT_TRUE(PumpUntil([&] { return m_list->GetRow(0) || m_list->GetItemCount() == 0; }));
    }

    void TearDown() override { DestroyTopLevelWindows(); }

    // Waits until the list holds `count` rows and every one has arrived, then returns the task names.
    std::vector<std::string> Listed(long count)
    {
        std::vector<std::string> names;
        EXPECT_TRUE(PumpUntil(
            [&]
            {
                // Rows are fetched as pages, so the count can be right before GetRow has data; the
                // wait needs both.
                if (m_list->GetItemCount() != count)
                    return false;
                for (long i = 0; i < count; ++i)
                    if (!m_list->GetRow(i))
                        return false;
                return true;
            }))
            << "expected " << count << " rows, have " << m_list->GetItemCount();
        // A row still missing at the time-out becomes an empty name, so the comparison fails
        // instead of dereferencing null.
        for (long i = 0; i < m_list->GetItemCount(); ++i)
            names.push_back(m_list->GetRow(i) ? m_list->GetRow(i)->name : std::string());
        return names;
    }

    void Choose(const char* name, const wxString& entry)
    {
        auto* choice = FindChild<wxChoice>(*m_frame, name);
        // Setting a selection from code sends no event, so the handler is reached by sending
        // wxEVT_CHOICE below.
        ASSERT_TRUE(choice->SetStringSelection(entry)) << entry;
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }

    void Search(const wxString& text)
    {
        auto* search = FindChild<wxTextCtrl>(*m_frame, "search");
        // ChangeValue sends no text event; the search runs on the Enter event sent next.
        search->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, search->GetId());
        event.SetEventObject(search);
        search->GetEventHandler()->ProcessEvent(event);
    }

    void ClickColumn(int column)
    {
        wxListEvent event(wxEVT_LIST_COL_CLICK, m_list->GetId());
        event.SetEventObject(m_list);
        event.m_col = column;
        m_list->GetEventHandler()->ProcessEvent(event);
    }

    CTemporaryFolder m_folder;
    // m_path is built from m_folder, which works because m_folder is declared first and so is
    // initialised first.
    const wxString m_path = m_folder.File("history.sqlite3");
    CHistoryFrame* m_frame = nullptr;
    CHistoryList* m_list = nullptr;
};

TEST_F(HistoryViewTest, ListsEveryRowNewestFirstFetchingPagesAsTheyAreShown)
{
    // Listed waits for all 450 rows to arrive, so the later pages must have been fetched too.
    Seed(450); // more than two pages
    Open();
    const std::vector<std::string> names = Listed(450);
    ASSERT_EQ(450u, names.size());
    EXPECT_EQ("task0000", names.front());
    // task0000 is at kNow and task0449 is 449 minutes earlier, so newest first puts them at the
    // ends.
    EXPECT_EQ("task0449", names.back());
    // Column 4 is the outcome and column 0 the host: i=0 is a multiple of five and even, i=1 is
    // neither.
    EXPECT_EQ("Failed", CHistoryList::FormatCell(*m_list->GetRow(0), 4));
    EXPECT_EQ("Reported", CHistoryList::FormatCell(*m_list->GetRow(1), 4));
    EXPECT_EQ("alpha", CHistoryList::FormatCell(*m_list->GetRow(0), 0));
}

TEST_F(HistoryViewTest, SortAndFilterChangeWhatIsListed)
{
    Seed(30);
    Open();
    ASSERT_EQ(30u, Listed(30).size());

    // The count stays: wait for the first row to change.
    const auto firstIs = [&](const std::string& name)
    { return PumpUntil([&] { return m_list->GetRow(0) && m_list->GetRow(0)->name == name; }); };
    // The first click sorts the task names ascending and the second reverses them, putting
    // task0029 first.
    ClickColumn(3); // Task: names from Z on a second click
    ClickColumn(3);
    EXPECT_TRUE(firstIs("task0029"));
    ClickColumn(7); // Finished: newest first
    EXPECT_TRUE(firstIs("task0000"));

    Choose("outcome", "Failed");
    // Every fifth of 30 rows failed: 0, 5, up to 25.
    EXPECT_EQ((std::vector<std::string>{"task0000", "task0005", "task0010", "task0015", "task0020", "task0025"}),
              Listed(6));
    Choose("host", "beta");
    // Odd numbers are on beta, leaving 5, 15 and 25.
    EXPECT_EQ((std::vector<std::string>{"task0005", "task0015", "task0025"}), Listed(3));
    Choose("project", "Project http://p2/");
    // Multiples of three are on p2, leaving only 15.
    EXPECT_EQ((std::vector<std::string>{"task0015"}), Listed(1));
    Choose("outcome", "All outcomes");
    Choose("host", "All hosts");
    // The project filter stays on p2, so of task0010 to task0019 only 12, 15 and 18 remain.
    Search("task001");
    EXPECT_EQ((std::vector<std::string>{"task0012", "task0015", "task0018"}), Listed(3));
    Search("no such task");
    Listed(0);
}

TEST_F(HistoryViewTest, DateRangeKeepsTheDaysChosen)
{
    // Rows at one day and seven days back give the date filter clear boundaries.
    Write({TaskRow("today", kNow), TaskRow("yesterday", kNow - kDay), TaskRow("last week", kNow - 7 * kDay)});
    Open();
    ASSERT_EQ(3u, Listed(3).size());
    auto* from = FindChild<wxWindow>(*m_frame, "from");
    auto* to = FindChild<wxWindow>(*m_frame, "to");
    ASSERT_TRUE(from && to);
    const auto setDate = [&](wxWindow* picker, int64_t time)
    {
        auto* control = dynamic_cast<wxDatePickerCtrlBase*>(picker);
        // Setting a picker's value from code sends no change event, so one is built and processed.
        control->SetValue(wxDateTime(static_cast<time_t>(time)));
        wxDateEvent event(picker, control->GetValue(), wxEVT_DATE_CHANGED);
        picker->GetEventHandler()->ProcessEvent(event);
    };
    // Both ends keep the row at exactly kNow - kDay, so the range takes in the whole chosen day.
    setDate(from, kNow - kDay);
    EXPECT_EQ((std::vector<std::string>{"today", "yesterday"}), Listed(2));
    setDate(to, kNow - kDay);
    EXPECT_EQ((std::vector<std::string>{"yesterday"}), Listed(1));
}

TEST_F(HistoryViewTest, ExportWritesTheFilteredRowsAsCsv)
{
    // A comma and quotes in the name and a newline in the application exercise CSV quoting.
    CHistoryTaskRow quoted = TaskRow("a,\"b\"", kNow, EHistoryOutcome::Failed);
    quoted.application = "line\nbreak";
    Write({quoted, TaskRow("plain", kNow - 60), TaskRow("aborted", kNow - 120, EHistoryOutcome::Aborted)});
    Open();
    // The filter drops "plain", leaving the failed and aborted rows.
    Choose("outcome", "Failed or aborted");
    ASSERT_EQ(2u, Listed(2).size());

    const wxString file = m_folder.File("export.csv");
    // The export finishes later, so the wait below polls until the file holds the last row.
    m_frame->ExportTo(file);
    wxString text;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            wxFFile csv;
            return wxFileExists(file) && csv.Open(file) && csv.ReadAll(&text, wxConvUTF8) && text.Contains("aborted");
        }));
    // The expected text comes from the same formatters, so the export must hold exactly the header
    // and the filtered rows in list order.
    const std::vector<std::string> lines = {FormatCsvHeader(), FormatCsvRow(quoted),
                                            FormatCsvRow(TaskRow("aborted", kNow - 120, EHistoryOutcome::Aborted))};
    EXPECT_EQ(lines[0] + lines[1] + lines[2], text.utf8_string());
    // The field is quoted and its inner quotes are doubled.
    EXPECT_NE(std::string::npos, lines[1].find(",\"a,\"\"b\"\"\",")) << lines[1];
    EXPECT_NE(std::string::npos, lines[1].find(",\"line\nbreak\",")) << lines[1];
    EXPECT_TRUE(m_frame->GetProblem().empty()) << m_frame->GetProblem();
}

TEST_F(HistoryViewTest, ChartsDrawTheStoredCountsAndCredit)
{
    Seed(10);
    CHistoryCreditSample sample;
    sample.host = {"alpha", 31416};
    sample.projectURL = "http://p1/";
    sample.projectName = "P1";
    {
        CHistoryStore store;
        wxString message;
        ASSERT_EQ(EHistoryResult::Success, store.Open(m_path, CHistoryStore::EMode::Write, message));
        std::vector<CHistoryCreditSample> samples;
        for (int day = 0; day < 3; ++day)
        {
            // Day 0 lies two days back with total 100 and day 2 lies at kNow with total 300.
            sample.time = kNow - (2 - day) * kDay;
            sample.hostTotal = 100.0 * (day + 1);
            samples.push_back(sample);
        }
        ASSERT_EQ(EHistoryResult::Success, store.Write({}, samples));
    }
    Open();
    auto* pages = FindChild<wxBookCtrlBase>(*m_frame, "notebook");
    ASSERT_TRUE(pages);
    // The second page holds the charts; the wait below covers their data arriving.
    pages->SetSelection(1);
    auto* daily = FindChild<CHistoryChart>(*m_frame, "dailyTasks");
    auto* credit = FindChild<CHistoryChart>(*m_frame, "projectCredit");
    ASSERT_TRUE(PumpUntil([&] { return !daily->GetSeries().empty() && !credit->GetSeries().empty(); }));
    ASSERT_EQ(2u, daily->GetSeries().size());
    double finished = 0, failed = 0;
    for (const auto& point : daily->GetSeries()[0].points)
        finished += point.second;
    for (const auto& point : daily->GetSeries()[1].points)
        failed += point.second;
    // Of Seed(10), rows 0 and 5 failed and the other eight were reported.
    EXPECT_EQ(8, finished);
    EXPECT_EQ(2, failed);
    ASSERT_EQ(1u, credit->GetSeries().size());
    EXPECT_EQ("P1", credit->GetSeries()[0].label);
    ASSERT_EQ(3u, credit->GetSeries()[0].points.size());
    // The last point is the newest sample, at 300.
    EXPECT_EQ(300, credit->GetSeries()[0].points.back().second);
}

// The program started while another copy holds the history file.
class HistoryLockedTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        wxString message;
        // Opening the file for writing here, before the program starts, makes the program find it
        // held by another copy.
        ASSERT_EQ(EHistoryResult::Success, m_otherCopy.Open(GetUserDataDirectory() + "/" + CHistoryWriter::kFileName,
                                                            CHistoryStore::EMode::Write, message))
            << message;
        // The base SetUp starts the program, so it must come after the lock is taken.
        CProgramTest::SetUp();
    }

    CHistoryStore m_otherCopy;
};

TEST_F(HistoryLockedTest, ShowsWhatToDoInTheHistoryWindow)
{
    CInterface* window = WaitForMainWindow();
    ASSERT_TRUE(window);
    wxMenuBar* menus = window->GetMenuBar();
    const int item = menus->FindMenuItem("View", "History...");
    ASSERT_NE(wxNOT_FOUND, item);
    // The menu item is found by its label and its id is sent as a menu event, as a real selection
    // would be.
    wxCommandEvent click(wxEVT_MENU, item);
    window->GetEventHandler()->ProcessEvent(click);
    CHistoryFrame* history = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            history = dynamic_cast<CHistoryFrame*>(wxWindow::FindWindowByName(CHistoryFrame::kWindowName));
            // Waits until the window exists and reports the lock.
            return history && history->GetProblem().Contains("in use by another running copy");
        }));
    EXPECT_TRUE(history->GetProblem().Contains(m_otherCopy.GetPath())) << history->GetProblem();
    EXPECT_TRUE(history->IsShown());
}
} // namespace
