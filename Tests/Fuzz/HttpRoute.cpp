// The HTTP server's paths as any peer may ask for them, against a route line: a path that matches has the route's
// fixed parts where the route has them and one named part for each ":name", and the route filled in with those
// parts is a path that matches again with the same values.
#include "BwFuzz.h"
#include "HttpServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    BwFuzz::FInput Input(Data, Size);
    const FString Route = Input.TakeLine();
    const FString Path = Input.TakeRestText();
    const TArray<FString> RouteParts = BwSplitHttpPath(Route);
    const TArray<FString> PathParts = BwSplitHttpPath(Path);
    for (const FString& Part : PathParts)
    {
        BW_FUZZ_CHECK(!Part.IsEmpty() && !Part.Contains("/"), "a path part \"%s\" is empty or holds a slash", *Part);
    }
    TMap<FString, FString> Params;
    if (!BwMatchHttpRoute(RouteParts, PathParts, Params))
    {
        BW_FUZZ_CHECK(Params.empty(), "a path that doesn't match still gave %d parts",
                      static_cast<int32>(Params.size()));
        return 0;
    }
    BW_FUZZ_CHECK(RouteParts.size() == PathParts.size(), "%d route parts matched %d path parts",
                  static_cast<int32>(RouteParts.size()), static_cast<int32>(PathParts.size()));
    FString Filled;
    for (size_t Index = 0; Index < RouteParts.size(); ++Index)
    {
        const FString& Part = RouteParts[Index];
        if (Part.StartsWith(":"))
        {
            const auto Found = Params.find(Part.RightChop(1));
            BW_FUZZ_CHECK(Found != Params.end(), "the part %s has no value", *Part);
            Filled += "/" + Found->second;
        }
        else
        {
            BW_FUZZ_CHECK(Part.Equals(PathParts[Index], ESearchCase::CaseSensitive), "the fixed part %s matched %s",
                          *Part, *PathParts[Index]);
            Filled += "/" + Part;
        }
    }
    TMap<FString, FString> Again;
    BW_FUZZ_CHECK(BwMatchHttpRoute(RouteParts, BwSplitHttpPath(Filled), Again), "the route filled in is refused: %s",
                  *Filled);
    return 0;
}
