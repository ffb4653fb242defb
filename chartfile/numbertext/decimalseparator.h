#pragma once

// The decimal separator in force for writing and reading number text.
namespace chartfile {

// Read at start and again whenever the user's regional settings change.
extern char DecimalSeparator;

// The first character of the user's numeric locale's decimal separator when that is exactly one
// byte long, "." otherwise or when it cannot be read.
char localeDecimalSeparator();

// DecimalSeparator = localeDecimalSeparator().
void refreshDecimalSeparator();

// The one-character rule on a locale's separator text: "," -> ',', "" or a longer text -> '.'.
char separatorFromText(const char* text);

}  // namespace chartfile
