#pragma once

#include <functional>

// Runs one event handler to completion under a wait cursor. Whatever it throws stops here, where
// the event is dispatched, and is shown in the error box once the cursor is back; an exception must
// never cross the event loop. What the handler changed before the error stays changed. Running
// out of memory is an error too ("Out of memory"), unless the handler says more.
void runHandler(const std::function<void()>& handler);
