/*
 * Shows one host's computer as the client state last held it, in a fitted dialog of label and
 * value rows. CreateControls fetches the host record once, sets the title from its domain name and
 * adds rows through AddRow. This keeps the flex grid filled with label and value windows in
 * alternating pairs, which GetRowValue relies on to find a value by its label. Values not reported
 * show a fixed placeholder, and the dialog is not refreshed after it is built.
 */
#include "dialogs/DlgHostDetails.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/base/DisplayFormat.h"
#include "dialogs/labels/DlgFLOPCount.h"
#include "dialogs/labels/DlgStaticText.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"

namespace
{
constexpr wxWindowID ID_DLGHOSTDETAILS = 10100;
constexpr int LABEL_COLUMN_GAP = 12;

// Used for both coprocessor lists. A count above 1 comes first, so two devices named X give "2 x
// X", and a single device gives just "X".
template <class Coproc> wxString CoprocessorLine(const Coproc& device)
{
    const wxString name = DecodeClientText(device.GetName());
    if (device.GetCount() > 1)
        return wxString::Format(_("%u x %s"), device.GetCount(), name);
    return name;
}
} // namespace

CDlgHostDetails::CDlgHostDetails(wxWindow* parent, PXCHOST host)
    : wxDialog(parent, ID_DLGHOSTDETAILS, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      m_host(host)
{
    CreateControls();
}

wxString CDlgHostDetails::GetRowValue(const wxString& label) const
{
    // Steps over pairs: item i is a label and i + 1 is its value. The i + 1 < count test keeps an
    // unpaired last item from being read.
    for (size_t i = 0; i + 1 < m_grid->GetItemCount(); i += 2)
    {
        const wxWindow* labelWindow = m_grid->GetItem(i)->GetWindow();
        if (labelWindow && labelWindow->GetLabel() == label)
            return m_grid->GetItem(i + 1)->GetWindow()->GetLabel();
    }
    return wxString();
}

void CDlgHostDetails::CreateControls()
{
    CPXCHost host;
    CPXCClient::GetClientState()->GetHost(m_host, &host);
    const wxString name = DecodeClientText(host.GetDomainName());
    SetTitle(wxString::Format(_("Paxmere-Kestrin - Host Details - %s"), name));

    auto* top = new wxBoxSizer(wxVERTICAL);
    // Two columns, with 4 pixels between rows and LABEL_COLUMN_GAP between label and value. Only
    // the value column grows.
    m_grid = new wxFlexGridSizer(0, 2, 4, LABEL_COLUMN_GAP);
    m_grid->AddGrowableCol(1);
    top->Add(m_grid, 1, wxEXPAND | wxALL, 10);

    const wxString none = _("not reported yet");
    auto orNone = [&](const wxString& text) { return text.empty() ? none : text; };
    AddRow(_("Name:"), orNone(name));
    AddRow(_("Operating system:"),
           orNone(wxString(DecodeClientText(host.GetOSName()) + " " + DecodeClientText(host.GetOSVersion())).Trim()));
    AddRow(_("Processor:"), orNone(DecodeClientText(host.GetProcessorModel())));
    // A zero count, memory size or disk total counts as not reported. Free disk is shown only when
    // the total is known.
    AddRow(_("Processors:"), host.GetProcessorCount() ? wxString::Format("%u", host.GetProcessorCount()) : none);
    AddRow(_("Memory:"), host.GetMemorySize() ? FormatByteCount(host.GetMemorySize(), 0) : none);
    AddRow(_("Disk free:"), host.GetDiskTotal() ? FormatByteCount(host.GetDiskFree(), host.GetDiskTotal()) : none);
    AddRow(_("Core client:"), orNone(FormatClientVersion(host.GetClientMajorVersion(), host.GetClientMinorVersion(),
                                                         host.GetClientRelease())));

    wxString coprocessors;
    // Devices from both lists are joined one per line, with no leading newline.
    for (const auto& device : host.GetNvidiaCoprocs())
        coprocessors += (coprocessors.empty() ? "" : "\n") + CoprocessorLine(device);
    for (const auto& device : host.GetAMDCoprocs())
        coprocessors += (coprocessors.empty() ? "" : "\n") + CoprocessorLine(device);
    AddRow(_("Coprocessors:"), coprocessors.empty() ? _("none") : coprocessors);

    // The speed row is added directly because its value is a different control. It still keeps the
    // label and value pairing.
    m_grid->Add(new CDlgStaticText(this, wxID_STATIC, _("Floating-point speed:"), "staticText"), 0,
                wxALIGN_RIGHT | wxALIGN_TOP);
    m_grid->Add(new CDlgFLOPCount(this, host.GetFloatingPointSpeed(), "staticText"), 0, wxALIGN_LEFT | wxALIGN_TOP);

    top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // The dialog takes the size its contents need.
    SetSizerAndFit(top);
}

void CDlgHostDetails::AddRow(const wxString& label, const wxString& value)
{
    m_grid->Add(new CDlgStaticText(this, wxID_STATIC, label, "staticText"), 0, wxALIGN_RIGHT | wxALIGN_TOP);
    m_grid->Add(new CDlgStaticText(this, wxID_STATIC, value, "staticText"), 0, wxALIGN_LEFT | wxALIGN_TOP);
}
