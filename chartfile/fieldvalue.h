#pragma once

#include <string_view>

// What one field of a delimited text file holds. Every field becomes a value here, in one place,
// so that another kind of field (a time, say) is read by adding it here.
namespace chartfile {

struct FieldValue {
    enum class Kind {
        number,     // `value` holds it
        missing,    // empty, NaN, nan or NA: no point there
        notNumber,  // anything else
        tooLarge,   // a number beyond the range of a double
        notTime,    // in a column of times, anything but a date and time or a missing value
    };
    Kind kind = Kind::missing;
    double value = 0;
};

// The value of a field, blanks around it ignored: a decimal number with `decimal` ('.' or ',') as
// its separator, an optional sign and exponent, correctly rounded to the nearest double ("0.1" ->
// 0x1.999999999999ap-4, "1e-400" -> 0, "1e400" -> tooLarge, "inf" -> infinity).
FieldValue fieldValue(std::string_view field, char decimal);

// The value of a field of a column of times, blanks around it ignored: an ISO 8601 date or date
// and time (see chartfile/timetext/datetimetext.h) as seconds since the epoch; empty, NaN, nan or
// NA is missing; anything else, a number included, is notTime.
FieldValue timeFieldValue(std::string_view field);
// The same for the fields of a column in a row, the local time zone's offsets kept in `clock`.
class LocalClock;
FieldValue timeFieldValue(std::string_view field, LocalClock& clock);

}  // namespace chartfile
