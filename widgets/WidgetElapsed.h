#pragma once

#include "widgets/WidgetTimeSpan.h"

// The time a task has run.
class CWidgetElapsed : public CWidgetTimeSpan
{
public:
    using CWidgetTimeSpan::CWidgetTimeSpan;
};
