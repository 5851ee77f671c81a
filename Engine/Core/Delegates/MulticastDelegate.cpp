#include "Delegates/MulticastDelegate.h"

uint64 BwDelegatePrivate::GMulticastBindingsMade = 0;
