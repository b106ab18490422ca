#pragma once

#include "library/client/PXCTypes.h"
#include "widgets/WidgetBase.h"

// The event log widget of a host's page; for now its title only.
class CWidgetEventLog : public CWidgetBase
{
public:
    CWidgetEventLog(wxWindow* parent, PXCHOST host);

private:
    PXCHOST m_host;
};
