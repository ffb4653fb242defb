#include "decimalseparator.h"

// stub: not built yet
namespace chartfile {
char DecimalSeparator = '.';
char localeDecimalSeparator() { return '.'; }
void refreshDecimalSeparator() {}
}  // namespace chartfile
