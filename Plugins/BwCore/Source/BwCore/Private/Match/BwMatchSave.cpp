/*
 * Keeps one match save in a profile slot, decides whether it can be continued, and turns it into
 * the travel options that host it again. Text from the file is checked against narrow character
 * rules before it's pasted into an address, because "?" and "=" have a meaning there. Loading and
 * saving go through the profile store: Save stamps the current version, LoadForContinue insists on
 * it, and MarkFinished writes back without touching it. The free functions supply the keys and
 * names that towers and players are saved under, and a checksum line for comparing the towers
 * before and after a continue.
 */
#include "Match/BwMatchSave.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "Hash/Crc.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwProfileSlots.h"
#include "Profile/BwProfileStore.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwMatchSavePrivate
{
// The save's version this build writes and reads.
constexpr int32 SaveVersion = 1;

// Only ASCII passes. The characters that separate things in an address or a list ("?", "=", "/",
// ",", ":", "~") are left out on purpose, and the checks below rely on that.
bool IsNameCharacter(const char Character)
{
    return (Character >= 'A' && Character <= 'Z') || (Character >= 'a' && Character <= 'z') ||
           (Character >= '0' && Character <= '9') || Character == '_' || Character == '-' || Character == '.' ||
           Character == ' ';
}

// Letters, digits, spaces, "_", "-" and ".": what preset, teammate and level names are made of.
bool IsName(const FString& Text)
{
    const std::string& Characters = Text.ToStdString();
    // The trimmed test refuses empty text and text of spaces only; std::all_of alone would accept
    // both.
    return !Text.TrimStartAndEnd().IsEmpty() && std::all_of(Characters.begin(), Characters.end(), IsNameCharacter);
}

// A level's short name or package path: names joined by "/".
bool IsMapName(const FString& Text)
{
    TArray<FString> Parts;
    // Empty pieces are kept, so that a doubled slash shows up as an empty name and is refused.
    Text.ParseIntoArray(Parts, "/", false);
    const bool bRooted = Text.StartsWith("/");
    // A leading "/" makes the first piece empty, so the check starts at the second:
    // "/Game/Maps/L_Meadow" splits into "", "Game", "Maps", "L_Meadow". Spaces, which IsName
    // allows, are refused in each piece.
    for (size_t Index = bRooted ? 1 : 0; Index < Parts.size(); ++Index)
    {
        if (!IsName(Parts[Index]) || Parts[Index].Contains(" "))
        {
            return false;
        }
    }
    return !Parts.empty();
}

// Teammates' names joined by ",".
bool IsNameList(const FString& Text)
{
    TArray<FString> Names;
    // Keeping empty pieces makes "Ann,,Ben" fail on its middle name instead of passing as two
    // names.
    Text.ParseIntoArray(Names, ",", false);
    return std::all_of(Names.begin(), Names.end(), [](const FString& Name) { return IsName(Name); });
}

// Checks the alphabet, not the form of the number: enough to keep separators out of the address,
// but no proof that the text parses.
bool IsNumber(const FString& Text)
{
    const std::string& Characters = Text.ToStdString();
    return !Text.IsEmpty() && std::all_of(Characters.begin(), Characters.end(),
                                          [](const char Character)
                                          {
                                              return (Character >= '0' && Character <= '9') || Character == '.' ||
                                                     Character == '-' || Character == '+' || Character == 'e' ||
                                                     Character == 'E';
                                          });
}

// "Key:Value" pieces joined by "," ("~" may stand for ":", as in a typed address); empty for all values at 1.
bool IsDifficultyValues(const FString& Text)
{
    TArray<FString> Pieces;
    Text.ParseIntoArray(Pieces, ",", false);
    return Text.IsEmpty() || std::all_of(Pieces.begin(), Pieces.end(),
                                         [](const FString& Piece)
                                         {
                                             FString Key;
                                             FString Value;
                                             // ":" is tried first and "~" only when there is none.
                                             // "Speed~1.5" gives the key "Speed" and the value
                                             // "1.5"; "Speed:1~2" fails, as "1~2" is no number.
                                             const bool bSplit =
                                                 Piece.Split(":", &Key, &Value) || Piece.Split("~", &Key, &Value);
                                             return bSplit && IsName(Key) && !Key.Contains(" ") && IsNumber(Value);
                                         });
}
} // namespace BwMatchSavePrivate

FString BwSaveKeyOf(const ABwPlayerState& Player)
{
    return Player.UnderstudyForKey.IsEmpty() ? Player.PlayerKey : Player.UnderstudyForKey;
}

FString BwTowerOwnerKey(const ABwTowerBase& Tower)
{
    if (const ABwPlayerState* const Owner = Tower.GetOwningPlayer())
    {
        return BwSaveKeyOf(*Owner);
    }
    return Tower.OwnerKey;
}

const UBwTowerDefinition* BwFindTowerDefinition(const UBwGameRules& Rules, const ABwTowerBase& Tower)
{
    const FBwTowerSpec& Spec = Tower.Spec;
    // A merged tower can look like one of the kinds it was made from, so it's turned away before
    // the search.
    if (Spec.Generation > 0)
    {
        return nullptr;
    }
    for (const TObjectPtr<UBwTowerDefinition>& Kind : Rules.Towers)
    {
        if (Kind && Kind->Spec.Look == Spec.Look && Kind->Spec.DisplayName.EqualTo(Spec.DisplayName))
        {
            return Kind.Get();
        }
    }
    return nullptr;
}

const UBwTowerDefinition* BwFindTowerDefinitionNamed(const UBwGameRules& Rules, const FString& Name)
{
    if (Name.IsEmpty())
    {
        return nullptr;
    }
    for (const TObjectPtr<UBwTowerDefinition>& Kind : Rules.Towers)
    {
        if (Kind && Kind->GetName().Equals(Name, ESearchCase::IgnoreCase))
        {
            return Kind.Get();
        }
    }
    return nullptr;
}

FString UBwMatchSave::GetSlotName()
{
    return BwSlotNameWithProfileSwitch("BwMatchSave");
}

UBwMatchSave* UBwMatchSave::Load()
{
    return Cast<UBwMatchSave>(FBwProfileStore::Get().Load(GetSlotName(), StaticClass()));
}

UBwMatchSave* UBwMatchSave::LoadForContinue()
{
    UBwMatchSave* const Save = Load();
    // The version is checked only after this, so the log line appears just for a save that could
    // otherwise have been continued.
    if (!Save || Save->bFinished || Save->Map.IsEmpty() || Save->MatchId.IsEmpty())
    {
        return nullptr;
    }
    if (Save->Version != BwMatchSavePrivate::SaveVersion)
    {
        UE_LOG(LogBwCore, Log, "The saved game is from another version (%d, this one reads %d): it can't be continued.",
               Save->Version, BwMatchSavePrivate::SaveVersion);
        return nullptr;
    }
    return Save;
}

// Checks first and builds second, so a refused value never reaches a half-made address. The checks
// form one chain, and the refusal names the first value that fails.
FString UBwMatchSave::MakeTravelUrl(const bool bOverInternet, FString& OutRefusal) const
{
    using namespace BwMatchSavePrivate;
    OutRefusal.Empty();
    const bool bCustom = DifficultyName.Equals("Custom", ESearchCase::IgnoreCase);
    // Medium and an empty name are the default: neither is written to the address, so neither
    // needs a check.
    const bool bNamesDifficulty =
        !DifficultyName.IsEmpty() && !DifficultyName.Equals("Medium", ESearchCase::IgnoreCase);
    // The map isn't part of the text returned here, but the caller puts these options on the map's
    // address, so its name is checked with the rest.
    if (!IsMapName(Map))
    {
        OutRefusal = FString::Printf("its map \"%s\" is no level name", *Map);
    }
    else if (!AIPlayers.IsEmpty() && !IsNameList(AIPlayers))
    {
        OutRefusal = FString::Printf("its AI players \"%s\" are not names joined by commas", *AIPlayers);
    }
    else if (bNamesDifficulty && !bThemeTwist && !IsName(DifficultyName))
    {
        OutRefusal = FString::Printf("its difficulty \"%s\" is no name", *DifficultyName);
    }
    else if (bNamesDifficulty && bCustom && !IsDifficultyValues(DifficultyValues))
    {
        OutRefusal = FString::Printf("its difficulty values \"%s\" are not Key:Value pieces joined by commas",
                                     *DifficultyValues);
    }
    if (!OutRefusal.IsEmpty())
    {
        return FString();
    }
    // A LAN game that is endless and pure, with AI players "Ann,Ben", shared gold and Hard,
    // becomes "listen?bIsLanMatch?Continue?Mode=Endless?Pure?AI=Ann,Ben?Difficulty=Hard".
    FString Url = bOverInternet ? "listen?Continue" : "listen?bIsLanMatch?Continue";
    if (bEndless)
    {
        Url += "?Mode=Endless";
    }
    if (bSandbox)
    {
        Url += "?Sandbox";
    }
    if (bPure)
    {
        Url += "?Pure";
    }
    if (!AIPlayers.IsEmpty())
    {
        Url += "?AI=" + AIPlayers;
    }
    // Shared gold adds no option; only the two other modes are named.
    if (GoldMode == EBwGoldMode::Split)
    {
        Url += "?Gold=Split";
    }
    else if (GoldMode == EBwGoldMode::SharedIncome)
    {
        Url += "?Gold=SharedIncome";
    }
    if (bNamesDifficulty)
    {
        // The twist's real name and values stay in the save, where BwSavedThemeTwist picks them
        // up.
        Url += "?Difficulty=" + (bThemeTwist ? FString("ThemeTwist") : DifficultyName);
        if (bCustom)
        {
            Url += "?DifficultyValues=" + DifficultyValues;
            // The skill level goes along only with custom values, and only above 0; for a preset
            // it's left out.
            if (SkillLevel > 0)
            {
                Url += FString::Printf("?SkillLevel=%d", SkillLevel);
            }
        }
    }
    return Url;
}

FString UBwMatchSave::MakeTravelUrl(const bool bOverInternet) const
{
    FString Refusal;
    return MakeTravelUrl(bOverInternet, Refusal);
}

bool UBwMatchSave::Save(UBwMatchSave* Save)
{
    if (!Save)
    {
        return false;
    }
    // Stamped on every save, whatever the object held before, since LoadForContinue refuses other
    // versions.
    Save->Version = BwMatchSavePrivate::SaveVersion;
    return FBwProfileStore::Get().Save(Save, GetSlotName());
}

void UBwMatchSave::MarkFinished(const FString& MatchId)
{
    UBwMatchSave* const Stored = Load();
    // The slot may by now hold a different match, which must stay continuable, so the ids have to
    // agree. A save already finished isn't written again.
    if (!Stored || Stored->bFinished || !Stored->MatchId.Equals(MatchId, ESearchCase::IgnoreCase))
    {
        return;
    }
    Stored->bFinished = true;
    // Written back as stored: a save of another version stays of its version.
    if (!FBwProfileStore::Get().Save(Stored, GetSlotName()))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't mark the saved game finished: Continue may still offer it.");
    }
}

FString BwTowerChecksumLine(const UWorld* World)
{
    FString Joined;
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(World);
    for (const ABwTowerBase* const Tower : Towers)
    {
        // A tower without a root component has no place of its own and is listed at the origin.
        const FVector Location = Tower->GetRootComponent() ? Tower->GetActorLocation() : FVector(0.0, 0.0, 0.0);
        if (!Joined.IsEmpty())
        {
            Joined += "; ";
        }
        // "%.0f" rounds to whole units, so a place of 119.7, -40.2 is written "120,-40" and tiny
        // differences after a reload don't change the checksum. The height isn't included. Any
        // field added here changes the checksum of the same towers.
        Joined += FString::Printf("%s@%.0f,%.0f L%d B%d %s %lld %d %d", *Tower->Spec.DisplayName.ToString(), Location.X,
                                  Location.Y, Tower->Tier, Tower->Branch, *BwTowerOwnerKey(*Tower),
                                  static_cast<long long>(Tower->TotalSpent), Tower->WavesStood, Tower->MasteryRank);
    }
    // The checksum runs over the joined text, so the order of the registry matters: the same
    // towers in another order give another value.
    return FString::Printf("%d towers, checksum %08x", static_cast<int32>(Towers.size()), FCrc::StrCrc32(Joined));
}

bool BwIsUnknownDifficultyName(const FString& Name, const UBwGameRules& Rules)
{
    return !Name.IsEmpty() && !Name.Equals("Custom", ESearchCase::IgnoreCase) && !Rules.FindDifficultyPreset(Name);
}

// Except for mutators, these words end up in the best-score keys that BwDescribeMatch makes, so
// rewording one separates new games from bests already stored.
FString BwRunTagWord(const EBwRunTag Tag)
{
    switch (Tag)
    {
    case EBwRunTag::WithAI:
        return "with AI";
    case EBwRunTag::EnteredSeed:
        return "entered seed";
    case EBwRunTag::Daily:
        return "daily";
    case EBwRunTag::Duel:
        return "duel";
    case EBwRunTag::Mutator:
        return "mutators";
    }
    return FString();
}

FName BwTowerKindNameAt(const UBwGameRules& Rules, const int32 Index)
{
    // An empty entry in the rules' list is treated like an index out of range, so callers get no
    // name in both cases.
    if (Index < 0 || Index >= static_cast<int32>(Rules.Towers.size()) || !Rules.Towers[Index])
    {
        return FName();
    }
    return FName(*Rules.Towers[Index]->GetName());
}

TOptional<FBwThemeTwist> BwSavedThemeTwist(const UBwMatchSave* const Save)
{
    if (!Save || !Save->bThemeTwist)
    {
        return TOptional<FBwThemeTwist>();
    }
    FBwThemeTwist Saved;
    // For a twist, the save's difficulty name holds the twist's name, and its values are the text
    // that is parsed back here.
    Saved.Name = Save->DifficultyName;
    Saved.Difficulty = BwParseDifficultyValues(Save->DifficultyValues);
    return Saved;
}
