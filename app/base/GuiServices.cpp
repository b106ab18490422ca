/*
 * Keeps a pointer to the one live services object; construction sets it, destruction clears it.
 */
#include "app/base/GuiServices.h"

#include <cassert>

namespace
{
CGuiServices* s_services = nullptr;
}

CGuiServices::CGuiServices()
{
    assert(!s_services);
    s_services = this;
}

CGuiServices::~CGuiServices()
{
    s_services = nullptr;
}

CGuiServices& CGuiServices::Get()
{
    assert(s_services);
    return *s_services;
}
