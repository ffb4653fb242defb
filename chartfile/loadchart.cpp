#include "loadchart.h"
