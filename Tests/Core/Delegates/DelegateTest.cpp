#include "Delegates/Delegate.h"

#include "Text/String.h"

#include <type_traits>

// The declaration macros name the templates with their parameters in order, the result first.
namespace BwDelegateTest
{
DECLARE_DELEGATE_ThreeParams(FBwTestThree, int32, const FString&, float);
DECLARE_DELEGATE_RetVal_TwoParams(bool, FBwTestRetTwo, int32, FString);
DECLARE_MULTICAST_DELEGATE_FourParams(FBwTestFour, int32, int64, bool, const FString&);

static_assert(std::is_same_v<FBwTestThree, TDelegate<void(int32, const FString&, float)>>);
static_assert(std::is_same_v<FBwTestRetTwo, TDelegate<bool(int32, FString)>>);
static_assert(std::is_same_v<FBwTestFour, TMulticastDelegate<void(int32, int64, bool, const FString&)>>);
static_assert(std::is_same_v<FSimpleDelegate, TDelegate<void()>>);
static_assert(std::is_same_v<FSimpleMulticastDelegate, TMulticastDelegate<void()>>);
} // namespace BwDelegateTest
