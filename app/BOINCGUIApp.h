#pragma once

#include <wx/app.h>

#include "app/base/GuiServices.h"

class CInterface;
class CLogManager;
class CPXCClient;

constexpr const char* PROGRAM_VERSION = "1.0.1";

// The application object: starts the program's services, the client library and the main window, and
// takes them down again at exit.
class CBOINCGUIApp : public wxApp, public CGuiServices
{
public:
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

private:
    CLogManager* m_logManager = nullptr; // owned by the toolkit once installed
    CPXCClient* m_client = nullptr;
    CInterface* m_frame = nullptr; // destroyed by the toolkit when it closes
};

wxDECLARE_APP(CBOINCGUIApp);
