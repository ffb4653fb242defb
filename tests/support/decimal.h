#pragma once

#include <charconv>
#include <string>

// An integer in decimal digits, never through the C library's locale, which the toolkit sets
// from the user's environment.
inline std::string decimal(long long n) {
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}
