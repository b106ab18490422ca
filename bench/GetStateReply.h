#pragma once

#include <string>

// A get_state reply in the shape a core client sends, with the given number of tasks (workunit and result each),
// in UTF-8. Deterministic: the same count gives the same bytes.
std::string MakeGetStateReply(int results);
