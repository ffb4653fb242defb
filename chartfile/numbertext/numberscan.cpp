/*
 * Runs the shared grammar steps over a whole text: spaces are skipped on both sides, and anything
 * still left turns a successful scan into TrailingCharacters.
 */
#include "chartfile/numbertext/numberscan.h"

#include "chartfile/numbertext/numbercursor.h"

namespace chartfile {

using numbercursor::Cursor;
using numbercursor::scanParts;

ScanResult scanNumber(std::string_view text, char decimalSeparator) {
    Cursor in(text);
    in.skipSpaces();
    ScanResult r = scanParts(in, decimalSeparator);
    if (r.failure != ScanFailure::None) {
        return r;
    }
    in.skipSpaces();
    if (!in.atEnd()) {
        r.failure = ScanFailure::TrailingCharacters;
    }
    return r;
}

}  // namespace chartfile
