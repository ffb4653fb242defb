#include "curves/extended.h"

#include <cmath>
#include <cstring>

namespace curves {

#if defined(__x86_64__) || defined(__i386__)
long double extendedPi() {
    // The ten bytes of the x87 constant, least significant first: significand, sign and exponent.
    static const unsigned char bytes[10] = {0x35, 0xC2, 0x68, 0x21, 0xA2,
                                            0xDA, 0x0F, 0xC9, 0x00, 0x40};
    long double pi = 0;
    static_assert(sizeof(long double) >= sizeof bytes);
    std::memcpy(&pi, bytes, sizeof bytes);
    return pi;
}

long double x87Sin(long double a) {
    long double r;
    asm("fsin" : "=t"(r) : "0"(a));
    return r;
}

long double x87Cos(long double a) {
    long double r;
    asm("fcos" : "=t"(r) : "0"(a));
    return r;
}
#else
long double extendedPi() {
    return 0xC.90FDAA22168C235p-2L;
}

// No x87 unit: the values agree except for the nine tiny near-zero ones, whose sign and order of
// magnitude are the same but whose digits follow this library's exact argument reduction.
long double x87Sin(long double a) {
    return std::sin(a);
}
long double x87Cos(long double a) {
    return std::cos(a);
}
#endif

}  // namespace curves
