#include "chartfile/numbertext/decimalseparator.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <initializer_list>

namespace chartfile {

namespace {

// The locale named for numbers, in the order the C library gives the variables.
const char* numericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

}  // namespace

char separatorFromText(const char* text) {
    return text && text[0] != '\0' && text[1] == '\0' ? text[0] : '.';
}

char localeDecimalSeparator() {
    // A locale object of our own: the process-wide one is Qt's to set and may have been changed.
    const locale_t locale = ::newlocale(LC_NUMERIC_MASK, numericLocaleName(), locale_t{});
    if (locale == locale_t{})
        return '.';
    const char separator = separatorFromText(::nl_langinfo_l(RADIXCHAR, locale));
    ::freelocale(locale);
    return separator;
}

void refreshDecimalSeparator() {
    DecimalSeparator = localeDecimalSeparator();
}

char DecimalSeparator = localeDecimalSeparator();

}  // namespace chartfile
