#include "BwCoreTestsModule.h"

IMPLEMENT_MODULE(FBwCoreTestsModule, BwCoreTests)
