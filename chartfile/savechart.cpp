#include "savechart.h"
