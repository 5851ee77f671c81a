#include "BwCoreModule.h"

IMPLEMENT_MODULE(FBwCoreModule, BwCore)
