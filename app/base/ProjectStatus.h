#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "library/client/PXCTypes.h"

class CPXCProject;

// The texts that a project's card and details dialog show for what a volunteer checks. `now` is the local clock,
// against which a back-off is measured.

// Two decimals with thousands separators.
wxString FormatCredit(double credit);
// The share, and its part of the host's total share when there is one: "100 (33.33%)".
wxString FormatResourceShare(uint32_t share, uint64_t totalShare);
// Why a scheduler request is pending; empty for none.
wxString FormatSchedulerReason(int32_t reason);
// In progress, pending and why, backed off until when; empty when none is planned.
wxString FormatSchedulerRequest(const CPXCProject& project, const wxDateTime& now);
// One line: suspended, no new tasks, the scheduler request; "Active" when none of them applies.
wxString FormatProjectStatus(const CPXCProject& project, const wxDateTime& now);

// The sum of the resource shares of the host's projects in the library's model.
uint64_t TotalResourceShare(PXCHOST host);
