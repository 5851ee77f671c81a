#include "InputTestTypes.h"
