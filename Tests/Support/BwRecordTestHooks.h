/*
 * Swaps a fixed set of record hooks in for its own lifetime, so that code asking BwRecordHooks()
 * gets the same maps, mutators and skill levels in each test. The constructor builds the set and
 * keeps the one it displaced; the destructor moves that one back. The hooks are lambdas without
 * captures that lean on the static helpers alone, so they hold nothing of the object that
 * installed them. Objects that overlap must end in the reverse order of their making, or an older
 * set is put back over a newer one.
 */
#pragma once

#include "Containers/Containers.h"
#include "Files/Paths.h"
#include "Profile/BwRecordHooks.h"
#include "Text/String.h"

#include <cstdlib>
#include <utility>

// Stands in for the game's list of maps, its mutator catalogue and the skill-level reader while it lives, as
// their own Parts give them (the list of maps in full, a catalogue of four mutators), and puts back what was
// installed before.
class FBwRecordTestHooks
{
public:
    // std::exchange installs the new set and hands back the old one in a single step, so Previous
    // holds what was there before this object.
    FBwRecordTestHooks() : Previous(std::exchange(BwRecordHooks(), MakeHooks())) {}
    ~FBwRecordTestHooks() { BwRecordHooks() = std::move(Previous); }
    // A copy would put the same previous hooks back a second time, perhaps over a set installed
    // since.
    FBwRecordTestHooks(const FBwRecordTestHooks&) = delete;
    FBwRecordTestHooks& operator=(const FBwRecordTestHooks&) = delete;

    // The catalogue, in its order.
    static TArray<FName> Catalogue() { return {"EnemySkillTree", "RogueBosses", "SecondWind", "GoldDust"}; }

private:
    static FBwRecordMap Map(const char* Key, EBwMapType Type, const char* Level, const char* Name)
    {
        return FBwRecordMap{Key, Type, FString("/Game/Maps/") + Level, FText::FromString(Name)};
    }
    static FBwRecordHooks MakeHooks()
    {
        FBwRecordHooks Hooks;
        Hooks.MapList = []
        {
            return TArray<FBwRecordMap>{
                Map("Valley", EBwMapType::Valley, "L_Meadow", "Valley"),
                Map("Switchbacks", EBwMapType::Valley, "L_Switchbacks", "Switchbacks"),
                Map("Spiral", EBwMapType::Valley, "L_Spiral", "Spiral"),
                Map("TwoLanes", EBwMapType::Valley, "L_TwoLanes", "Two lanes"),
                Map("ThreeLanes", EBwMapType::Valley, "L_ThreeLanes", "Three lanes"),
                Map("Chaos", EBwMapType::Chaos, "L_Chaos", "Chaos"),
                Map("ChaosPit", EBwMapType::Chaos, "L_ChaosPit", "The Pit"),
                Map("ChaosPlains", EBwMapType::Chaos, "L_ChaosPlains", "The Plains"),
                Map("OpenPath", EBwMapType::OpenPath, "L_OpenPath", "Open path"),
                Map("OpenZigzag", EBwMapType::OpenPath, "L_OpenZigzag", "Zigzag"),
                Map("OpenField", EBwMapType::OpenPath, "L_OpenField", "The Field"),
            };
        };
        Hooks.FindMapOrFirst = [](const FString& LevelName)
        {
            // Cuts a path to its last part: "/Game/Maps/L_Spiral" becomes "L_Spiral". Without a
            // slash, Find's -1 plus one gives 0 and the whole name stays.
            const FString Short =
                LevelName.Mid(LevelName.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromEnd) + 1);
            // The list is read from a freshly made set and not through BwRecordHooks(), so the
            // answer does not hang on what is installed at the time.
            for (const FBwRecordMap& Entry : MakeHooks().MapList())
            {
                const FString Own = FPaths::GetCleanFilename(Entry.Level);
                // The ending is accepted as well, for level names with a prefix:
                // "UEDPIE_0_L_Meadow" ends in "_L_Meadow" and gives "Valley". The underscore keeps
                // a longer word that merely ends the same from matching.
                if (Short.Equals(Own, ESearchCase::IgnoreCase) || Short.EndsWith("_" + Own, ESearchCase::IgnoreCase))
                {
                    return Entry.Key;
                }
            }
            // An empty or unknown level name falls back to the key of the list's first map.
            return FName("Valley");
        };
        Hooks.MapKey = [](const EBwMapType Type) {
            return FName(Type == EBwMapType::Chaos ? "Chaos" : Type == EBwMapType::OpenPath ? "OpenPath" : "Valley");
        };
        Hooks.MapTypeFromKey = [](const FName Key)
        {
            // These are keys of types, not of maps: "ChaosPit" is neither of the two compared, so
            // it gives Valley, as an unknown key does.
            return Key == FName("Chaos") ? EBwMapType::Chaos
                                         : (Key == FName("OpenPath") ? EBwMapType::OpenPath : EBwMapType::Valley);
        };
        Hooks.MapDisplayName = [](const EBwMapType Type)
        {
            return FText::FromString(Type == EBwMapType::Chaos      ? "Chaos"
                                     : Type == EBwMapType::OpenPath ? "Open path"
                                                                    : "Valley");
        };
        Hooks.ParseMutators = [](const FString& Text)
        {
            TArray<FString> Pieces;
            Text.ParseIntoArray(Pieces, ",", true);
            TArray<FName> Found;
            // The catalogue is the outer loop, so the result has its order, names outside it drop
            // out and a repeated name counts once: "golddust, SecondWind, GoldDust" gives
            // SecondWind, then GoldDust.
            for (const FName& Id : Catalogue())
            {
                for (const FString& Piece : Pieces)
                {
                    if (Piece.TrimStartAndEnd().Equals(Id.ToString(), ESearchCase::IgnoreCase))
                    {
                        Found.push_back(Id);
                        break;
                    }
                }
            }
            return Found;
        };
        Hooks.IsCoreMutatorName = [](const FString& Text)
        {
            const FString Name = Text.TrimStartAndEnd();
            return Name.Equals("MergeByValue", ESearchCase::IgnoreCase) ||
                   Name.Equals("TamedScaling", ESearchCase::IgnoreCase);
        };
        Hooks.ParseSkillLevel = [](const FString& Text)
        {
            // Text that does not begin with a number reads as 0. Levels are held to 1 to 10000,
            // and anything lower answers 0: "-5" gives 0, "20000" gives 10000.
            const long long Level = std::atoll(*Text.TrimStartAndEnd());
            return Level < 1 ? 0 : static_cast<int32>(Level > 10000 ? 10000 : Level);
        };
        return Hooks;
    }

    FBwRecordHooks Previous;
};
