#pragma once

#include "library/client/PXCTypes.h"
#include "widgets/WidgetBase.h"

// The news widget of a host's page; for now its title only.
class CWidgetNews : public CWidgetBase
{
public:
    CWidgetNews(wxWindow* parent, PXCHOST host);

private:
    PXCHOST m_host;
};
