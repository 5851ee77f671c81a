/*
 * Turns the ring of recent presses into an ordered list and JSON text, and saves that into a
 * report's folder. The trail listens to the process-wide report event from Initialize to
 * Deinitialize; the event brings the folder, and the file shows the ring as it stands at that
 * moment. A failed save is logged and goes no further.
 */
#include "Players/BwClickTrail.h"

#include "BwLog.h"
#include "Engine/GameInstance.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Json/JsonObject.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"
#include "Json/JsonWriter.h"

#include <cmath>

namespace BwClickTrailPrivate
{
// Whole pixels, halves up: 10.5 is 11, 10.49 is 10.
double WholePixels(const double Value)
{
    // Halves go up for negatives too: -10.5 is -10, where std::round would give -11.
    return std::floor(Value + 0.5);
}
} // namespace BwClickTrailPrivate

TMulticastDelegate<void(const FString&)>& BwOnReportFolderWritten()
{
    static TMulticastDelegate<void(const FString&)> Event;
    return Event;
}

UBwClickTrail* UBwClickTrail::Get(const UObject* const WorldContextObject)
{
    UGameInstance* const GameInstance =
        WorldContextObject ? GetGameInstanceFromContextObject(WorldContextObject) : nullptr;
    return GameInstance ? GameInstance->GetSubsystem<UBwClickTrail>() : nullptr;
}

void UBwClickTrail::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    ReportHandle = BwOnReportFolderWritten().AddUObject(this, &UBwClickTrail::OnReportFolderWritten);
}

void UBwClickTrail::Deinitialize()
{
    // Unbound before the base class shuts down, so that a later report doesn't call into this
    // trail.
    BwOnReportFolderWritten().Remove(ReportHandle);
    ReportHandle.Reset();
    Super::Deinitialize();
}

TArray<FBwClick> UBwClickTrail::GetClicks() const
{
    const size_t Count = Clicks.Entries.size();
    TArray<FBwClick> Ordered;
    Ordered.reserve(Count);
    for (size_t Index = 0; Index < Count; ++Index)
    {
        // Next stays 0 until the ring is full, so a part-filled ring is read straight through.
        // Once full, Next is the oldest slot: with 50 entries and Next at 3, slots 3 to 49 come
        // first, then 0 to 2. An empty ring never gets here, so the remainder by Count is never by
        // zero.
        Ordered.push_back(Clicks.Entries[(Index + static_cast<size_t>(Clicks.Next)) % Count]);
    }
    return Ordered;
}

FString UBwClickTrail::ToJsonText() const
{
    using namespace BwClickTrailPrivate;
    TArray<TSharedPtr<FJsonValue>> List;
    for (const FBwClick& Click : GetClicks())
    {
        const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
        Object->SetStringField("utc", Click.Utc.ToIso8601());
        Object->SetStringField("input", Click.Input);
        Object->SetNumberField("x", WholePixels(Click.Screen.X));
        Object->SetNumberField("y", WholePixels(Click.Screen.Y));
        if (!Click.Hit.IsEmpty())
        {
            Object->SetStringField("hit", Click.Hit);
        }
        if (!Click.Tool.IsEmpty())
        {
            Object->SetStringField("tool", Click.Tool);
        }
        List.push_back(MakeShared<FJsonValueObject>(Object));
    }
    FString Text;
    FJsonSerializer::Serialize(List, FPrettyJsonStringWriterFactory::Create(&Text));
    return Text;
}

void UBwClickTrail::OnReportFolderWritten(const FString& Folder)
{
    if (Clicks.Entries.empty())
    {
        return;
    }
    const FString Path = FPaths::Combine(Folder, FString("clicks.json"));
    if (!FFileHelper::SaveStringToFile(ToJsonText(), Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
    {
        UE_LOG(LogBwCore, Warning, "Click trail: couldn't write it into the report (%s); the report goes without it.",
               *Path);
    }
}
