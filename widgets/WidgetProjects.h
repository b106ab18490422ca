#pragma once

#include "library/client/PXCTypes.h"
#include "widgets/WidgetBase.h"

// The projects widget of a host's page; for now its title only.
class CWidgetProjects : public CWidgetBase
{
public:
    CWidgetProjects(wxWindow* parent, PXCHOST host);

private:
    PXCHOST m_host;
};
