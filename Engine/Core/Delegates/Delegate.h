/*
 * Gathers the delegate headers behind one include and supplies macros that turn a name and a
 * parameter list into an alias of TDelegate or TMulticastDelegate.
 */
#pragma once

// The engine's delegates: single-cast TDelegate, TMulticastDelegate, and the declaration macros that name
// them. Each DECLARE_ line is an alias, so two declarations with the same signature are the same type.
#include "Delegates/DelegateHandle.h"
#include "Delegates/MulticastDelegate.h"
#include "Delegates/SinglecastDelegate.h"

// For example, DECLARE_DELEGATE_TwoParams(FOnHit, int32, float) gives using FOnHit =
// TDelegate<void(int32, float)>. The preprocessor splits arguments at commas, so a type such as
// TPair<int32, float> needs an alias of its own first.
#define DECLARE_DELEGATE(DelegateName) using DelegateName = TDelegate<void()>
#define DECLARE_DELEGATE_OneParam(DelegateName, P1) using DelegateName = TDelegate<void(P1)>
#define DECLARE_DELEGATE_TwoParams(DelegateName, P1, P2) using DelegateName = TDelegate<void(P1, P2)>
#define DECLARE_DELEGATE_ThreeParams(DelegateName, P1, P2, P3) using DelegateName = TDelegate<void(P1, P2, P3)>
#define DECLARE_DELEGATE_FourParams(DelegateName, P1, P2, P3, P4) using DelegateName = TDelegate<void(P1, P2, P3, P4)>

// In the RetVal forms the result type comes first and the delegate's name second.
#define DECLARE_DELEGATE_RetVal(RetVal, DelegateName) using DelegateName = TDelegate<RetVal()>
#define DECLARE_DELEGATE_RetVal_OneParam(RetVal, DelegateName, P1) using DelegateName = TDelegate<RetVal(P1)>
#define DECLARE_DELEGATE_RetVal_TwoParams(RetVal, DelegateName, P1, P2) using DelegateName = TDelegate<RetVal(P1, P2)>
#define DECLARE_DELEGATE_RetVal_ThreeParams(RetVal, DelegateName, P1, P2, P3)                                          \
    using DelegateName = TDelegate<RetVal(P1, P2, P3)>
#define DECLARE_DELEGATE_RetVal_FourParams(RetVal, DelegateName, P1, P2, P3, P4)                                       \
    using DelegateName = TDelegate<RetVal(P1, P2, P3, P4)>

// There are no RetVal forms here: TMulticastDelegate is defined for void signatures only, as many
// bindings have no single result to give.
#define DECLARE_MULTICAST_DELEGATE(DelegateName) using DelegateName = TMulticastDelegate<void()>
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, P1) using DelegateName = TMulticastDelegate<void(P1)>
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, P1, P2) using DelegateName = TMulticastDelegate<void(P1, P2)>
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, P1, P2, P3)                                               \
    using DelegateName = TMulticastDelegate<void(P1, P2, P3)>
#define DECLARE_MULTICAST_DELEGATE_FourParams(DelegateName, P1, P2, P3, P4)                                            \
    using DelegateName = TMulticastDelegate<void(P1, P2, P3, P4)>

// Ready-made aliases for callbacks without arguments; FCoreDelegates::OnPreExit uses the multicast
// one.
DECLARE_DELEGATE(FSimpleDelegate);
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
