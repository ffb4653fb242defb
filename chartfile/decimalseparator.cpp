#include "decimalseparator.h"
