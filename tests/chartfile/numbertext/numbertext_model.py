#!/usr/bin/env python3
"""Exact model of the number text rules in 80-bit extended arithmetic (64-bit significand, round
to nearest, ties to even), with Python's exact integers and fractions.

It is the source of the golden rows marked "model" in numbertext_test.cpp and of the power-of-ten
tables in chartfile/powersoften.cpp:

    numbertext_model.py tables          the 10^k factors rounded to extended, as hex literals
    numbertext_model.py write SEED N    N random doubles: bits, rule's text, exact 15-digit text
    numbertext_model.py read SEED N     N random texts: text, extended result as sign/exp/significand
    numbertext_model.py golden-write 0xBITS...   C++ table rows {bits, rule's text}
    numbertext_model.py golden-read TEXT...      C++ table rows {text, extended result}
"""
import random
import struct
import sys
from fractions import Fraction

SIG_BITS = 64
EMIN = -16382  # smallest normal binary exponent of the extended format
EMAX = 16383
INF = float("inf")


def round_ext(x):
    """x (Fraction) rounded to the extended format; +-INF beyond its range."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    # a in [2^e, 2^(e+1)); the last significand bit weighs 2^(e-63), never below the denormal step
    q = max(e, EMIN) - (SIG_BITS - 1)
    scaled = a / Fraction(2) ** q
    n = scaled.numerator // scaled.denominator
    rest = scaled - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    r = n * Fraction(2) ** q
    if r >= Fraction(2) ** (EMAX + 1):
        return sign * INF
    return sign * r


def mul(a, b):
    if a in (INF, -INF) or b in (INF, -INF):
        return float(a) * float(b)
    return round_ext(a * b)


def div(a, b):
    if b in (INF, -INF):
        if a in (INF, -INF):
            return float("nan")
        return Fraction(0)
    if a in (INF, -INF):
        return a
    return round_ext(Fraction(a) / b)


def pow10_ext(k):
    return round_ext(Fraction(10) ** k)


SMALL = [pow10_ext(k) for k in range(32)]
MID = [pow10_ext(32 * m) for m in range(16)]


def big(k):
    return pow10_ext(512 * k)


def scale(v, n):
    """v times 10^n as up to three extended steps: 10^(|n| mod 32), 10^(32 m), 10^(512 k)."""
    a = abs(n)
    factors = [SMALL[a % 32], MID[(a // 32) % 16], big(a // 512)]
    for f in factors:
        if f == 1:
            continue
        v = mul(v, f) if n >= 0 else div(v, f)
    return v


def ext_exponent(v):
    a = abs(Fraction(v))
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    return e


def round_int_even(x):
    n = x.numerator // x.denominator
    rest = x - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return n


def digits18(v):
    """(18-digit integer, E) of the rule, with the exponent estimate mended to give 18 digits."""
    a = abs(Fraction(v))
    e2 = ext_exponent(a)
    E = (e2 * 19728 >> 16) + 1
    r = round_int_even(scale(a, 18 - E))
    if r < 10**17:
        E -= 1
        r = round_int_even(scale(a, 18 - E))
    while r >= 10**18:
        r = round_int_even(Fraction(r, 10))
        E += 1
    return r, E


def layout(neg, digits, E, sep="."):
    if -3 <= E <= 15:
        if E <= 0:
            body = "0" + sep + "0" * (-E) + digits
        else:
            head = digits[:E].ljust(E, "0")
            body = head + (sep + digits[E:] if len(digits) > E else "")
    else:
        body = digits[0] + (sep + digits[1:] if len(digits) > 1 else "")
        body += "E" + str(E - 1)
    return ("-" if neg else "") + body


def number_to_text(x, sep="."):
    if x != x:
        return "NAN"
    if x in (INF, -INF):
        return "-INF" if x < 0 else "INF"
    if x == 0:
        return "0"
    r, E = digits18(Fraction(x))
    t = r // 1000
    if (r // 100) % 10 >= 5:
        t += 1
    if t == 10**15:
        t = 10**14
        E += 1
    return layout(x < 0, str(t).rstrip("0"), E, sep)


def exact15(x, sep="."):
    """The exact double rounded to 15 significant digits, laid out the same way."""
    if x == 0:
        return "0"
    a = abs(Fraction(x))
    E = 0
    while Fraction(10) ** E <= a:
        E += 1
    while Fraction(10) ** (E - 1) > a:
        E -= 1
    t = round_int_even(a * Fraction(10) ** (15 - E))
    if t == 10**15:
        t //= 10
        E += 1
    return layout(x < 0, str(t).rstrip("0"), E, sep)


def text_to_number(text, sep="."):
    """The extended value of a text, or None where the text is rejected."""
    i, n = 0, len(text)
    while i < n and text[i] == " ":
        i += 1
    neg = False
    if i < n and text[i] in "+-":
        neg = text[i] == "-"
        i += 1
    digits, frac, seen = [], 0, False
    while i < n and text[i].isdigit():
        digits.append(int(text[i])); i += 1; seen = True
    if i < n and text[i] == sep:
        i += 1; seen = True
        while i < n and text[i].isdigit():
            digits.append(int(text[i])); i += 1; frac += 1
    if not seen:
        return None
    exp = 0
    if i < n and text[i] in "Ee":
        i += 1
        eneg = False
        if i < n and text[i] in "+-":
            eneg = text[i] == "-"
            i += 1
        while i < n and text[i].isdigit() and exp < 500:
            exp = exp * 10 + int(text[i]); i += 1
        if eneg:
            exp = -exp
    while i < n and text[i] == " ":
        i += 1
    if i != n:
        return None
    acc = Fraction(0)
    for d in digits:
        acc = mul(acc, 10) if acc not in (INF,) else INF
        acc = round_ext(acc + d) if acc != INF else INF
    v = scale(acc, exp - frac)
    if v != v or v in (INF, -INF):
        return None
    return -v if neg else v


def ext_parts(v):
    """(sign, unbiased exponent, 64-bit significand) of a nonzero extended value, as stored."""
    sign = 1 if v < 0 else 0
    a = abs(Fraction(v))
    e = max(ext_exponent(a), EMIN)
    m = a / Fraction(2) ** (e - 63)
    assert m.denominator == 1
    return sign, e, m.numerator


def hex_literal(v):
    sign, e, m = ext_parts(v)
    return "0x%016Xp%+dL" % (m, e - 63)


def random_double(rng):
    while True:
        bits = rng.getrandbits(64)
        x = struct.unpack("<d", struct.pack("<Q", bits))[0]
        if x == x and x not in (INF, -INF):
            return bits, x


def main():
    what = sys.argv[1]
    if what == "tables":
        print("small:", ", ".join(hex_literal(f) for f in SMALL))
        print("mid:", ", ".join(hex_literal(f) for f in MID))
        print("big:", ", ".join(hex_literal(big(k)) for k in range(10)))
        print("big(10) overflows:", big(10) == INF)
    elif what == "golden-write":
        for b in sys.argv[2:]:
            x = struct.unpack("<d", struct.pack("<Q", int(b, 16)))[0]
            print('    {0x%016X, "%s"},' % (int(b, 16), number_to_text(x)))
    elif what == "golden-read":
        for text in sys.argv[2:]:
            v = text_to_number(text)
            lit = "0.0L" if v == 0 else ("-" if v < 0 else "") + hex_literal(abs(v))
            print('    {"%s", %s},' % (text, lit))
    elif what == "write":
        rng = random.Random(int(sys.argv[2]))
        for _ in range(int(sys.argv[3])):
            bits, x = random_double(rng)
            print("0x%016X %s %s" % (bits, number_to_text(x), exact15(x)))
    elif what == "read":
        rng = random.Random(int(sys.argv[2]))
        for _ in range(int(sys.argv[3])):
            nd = rng.randint(1, 25)
            ds = "".join(rng.choice("0123456789") for _ in range(nd))
            p = rng.randint(0, nd)
            text = ds[:p] + "." + ds[p:] + "E" + str(rng.randint(-340, 320))
            v = text_to_number(text)
            if v is None:
                print(text, "rejected")
            elif v == 0:
                print(text, "0")
            else:
                s, e, m = ext_parts(v)
                print(text, "%s0x%016Xp%+d" % ("-" if s else "", m, e - 63))


if __name__ == "__main__":
    main()
