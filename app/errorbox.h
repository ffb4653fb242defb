#pragma once

#include <string>

// The text of the error box: the message with "." appended when it is not empty and its last
// byte, as an unsigned value, is greater than "." ("Stream write error" gets one, "List index out
// of bounds (0)" and "Done." do not).
std::string errorBoxText(std::string message);

// Shows the message in a modal box owned by the application: stop icon, one OK button, the
// application's title as caption; every other window is disabled until OK.
void showErrorBox(const std::string& message);
