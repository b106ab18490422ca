#pragma once

#include "widgets/WidgetTimeSpan.h"

// The time a task is estimated to need still.
class CWidgetRemaining : public CWidgetTimeSpan
{
public:
    using CWidgetTimeSpan::CWidgetTimeSpan;
};
