#pragma once

#include <vector>

#include <wx/panel.h>

#include "app/ProgramSettings.h"

class wxCheckBox;
class wxGridBagSizer;
class wxStaticText;
class wxTextCtrl;

// A page of Preferences: a control per setting, each change set at once. A value the setting does not take is
// refused beside its field, a save that failed is said at the foot of the page, and neither is hidden.
class CSettingsPanel : public wxPanel
{
public:
    CSettingsPanel(wxWindow* parent, CProgramSettings& settings, const wxString& intro,
                   const std::vector<ESetting>& shown);

    // The control of a setting: a wxCheckBox for a switch, a wxTextCtrl for a number; null when not shown.
    wxWindow* GetControl(ESetting setting) const;
    // Why the field's value was refused, empty when it was taken.
    wxString GetRefusal(ESetting setting) const;
    // Why the last change was not saved, empty when it was.
    wxString GetSaveProblem() const;

private:
    struct CRow
    {
        ESetting setting;
        wxCheckBox* check = nullptr;
        wxTextCtrl* number = nullptr;
        wxStaticText* refusal = nullptr;
    };

    void AddSwitch(wxSizer* sizer, ESetting setting);
    void AddNumber(wxGridBagSizer* grid, ESetting setting);
    const CRow* FindRow(const wxWindow* control) const;
    void OnCheck(wxCommandEvent& event);
    void OnText(wxCommandEvent& event);
    void SetValue(ESetting setting, long value);
    void ShowRefusal(const CRow& row, const wxString& why);
    void ShowSaveProblem(const wxString& why);

    CProgramSettings& m_settings;
    std::vector<CRow> m_rows;
    wxStaticText* m_saveProblem = nullptr;
    wxString m_saveProblemText; // as said, before it was broken into lines
};
