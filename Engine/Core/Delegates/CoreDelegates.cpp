/*
 * Defines the storage of the two process-wide delegates, both starting unbound.
 */
#include "Delegates/CoreDelegates.h"

FSimpleMulticastDelegate FCoreDelegates::OnPreExit;
FCoreDelegates::FMountPak FCoreDelegates::MountPak;
