/* For the native check: zcc's math.h with every name renamed (rename.h). */
#include "../rename.h"
#include "../../../../zcc/include/math.h"
