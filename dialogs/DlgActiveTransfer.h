/*
 * Declares the transfer details dialog, which overrides the CreateControls and Fill hooks of its
 * base class. It keeps the host and transfer handles, plus pointers to the value controls. Those
 * pointers stay null until CreateControls runs, and the window owns the controls they point to.
 */
#pragma once

#include "dialogs/DlgObjectDetails.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CDlgByteCount;
class CDlgByteRate;
class CDlgProgress;
class CDlgStaticText;
class CDlgTimeSpan;
class CPXCTransfer;

// Every detail of one file transfer, kept current while the dialog is open.
class CDlgActiveTransfer : public CDlgObjectDetails
{
public:
    CDlgActiveTransfer(PXCHOST host, PXCTRANSFER transfer);

private:
    void CreateControls() override;
    void Fill(bool opening) override;
    void FillValues(const CPXCTransfer& transfer);

    void OnTransferUpdate(CPXCTransferEvent& event);
    void OnTransferDelete(CPXCTransferEvent& event);

    PXCHOST m_host;
    PXCTRANSFER m_transfer;
    // These pointers are set by CreateControls and read by FillValues and OnTransferDelete.
    CDlgStaticText* m_project = nullptr;
    CDlgStaticText* m_name = nullptr;
    CDlgProgress* m_progress = nullptr;
    CDlgByteCount* m_size = nullptr;
    CDlgTimeSpan* m_elapsed = nullptr;
    CDlgByteRate* m_speed = nullptr;
    CDlgStaticText* m_status = nullptr;

    wxDECLARE_EVENT_TABLE();
};
