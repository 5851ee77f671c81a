/*
 * Defines the single counter shared by multicast delegates of every signature.
 */
#include "Delegates/MulticastDelegate.h"

std::atomic<uint64> BwDelegatePrivate::GMulticastBindingsMade{0};
