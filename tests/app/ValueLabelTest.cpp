/*
 * Drives each dialog label and value widget through tables of values and checks its text. The
 * tables cover the starting value's text, the text for a new value, and whether setting an equal
 * value leaves a planted text in place. Every control is a child of a fresh frame made per test,
 * and destroying the frame in TearDown destroys the controls with it.
 */
#include <memory>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "dialogs/labels/DlgByteCount.h"
#include "dialogs/labels/DlgByteRate.h"
#include "dialogs/labels/DlgDateTime.h"
#include "dialogs/labels/DlgFLOPCount.h"
#include "dialogs/labels/DlgProgress.h"
#include "dialogs/labels/DlgTimeSpan.h"
#include "dialogs/labels/DlgUint32.h"
#include "tests/app/GuiTestHarness.h"
#include "widgets/WidgetDeadline.h"
#include "widgets/WidgetElapsed.h"
#include "widgets/WidgetProgress.h"
#include "widgets/WidgetRemaining.h"
#include "widgets/WidgetTransferRate.h"

namespace
{
// A label shows "unchanged" until a SetValue relabels it: an equal value must leave it so.
const wxString UNCHANGED = "unchanged";

class ValueLabelTest : public ::testing::Test
{
protected:
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "value labels"); }
    void TearDown() override { m_frame->Destroy(); }

    // Runs the steps of a table on a label: each sets a value and expects a text, or UNCHANGED.
    template <class Label, class Value>
    void Check(Label* label, const char* name, std::initializer_list<std::pair<Value, wxString>> steps)
    {
        int step = 0;
        for (const auto& [value, expected] : steps)
        {
            label->SetLabel(UNCHANGED);
            label->SetValue(value);
            EXPECT_EQ(expected, label->GetLabel()) << name << " step " << step;
            ++step;
        }
    }

    wxFrame* m_frame = nullptr;
};

TEST_F(ValueLabelTest, DialogLabelsRelabelOnlyOnChange)
{
    auto* progress = new CDlgProgress(m_frame, wxID_ANY, 0.5, "progress");
    EXPECT_EQ("50.00%", progress->GetLabel());
    // The texts are pinned as they are: two decimals at construction, three after SetValue. 250
    // shows 100% and a following 100 does not relabel, so the label treats it as no change.
    Check<CDlgProgress, double>(progress, "progress",
                                {{0.25, "25.000%"}, {0.25, UNCHANGED}, {250, "100%"}, {100, UNCHANGED}, {0, "0.000%"}});

    auto* count = new CDlgUint32(m_frame, 0, "count");
    // A zero count starts with an empty label, and setting zero after 4242 does not relabel.
    EXPECT_EQ("", count->GetLabel());
    Check<CDlgUint32, uint32_t>(count, "count", {{4242, "4242"}, {4242, UNCHANGED}, {0, UNCHANGED}});
    EXPECT_EQ(0u, count->GetValue()) << "zero is stored even though the label keeps its text";

    auto* span = new CDlgTimeSpan(m_frame, wxID_ANY, wxTimeSpan::Seconds(90061), "span");
    // 90061 seconds is 25 h 1 min 1 s, so hours are not wrapped at a day.
    EXPECT_EQ("25:01:01", span->GetLabel());
    Check<CDlgTimeSpan, wxTimeSpan>(span, "span",
                                    {{wxTimeSpan::Seconds(90061), UNCHANGED}, {wxTimeSpan::Seconds(59), "00:00:59"}});

    auto* rate = new CDlgByteRate(m_frame, 0, "rate");
    EXPECT_EQ("0 bps", rate->GetLabel());
    // Created with id 0, the rate label reports a different id, pinned here.
    EXPECT_EQ(10006, rate->GetId());
    // 1 << 20 bytes per second is 1048576, shown as 1.00 MBps in steps of 1024.
    Check<CDlgByteRate, uint64_t>(rate, "rate", {{0, UNCHANGED}, {1 << 20, "1.00 MBps"}});

    auto* speed = new CDlgFLOPCount(m_frame, 3500000000ull, "speed");
    // 3500000000 shows as 3.50 GFLOPS, so FLOP counts step by 1000, unlike byte counts.
    EXPECT_EQ("3.50 GFLOPS", speed->GetLabel());
    EXPECT_EQ(10008, speed->GetId());
    Check<CDlgFLOPCount, uint64_t>(speed, "speed", {{3500000000ull, UNCHANGED}, {999, "999 FLOPS"}});

    const wxDateTime date(15, wxDateTime::Dec, 2026, 9, 30, 0);
    // An invalid wxDateTime shows as an empty label, and setting it again is no change.
    auto* deadline = new CDlgDateTime(m_frame, wxID_ANY, wxDateTime(), "deadline");
    EXPECT_EQ("", deadline->GetLabel());
    // The expected text uses the same %c format, so the test follows whatever locale runs it.
    Check<CDlgDateTime, wxDateTime>(deadline, "deadline",
                                    {{wxDateTime(), UNCHANGED}, {date, date.Format("%c")}, {date, UNCHANGED}});
}

TEST_F(ValueLabelTest, ByteCountShowsANewTotalAtTheNextNewValue)
{
    auto* bytes = new CDlgByteCount(m_frame, wxID_ANY, 1536, "bytes");
    EXPECT_EQ("1.50 KB", bytes->GetLabel());
    // SetTotal alone does not relabel; the total appears at the next changed value, 2048 giving
    // 2.00/3.00 KB.
    bytes->SetTotal(3072);
    EXPECT_EQ("1.50 KB", bytes->GetLabel());
    bytes->SetValue(2048);
    EXPECT_EQ("2.00/3.00 KB", bytes->GetLabel());
    bytes->SetLabel(UNCHANGED);
    bytes->SetValue(2048);
    EXPECT_EQ(UNCHANGED, bytes->GetLabel());
}

TEST_F(ValueLabelTest, WidgetValueControls)
{
    auto* progress = new CWidgetProgress(m_frame, 0.5, wxSize(100, 16), "progress");
    EXPECT_EQ("50.00%", progress->GetText());
    const struct
    {
        double value;
        const char* text;
    } fractions[] = {{0.123456, "12.35%"}, {1, "100.00%"}, {250, "100%"}, {100, "100%"}, {0, "0.00%"}};
    for (const auto& c : fractions)
    {
        progress->SetValue(c.value);
        EXPECT_EQ(c.text, progress->GetText()) << c.value;
    }

    auto* rate = new CWidgetTransferRate(m_frame, 1536, "rate");
    EXPECT_EQ("1.50 KB", rate->GetLabel());
    // It shows amounts with no per-second unit: 512 as bytes and 3 << 30 as 3.00 GB.
    Check<CWidgetTransferRate, uint64_t>(rate, "rate",
                                         {{1536, UNCHANGED}, {512, "512 bytes"}, {uint64_t(3) << 30, "3.00 GB"}});

    auto* elapsed = new CWidgetElapsed(m_frame, wxTimeSpan(), "elapsed");
    EXPECT_EQ("00:00:00", elapsed->GetLabel());
    Check<CWidgetElapsed, wxTimeSpan>(
        elapsed, "elapsed", {{wxTimeSpan::Seconds(90061), "25:01:01"}, {wxTimeSpan::Seconds(90061), UNCHANGED}});
    auto* remaining = new CWidgetRemaining(m_frame, wxTimeSpan::Seconds(61), "remaining");
    // 61 seconds shows as 00:01:01; the remaining widget is checked only at construction.
    EXPECT_EQ("00:01:01", remaining->GetLabel());

    const wxDateTime date(1, wxDateTime::Jan, 2027, 12, 0, 0);
    auto* deadline = new CWidgetDeadline(m_frame, wxDateTime(), "deadline");
    EXPECT_EQ("", deadline->GetLabel());
    Check<CWidgetDeadline, wxDateTime>(deadline, "deadline", {{date, date.Format("%c")}, {date, UNCHANGED}});
}
} // namespace
