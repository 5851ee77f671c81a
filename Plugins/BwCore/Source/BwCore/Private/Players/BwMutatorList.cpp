/*
 * Holds the built-in catalogue of mutators and brings lists of mutator ids into one canonical
 * form. The catalogue is built once, on first use, and not changed afterwards, so pointers to its
 * entries stay valid and can be compared. Parsing, toggling and the score board's name all pass
 * through BwMutatorEntries, which drops unknown, repeated and clashing ids and sorts the rest.
 * BwMutatorScoreMultiplier and BwMutatorNamesText skip that step and take the ids exactly as
 * given.
 */
#include "Players/BwMutatorList.h"

#include "Rules/BwDifficulty.h"
#include "Rules/BwMutatorRules.h"
#include "Text/NumberFormatting.h"
#include "TowerNumbers/BwMutatorNames.h"
#include "Waves/BwWaves.h"

#include <algorithm>

namespace BwMutatorListPrivate
{
// The result points into the caller's catalogue, so it lives no longer than that does. Were an id
// listed twice, the first entry would answer.
const FBwMutatorInfo* FindIn(const std::span<const FBwMutatorInfo> Catalogue, const FName Id)
{
    const auto Found =
        std::find_if(Catalogue.begin(), Catalogue.end(), [Id](const FBwMutatorInfo& Entry) { return Entry.Id == Id; });
    return Found != Catalogue.end() ? &*Found : nullptr;
}

// The key is the id with the suffix: Fatigue keeps its name under "Fatigue" and its description
// under "FatigueAbout". Renaming an id therefore changes the keys its translations are found by.
FText Localized(const FName Id, const char* Suffix, const char* Source)
{
    return FText::AsLocalizable("BwMutators", Id.ToString() + Suffix, Source);
}

// A localised number with at most two fractional digits.
FText Number(const double Value)
{
    // The limit also hides rounding noise: 0.07 * 100.0 comes out slightly above 7 and still reads
    // "7".
    FNumberFormattingOptions Options;
    Options.MaximumFractionalDigits = 2;
    return FText::AsNumber(Value, &Options);
}

// Only the id and the two texts are filled in. ScoreMultiplier stays at 1 and Clashes stays empty,
// so an entry that needs either has to get it after this call.
FBwMutatorInfo MakeEntry(const FName& Id, const char* Name, const FText& Description)
{
    FBwMutatorInfo Entry;
    Entry.Id = Id;
    Entry.Name = Localized(Id, "", Name);
    Entry.Description = Description;
    return Entry;
}

// Placeholders such as {0} are still in the text returned; a description with numbers goes through
// FText::Format before it reaches MakeEntry.
FText About(const FName& Id, const char* Source)
{
    return Localized(Id, "About", Source);
}

// "Easy 0, Medium 25, Hard 100": the standard presets the random tree's description names.
FText StandardPresets()
{
    FString Text;
    for (const FBwDifficultyPreset& Preset : BwDefaultDifficultyPresets())
    {
        // The separator goes before each preset but the first, which is the one that finds Text
        // still empty.
        Text += FString::Printf("%s%s %d", Text.IsEmpty() ? "" : ", ", *Preset.Name, Preset.SkillPoints);
    }
    return FText::FromString(Text);
}

} // namespace BwMutatorListPrivate

// Each id function keeps its name in a local static, made on the first call. Code that runs during
// static initialisation can thus ask for an id at any time, and the reference returned stays good
// afterwards.
const FName& BwMutatorEnemySkillTree()
{
    static const FName Name("EnemySkillTree");
    return Name;
}
const FName& BwClassicMergingId()
{
    static const FName Name("ClassicMerging");
    return Name;
}
const FName& BwClassicScalingId()
{
    static const FName Name("ClassicScaling");
    return Name;
}
const FName& BwFatigueId()
{
    static const FName Name("Fatigue");
    return Name;
}
const FName& BwStampedeId()
{
    static const FName Name("Stampede");
    return Name;
}
const FName& BwConfettiId()
{
    static const FName Name("Confetti");
    return Name;
}
const FName& BwArmsRaceId()
{
    static const FName Name("ArmsRace");
    return Name;
}
const FName& BwFieldMedicsId()
{
    static const FName Name("FieldMedics");
    return Name;
}
const FName& BwRandomSkillTreeId()
{
    static const FName Name("RandomSkillTree");
    return Name;
}

// The order of the entries is the canonical order of every list and so part of the board names:
// Confetti and Fatigue give "mutators: Fatigue+Confetti", and moving Confetti above Fatigue would
// turn that into another name. Add or move entries with that in mind.
TArray<FBwMutatorInfo> BwMakeMutatorList()
{
    using namespace BwMutatorListPrivate;
    // The numbers come from the built-in mutator rules, not a rules asset: the catalogue has none.
    const FBwMutatorRules Rules;
    const FName& Skill = BwMutatorEnemySkillTree();
    const FName& Rogue = BwMutatorRogueBosses();
    const FName& Invaders = BwMutatorAdvancedInvaders();
    const FName& Merging = BwClassicMergingId();
    const FName& Scaling = BwClassicScalingId();
    const FName& Wind = BwMutatorSecondWind();
    const FName& Fatigue = BwFatigueId();
    const FName& Stampede = BwStampedeId();
    const FName& Hardened = BwHardenedByVictoryId();
    const FName& Dust = BwMutatorGoldDust();
    const FName& Confetti = BwConfettiId();
    const FName& Arms = BwArmsRaceId();
    const FName& Medics = BwFieldMedicsId();
    const FName& Random = BwRandomSkillTreeId();
    // The rules hold shares as fractions, hence the factor of 100 for percentages; seconds, the
    // wave bonus and the tower counts go in unchanged. Gold dust stores the share of gold that is
    // kept but describes the share lost: 0.75 would read as 25% less. The arguments fill {0}, {1}
    // and {2} by position, so their order must match the text.
    return {
        MakeEntry(Skill, "Use enemy skill tree",
                  About(Skill, "Enemies use their skill tree, ranked with the enemy skill points your mutator games "
                               "earn.")),
        MakeEntry(Rogue, "Rogue-like bosses",
                  About(Rogue, "Bosses and minibosses get random affixes (Hardened, Bulky, Resilient...): one on the "
                               "first boss, up to three later, and a lighter boss joins wave 5. The forecast and "
                               "enemy bar name them.")),
        MakeEntry(Invaders, "Advanced invaders",
                  About(Invaders, "Each enemy group resists some kinds of damage (physical, blast, lightning, fire, "
                                  "frost, poison, summon), more every wave. The forecast and enemy plate name them.")),
        MakeEntry(Merging, "Classic merging",
                  About(Merging, "Same-kind merges the old way: the weaker tower's hit and a tenth of its rate add to "
                                 "the stronger's, so a tower fed again and again outgrows the gold put in. Default: "
                                 "one tower worth all the gold in both (the second's counted a fifth over).")),
        MakeEntry(Scaling, "Classic scaling",
                  About(Scaling, "Old scaling, no caps: no attack-speed floor; Gourmand slots, Railgun pierce, "
                                 "Tempest jumps and Mortar radius grow every level; burn and poison stack without "
                                 "limit; no Beacon aura top. Default: at most 10 attacks a second (the rest goes into "
                                 "each hit), counts gain a step every third level, burn and poison 10 deep, aura "
                                 "+100% at most.")),
        MakeEntry(Wind, "Second wind",
                  FText::Format(About(Wind, "Every enemy comes back once, at {0}% of its health, the first time it "
                                            "would die."),
                                Number(Rules.SecondWindHealth * 100.0))),
        MakeEntry(Fatigue, "Fatigue",
                  FText::Format(About(Fatigue, "A tower attacks {0}% slower for every minute since you upgraded or "
                                               "merged it, easing off, never to zero. Any upgrade starts it over."),
                                Number(Rules.FatiguePerMinute * 100.0))),
        MakeEntry(Stampede, "Stampede",
                  FText::Format(About(Stampede, "Every tower on the map makes every enemy {0}% faster, easing off "
                                                "toward +{1}%."),
                                Number(Rules.StampedePerTower * 100.0), Number(Rules.StampedeMax * 100.0))),
        MakeEntry(Hardened, "Hardened by victory",
                  FText::Format(About(Hardened, "Every enemy wears a shield of {0}% of its health, whole again "
                                                "after {1} seconds without a hit."),
                                Number(Rules.ShieldShare * 100.0), Number(Rules.ShieldRefillSeconds))),
        MakeEntry(Dust, "Gold dust",
                  FText::Format(About(Dust, "Kills pay {0}% less gold. Clearing a wave pays x{1}."),
                                Number((1.0 - Rules.GoldDustKillGold) * 100.0), Number(Rules.GoldDustWaveBonus))),
        MakeEntry(Confetti, "Confetti",
                  FText::Format(About(Confetti, "Enemies burst into confetti when they die. Walking through it "
                                                "makes enemies bleed {0}% of their current health a metre for {1} "
                                                "seconds. It never stacks."),
                                Number(Rules.ConfettiBleedPerMetre * 100.0), Number(Rules.ConfettiBleedSeconds))),
        MakeEntry(Arms, "Arms race",
                  About(Arms, "Every upgrade and merge this game gives every enemy +1 armour, easing off as they add "
                              "up. Never immune.")),
        MakeEntry(Medics, "Field medics",
                  FText::Format(About(Medics, "Every enemy heals {0}% of your strongest tower's damage a second."),
                                Number(Rules.MedicsShare * 100.0))),
        MakeEntry(Random, "Random skill tree",
                  FText::Format(About(Random, "Your skills are replaced for the run by a random tree of as many "
                                              "points as your difficulty is designed for ({0}), poured into {1} to "
                                              "{2} towers. The same seed and seat make the same tree. Pure games "
                                              "play untrained."),
                                StandardPresets(), Number(Rules.RandomTreeMinFocus), Number(Rules.RandomTreeMaxFocus))),
    };
}

// The span looks into the static list, so callers may hold on to it and to pointers into it.
std::span<const FBwMutatorInfo> BwMutatorList()
{
    static const TArray<FBwMutatorInfo> List = BwMakeMutatorList();
    return List;
}

// It is enough for one of the two entries to name the other, so a new clash needs adding on one
// side only.
bool BwMutatorsClash(const FBwMutatorInfo& A, const FBwMutatorInfo& B)
{
    const auto Lists = [](const FBwMutatorInfo& Entry, const FName Id)
    { return std::find(Entry.Clashes.begin(), Entry.Clashes.end(), Id) != Entry.Clashes.end(); };
    return Lists(A, B.Id) || Lists(B, A.Id);
}

const FBwMutatorInfo* BwFindMutator(const FName Id)
{
    return BwMutatorListPrivate::FindIn(BwMutatorList(), Id);
}

// Works in two passes, since the order given decides who wins a clash while the catalogue decides
// the order of the result. With a catalogue X, Y, Z where X clashes with Z, the ids Z, X, Y, Z
// keep Z, refuse X, keep Y and skip the second Z; the result is Y, Z. A refused id blocks nothing,
// as clashes are tested against the chosen ones alone.
TArray<FName> BwMutatorEntries(const std::span<const FBwMutatorInfo> Catalogue, const std::span<const FName> Ids)
{
    TArray<const FBwMutatorInfo*> Chosen;
    for (const FName& Id : Ids)
    {
        const FBwMutatorInfo* const Entry = BwMutatorListPrivate::FindIn(Catalogue, Id);
        // The null test has to come first, because the clash test dereferences Entry. Comparing
        // pointers finds repeats since every one of them points into the same catalogue.
        if (!Entry || std::find(Chosen.begin(), Chosen.end(), Entry) != Chosen.end() ||
            std::any_of(Chosen.begin(), Chosen.end(),
                        [Entry](const FBwMutatorInfo* const Other) { return BwMutatorsClash(*Entry, *Other); }))
        {
            continue;
        }
        Chosen.push_back(Entry);
    }
    TArray<FName> Canonical;
    for (const FBwMutatorInfo& Entry : Catalogue)
    {
        if (std::find(Chosen.begin(), Chosen.end(), &Entry) != Chosen.end())
        {
            Canonical.push_back(Entry.Id);
        }
    }
    return Canonical;
}

TArray<FName> BwFindMutators(const std::span<const FName> Ids)
{
    return BwMutatorEntries(BwMutatorList(), Ids);
}

// The same set gives the same name whatever order it comes in, and unknown ids leave no trace: a
// list of nothing else gives plain "mutators". Next to another mutator the enemy tree does count,
// as in "mutators: EnemySkillTree+Confetti".
FString BwMutatorSummary(const std::span<const FName> Ids)
{
    const TArray<FName> Known = BwFindMutators(Ids);
    // The enemy tree alone keeps the plain board.
    if (Known.empty() || (Known.size() == 1 && Known.front() == BwMutatorEnemySkillTree()))
    {
        return "mutators";
    }
    FString Joined;
    for (const FName& Id : Known)
    {
        Joined += (Joined.IsEmpty() ? "" : "+") + Id.ToString();
    }
    return "mutators: " + Joined;
}

// For example, " confetti, ,FATIGUE,bogus" gives Fatigue, Confetti.
TArray<FName> BwParseMutators(const FString& Text)
{
    const std::span<const FBwMutatorInfo> Catalogue = BwMutatorList();
    TArray<FString> Pieces;
    Text.ParseIntoArray(Pieces, ",", true);
    TArray<FName> Ids;
    for (const FString& Piece : Pieces)
    {
        const FString Trimmed = Piece.TrimStartAndEnd();
        // ParseIntoArray has already dropped the empty pieces, but one made of blanks becomes
        // empty only once trimmed.
        if (Trimmed.IsEmpty())
        {
            continue;
        }
        const auto Match = std::find_if(Catalogue.begin(), Catalogue.end(),
                                        [&Trimmed](const FBwMutatorInfo& Entry)
                                        { return Entry.Id.ToString().Equals(Trimmed, ESearchCase::IgnoreCase); });
        // A match takes the catalogue's spelling. A piece without one goes in as typed and is
        // dropped by BwMutatorEntries below.
        Ids.push_back(Match != Catalogue.end() ? Match->Id : FName(Trimmed));
    }
    return BwMutatorEntries(Catalogue, Ids);
}

// Whether the id is on is read from Current as given, before any clean-up, and switching off
// removes every copy of it. Switching on drops the clashing ids for good: toggling the same id
// again does not bring them back.
TArray<FName> BwToggleMutatorIn(const std::span<const FBwMutatorInfo> Catalogue, const std::span<const FName> Current,
                                const FName Id)
{
    TArray<FName> Copy(Current.begin(), Current.end());
    const auto Removed = std::remove(Copy.begin(), Copy.end(), Id);
    // Must be read before the erase, which invalidates Removed.
    const bool bWasOn = Removed != Copy.end();
    Copy.erase(Removed, Copy.end());
    const FBwMutatorInfo* const Entry = BwMutatorListPrivate::FindIn(Catalogue, Id);
    // An id the catalogue lacks is not added, yet the list still comes back in canonical form.
    if (!bWasOn && Entry)
    {
        // The clashing ids have to go before the new one is appended, because BwMutatorEntries
        // favours the earlier of two and would refuse the newcomer. Ids without an entry are left
        // for it to drop.
        Copy.erase(std::remove_if(Copy.begin(), Copy.end(),
                                  [&Catalogue, Entry](const FName Other)
                                  {
                                      const FBwMutatorInfo* const OtherEntry =
                                          BwMutatorListPrivate::FindIn(Catalogue, Other);
                                      return OtherEntry && BwMutatorsClash(*OtherEntry, *Entry);
                                  }),
                   Copy.end());
        Copy.push_back(Id);
    }
    return BwMutatorEntries(Catalogue, Copy);
}

TArray<FName> BwToggleMutator(const std::span<const FName> Current, const FName Id)
{
    return BwToggleMutatorIn(BwMutatorList(), Current, Id);
}

// Takes a single name, not a list: " tamedscaling " is recognised, "TamedScaling,Fatigue" is not.
bool BwIsCoreMutatorName(const FString& Text)
{
    const FString Trimmed = Text.TrimStartAndEnd();
    return Trimmed.Equals("MergeByValue", ESearchCase::IgnoreCase) ||
           Trimmed.Equals("TamedScaling", ESearchCase::IgnoreCase);
}

// An id given twice multiplies twice, so pass a canonical list. An empty one gives 1.
float BwMutatorScoreMultiplier(const std::span<const FName> Ids)
{
    float Multiplier = 1.0f;
    for (const FName& Id : Ids)
    {
        const FBwMutatorInfo* const Entry = BwFindMutator(Id);
        Multiplier *= Entry ? Entry->ScoreMultiplier : 1.0f;
    }
    return Multiplier;
}

// Names follow the order given, and an unknown id shows as its raw id.
FString BwMutatorNamesText(const std::span<const FName> Ids)
{
    FString Text;
    const size_t Count = Ids.size();
    for (size_t Index = 0; Index < Count; ++Index)
    {
        const FBwMutatorInfo* const Entry = BwFindMutator(Ids[Index]);
        const FString Name = Entry ? Entry->Name.ToString() : Ids[Index].ToString();
        // The first index is tested before the last, so a single name gets no joiner. Three names
        // read "Stampede, Fatigue and Confetti".
        Text += Index == 0 ? "" : (Index + 1 == Count ? " and " : ", ");
        Text += Name;
    }
    return Text;
}
