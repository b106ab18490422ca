#pragma once

#include <memory>

#include <wx/app.h>

#include "app/base/GuiServices.h"

class CInterface;
class CLogManager;
class CPXCClient;
class wxLocale;

constexpr const char* PROGRAM_VERSION = "1.0.1";

// The application object: starts the program's services, the client library and the main window, and
// takes them down again at exit.
class CBOINCGUIApp : public wxApp, public CGuiServices
{
public:
    CBOINCGUIApp();
    ~CBOINCGUIApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

private:
    class wxLocale;
    CPXCClient* m_client = nullptr;
    CInterface* m_frame = nullptr; // destroyed by the toolkit when it closes
};

wxDECLARE_APP(CBOINCGUIApp);
