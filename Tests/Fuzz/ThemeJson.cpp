// A folder theme's theme.json: read, it is a theme entry whose texts, lists and numbers keep within their
// limits; refused, it gives one of the reasons a folder theme is skipped with.
#include "BwFuzz.h"
#include "Theme/Folder/BwFolderThemeEntry.h"

#include <cmath>

namespace BwFuzzThemeJsonPrivate
{
// These two must match in full. The third reason carries a format number, so IsKnownReason can
// only compare its start.
const char* const Reasons[] = {"its theme.json isn't valid JSON", "its theme.json has no Format"};

bool IsKnownReason(const FString& Reason)
{
    for (const char* const Known : Reasons)
    {
        if (Reason.Equals(Known, ESearchCase::CaseSensitive))
        {
            return true;
        }
    }
    return Reason.StartsWith("it's made for a newer version of the game (format ", ESearchCase::CaseSensitive);
}

// Both bounds count as inside, and an unset value passes. NaN and infinity fail even where the
// bounds are wide.
bool InRange(const TOptional<float>& Value, const float Bottom, const float Top)
{
    return !Value || (std::isfinite(*Value) && *Value >= Bottom && *Value <= Top);
}

// Called once for each of the entry's three maps of looks, which share the same limits.
void CheckLooks(const TMap<FName, FBwFolderThemeLook>& Looks)
{
    for (const auto& [Key, Look] : Looks)
    {
        BW_FUZZ_CHECK(!Key.IsNone() && Key.ToString().Len() <= 64, "a look's key of %d bytes", Key.ToString().Len());
        BW_FUZZ_CHECK(InRange(Look.Size, 1.0f, 10000.0f) && InRange(Look.HatHeight, 0.05f, 1.0f) &&
                          InRange(Look.FrontYaw, -360.0f, 360.0f),
                      "a look's numbers out of their ranges");
        // Len counts bytes, so the limit is 4 * 32 = 128: room for 32 characters of four bytes,
        // the longest UTF-8 has.
        BW_FUZZ_CHECK(Look.Name.Len() <= 4 * 32, "a look's name of %d bytes", Look.Name.Len());
    }
}
} // namespace BwFuzzThemeJsonPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzThemeJsonPrivate;
    BwFuzz::FInput Input(Data, Size);
    FBwThemeEntry Entry;
    Entry.Name = "Fuzz";
    FString Reason;
    if (!BwReadFolderThemeJson(Input.TakeRestText(), Entry, Reason))
    {
        BW_FUZZ_CHECK(IsKnownReason(Reason), "refused with an unknown reason: %s", *Reason);
        return 0;
    }
    // Reason starts empty and is passed in by reference, so a successful read must leave it
    // untouched.
    BW_FUZZ_CHECK(Reason.IsEmpty(), "read with a reason: %s", *Reason);
    BW_FUZZ_CHECK(!Entry.DisplayName.IsEmpty() && Entry.DisplayName.Len() <= 4 * 64, "a display name of %d bytes",
                  Entry.DisplayName.Len());
    BW_FUZZ_CHECK(InRange(Entry.BeamOpacity, 0.0f, 1.0f) && InRange(Entry.HomeBaseSize, 50.0f, 2000.0f),
                  "a number out of its range");
    // Unlike InRange, the bounds are shut out here: 359.9 passes and 360 fails, while a look's
    // FrontYaw may be exactly 360.
    BW_FUZZ_CHECK(std::isfinite(Entry.ModelYaw) && std::fabs(Entry.ModelYaw) < 360.0f, "a model yaw of %f",
                  Entry.ModelYaw);
    BW_FUZZ_CHECK(Entry.MegaWords.size() <= 20, "%zu mega words", Entry.MegaWords.size());
    for (const auto& [Moment, Lines] : Entry.AILines)
    {
        BW_FUZZ_CHECK(Lines.size() <= 20, "%zu lines for %s", Lines.size(), *Moment.ToString());
    }
    // An unset MaxWords passes. The message uses value_or(0) so that it never dereferences an
    // unset value.
    BW_FUZZ_CHECK(!Entry.MaxWords || (*Entry.MaxWords >= 1 && *Entry.MaxWords <= 8), "MaxWords %d",
                  Entry.MaxWords.value_or(0));
    // The limit is again in bytes, 4 * 800 = 3200, and a theme without lore passes.
    BW_FUZZ_CHECK(!Entry.Lore || Entry.Lore->Len() <= 4 * 800, "a lore of %d bytes", Entry.Lore->Len());
    CheckLooks(Entry.Towers);
    CheckLooks(Entry.Enemies);
    CheckLooks(Entry.Foliage);
    return 0;
}
