/*
 * Defines the process-wide map loading delegates, which UEngine::LoadMap broadcasts.
 */
#include "Engine/CoreUObjectDelegates.h"

#include "Text/String.h"

FCoreUObjectDelegates::FPreLoadMapDelegate FCoreUObjectDelegates::PreLoadMap;
FCoreUObjectDelegates::FPostLoadMapDelegate FCoreUObjectDelegates::PostLoadMapWithWorld;
