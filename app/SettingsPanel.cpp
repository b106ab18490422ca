/*
 * Builds one Preferences page: an intro line, then a checkbox per on/off setting, then a grid of
 * labelled number fields with their units, and at the foot a hidden line for a failed save. Each
 * field has its own refusal line under it. Every change goes straight to CProgramSettings::Set,
 * and the result decides whether a refusal, a save problem or nothing is shown. m_rows ties each
 * control back to its setting; FindRow uses it to route events, and the getters use it to read the
 * shown texts back out.
 */
#include "app/SettingsPanel.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace
{
// In pixels: the width at which the intro line breaks.
constexpr int WRAP_WIDTH = 420;
// Wider than the largest value any setting takes.
constexpr const char* WIDEST_NUMBER = "00000000";

// What the user reads beside a setting's control: its label and, for a number, the unit after the field.
struct CSettingText
{
    wxString label;
    wxString unit;
};

// Count has no text and gives an empty label and unit.
CSettingText TextOf(ESetting setting)
{
    switch (setting)
    {
    case ESetting::FailedTasksAlert:
        return {_("A task fails"), wxString()};
    case ESetting::HostLostAlert:
        return {_("The connection to a host is lost"), wxString()};
    case ESetting::HostBackAlert:
        return {_("A lost host is connected again"), wxString()};
    case ESetting::NewNoticesAlert:
        return {_("A client or a project posts a notice"), wxString()};
    case ESetting::ReconnectFirstWait:
        return {_("First wait:"), _("seconds")};
    case ESetting::ReconnectLongestWait:
        return {_("Longest wait:"), _("seconds")};
    case ESetting::EventLogLimit:
        return {_("Event log:"), _("messages per host (0 keeps all)")};
    case ESetting::HistoryRetention:
        return {_("Task history:"), _("days")};
    case ESetting::Count:
        break;
    }
    return {};
}

// A setting is a checkbox exactly when its range is 0 to 1. That holds for the four alerts; every
// number setting has a maximum far above 1.
bool IsSwitch(ESetting setting)
{
    const CSettingSpec& spec = CProgramSettings::GetSpec(setting);
    return spec.min == 0 && spec.max == 1;
}

// Shared by the refusal lines under the fields and the save problem at the foot.
wxColour RefusalColour()
{
    return wxColour(192, 0, 0);
}
} // namespace

CSettingsPanel::CSettingsPanel(wxWindow* parent, CProgramSettings& settings, const wxString& intro,
                               const std::vector<ESetting>& shown)
    : wxPanel(parent, wxID_ANY), m_settings(settings)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* introText = new wxStaticText(this, wxID_ANY, intro);
    introText->Wrap(WRAP_WIDTH);
    sizer->Add(introText, 0, wxALL, 10);
    auto* grid = new wxGridBagSizer(2, 6);
    // Switches go into the main sizer as they come, while the grid is added only after the loop.
    // On a mixed page, every switch therefore sits above every number field, whatever the order in
    // the list.
    for (ESetting setting : shown)
    {
        if (IsSwitch(setting))
            AddSwitch(sizer, setting);
        else
            AddNumber(grid, setting);
    }
    if (grid->IsEmpty())
        delete grid; // a page of switches only: no sizer owns it
    else
        sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_saveProblem = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_saveProblem->SetForegroundColour(RefusalColour());
    m_saveProblem->Hide();
    sizer->Add(m_saveProblem, 0, wxALL, 10);
    SetSizerAndFit(sizer);
}

void CSettingsPanel::AddSwitch(wxSizer* sizer, ESetting setting)
{
    CRow row{setting};
    row.check = new wxCheckBox(this, wxID_ANY, TextOf(setting).label, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, CProgramSettings::GetSpec(setting).key);
    // Any nonzero value shows as checked, though Load keeps a switch within 0 and 1.
    row.check->SetValue(m_settings.Get(setting) != 0);
    row.check->Bind(wxEVT_CHECKBOX, &CSettingsPanel::OnCheck, this);
    sizer->Add(row.check, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_rows.push_back(row);
}

void CSettingsPanel::AddNumber(wxGridBagSizer* grid, ESetting setting)
{
    const CSettingText text = TextOf(setting);
    const CSettingSpec& spec = CProgramSettings::GetSpec(setting);
    // Two lines each: the field, then its refusal.
    const int line =
        2 * static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const CRow& r) { return r.number; }));
    // The grid row counts only earlier number rows, since switch rows have a null number field.
    // For example, after two number fields the next one takes grid row 4 and its refusal row 5.
    CRow row{setting};
    grid->Add(new wxStaticText(this, wxID_ANY, text.label), wxGBPosition(line, 0), wxDefaultSpan,
              wxALIGN_CENTER_VERTICAL);
    row.number = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_RIGHT,
                                wxDefaultValidator, spec.key);
    // Every field of the program as wide, so that the fields and their units line up.
    row.number->SetInitialSize(row.number->GetSizeFromTextSize(row.number->GetTextExtent(WIDEST_NUMBER).x));
    // ChangeValue sends no wxEVT_TEXT, so filling the field does not run OnText or call Set.
    row.number->ChangeValue(wxString::Format("%ld", m_settings.Get(setting)));
    row.number->Bind(wxEVT_TEXT, &CSettingsPanel::OnText, this);
    grid->Add(row.number, wxGBPosition(line, 1), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, text.unit), wxGBPosition(line, 2), wxDefaultSpan,
              wxALIGN_CENTER_VERTICAL);
    // Under the field and its unit; one line high even while empty, so that the page does not jump.
    row.refusal = new wxStaticText(this, wxID_ANY, wxEmptyString);
    row.refusal->SetForegroundColour(RefusalColour());
    row.refusal->SetMinSize(wxSize(-1, row.refusal->GetCharHeight()));
    // The refusal spans the field and unit columns, leaving the label column empty.
    grid->Add(row.refusal, wxGBPosition(line + 1, 1), wxGBSpan(1, 2), wxBOTTOM, 4);
    m_rows.push_back(row);
}

// Returns a pointer into m_rows. Rows are only added in the constructor, so the pointer does not
// move once the page is built.
const CSettingsPanel::CRow* CSettingsPanel::FindRow(const wxWindow* control) const
{
    for (const CRow& row : m_rows)
    {
        if (row.check == control || row.number == control)
            return &row;
    }
    return nullptr;
}

// The first row with the setting: a switch row gives its checkbox, a number row its text field.
wxWindow* CSettingsPanel::GetControl(ESetting setting) const
{
    for (const CRow& row : m_rows)
    {
        if (row.setting == setting)
            return row.check ? static_cast<wxWindow*>(row.check) : row.number;
    }
    return nullptr;
}

// Switch rows have no refusal line, so a switch always gives an empty text.
wxString CSettingsPanel::GetRefusal(ESetting setting) const
{
    for (const CRow& row : m_rows)
    {
        if (row.setting == setting && row.refusal)
            return row.refusal->GetLabel();
    }
    return wxEmptyString;
}

wxString CSettingsPanel::GetSaveProblem() const
{
    return m_saveProblemText;
}

// A checkbox gives 0 or 1, which Check always accepts, so only a failed save can come back.
void CSettingsPanel::OnCheck(wxCommandEvent& event)
{
    if (const CRow* row = FindRow(static_cast<wxWindow*>(event.GetEventObject())))
        SetValue(row->setting, event.IsChecked() ? 1 : 0);
}

// Runs on every change to the text, so while a number is half typed it may be refused and then
// taken once it is complete. Set is called each time the text parses.
void CSettingsPanel::OnText(wxCommandEvent& event)
{
    const CRow* row = FindRow(static_cast<wxWindow*>(event.GetEventObject()));
    if (!row)
        return;
    const CSettingSpec& spec = CProgramSettings::GetSpec(row->setting);
    long value = 0;
    const wxString text = row->number->GetValue().Strip(wxString::both);
    // An empty field, stray characters or a number too big for long end here; the setting keeps
    // its last value.
    if (!text.ToLong(&value))
    {
        ShowRefusal(*row, wxString::Format(_("Enter a whole number from %ld to %ld."), spec.min, spec.max));
        return;
    }
    wxString why;
    // A successful save also clears an earlier save problem left by any field on the page.
    if (m_settings.Set(row->setting, value, why))
    {
        ShowRefusal(*row, wxEmptyString);
        ShowSaveProblem(wxEmptyString);
        return;
    }
    // Taken but not saved: the value stands, the page says it will not last.
    if (m_settings.Get(row->setting) == value)
    {
        ShowRefusal(*row, wxEmptyString);
        ShowSaveProblem(why);
        return;
    }
    ShowRefusal(*row, why);
}

void CSettingsPanel::SetValue(ESetting setting, long value)
{
    wxString why;
    ShowSaveProblem(m_settings.Set(setting, value, why) ? wxString() : why);
}

// Only for number rows: on a switch row the field and refusal pointers are null.
void CSettingsPanel::ShowRefusal(const CRow& row, const wxString& why)
{
    row.refusal->SetLabel(why);
    // The pink background marks the field for as long as the refusal line says why.
    row.number->SetBackgroundColour(why.empty() ? wxNullColour : wxColour(255, 224, 224));
    row.number->Refresh();
    // The refusal's width changes, so the grid is laid out again.
    Layout();
}

void CSettingsPanel::ShowSaveProblem(const wxString& why)
{
    // Returns early on the same text, so repeated keystrokes that hit the same save failure do not
    // refit the window each time.
    if (why == m_saveProblemText)
        return;
    m_saveProblemText = why;
    m_saveProblem->SetLabel(why); // broken into lines around the file's name, which cannot be broken
    m_saveProblem->Show(!why.empty());
    // The page, and the window around it, take the lines in or give them back.
    GetSizer()->SetSizeHints(this);
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->Fit();
    Layout();
}
