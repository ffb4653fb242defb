#pragma once

#include "chart/scale/tickchoice.h"

// chooseTicks as first written, without its shortcuts (see tickreference.cpp).
TickChoice referenceTicks(double min, double max, double pixels, const TextExtent& extent,
                          char decimalSeparator);
