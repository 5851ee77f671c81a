/*
 * Reads the list of enemy kinds out of the shipped rules and checks its order and which kinds earn
 * an intro card. It then builds two forecast waves from kinds found in that list and follows the
 * card's path: BwPickBestiaryEntry chooses a wave for the match phase, and BwFindEnemyToIntroduce
 * chooses a kind within that wave. As the list comes from real game data, a change to the shipped
 * waves can fail this test without any code changing.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Players/BwEnemyIntroductions.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwWaveTypes.h"

#include <algorithm>

// The bestiary's kinds on the shipped rules, and which forecast wave and kind the intro card picks in each phase.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwBestiaryTest, "Brambleward.Enemies.Bestiary",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwBestiaryTestsPrivate
{
// The kinds a player should be introduced to, and early ones that are met too soon to need a card.
constexpr const char* NotableKinds[] = {"Glutton", "PlagueDoctor", "Paladin", "Berserker", "Centipede", "Splitter"};
constexpr const char* EarlyKinds[] = {"Grunt", "Runner", "Brute", "Knight"};

// An entry without an enemy gives an empty name, so a search for a real name passes over it
// instead of following a null pointer.
FString NameOf(const FBwBestiaryEntry& Entry)
{
    return Entry.Enemy ? Entry.Enemy->VisualId.ToString() : FString();
}

// Returns the first entry with that name, or null when there is none; the caller has to check.
UBwEnemyDefinition* FindKind(const TArray<FBwBestiaryEntry>& Entries, const FString& Name)
{
    const auto Found = std::find_if(Entries.begin(), Entries.end(),
                                    [&Name](const FBwBestiaryEntry& Entry) { return NameOf(Entry) == Name; });
    return Found == Entries.end() ? nullptr : Found->Enemy;
}

// Wave 12 as a forecast shows it: five Grunts, then five of the second kind.
FBwForecastWave MakeForecastWave(UBwEnemyDefinition* const First, UBwEnemyDefinition* const Second)
{
    FBwForecastWave Forecast;
    Forecast.WaveNumber = 12;
    // The first kind goes in ahead of the second, so with Grunt first, finding the Glutton proves
    // that the search goes on past a group that needs no card.
    Forecast.Wave.AddGroup().Enemy = First;
    Forecast.Wave.AddGroup().Enemy = Second;
    return Forecast;
}
} // namespace BwBestiaryTestsPrivate

bool FBwBestiaryTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwBestiaryTestsPrivate;
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const TArray<FBwBestiaryEntry> Entries = BwAllEnemyDefinitions(*Rules);
    TestTrue("the waves bring several kinds", Entries.size() > 7);
    // Comparing each entry with the one before is enough to prove the order, and kinds that share
    // a first wave are allowed. Starting at 1 also leaves an empty list without a bad index.
    for (size_t Index = 1; Index < Entries.size(); ++Index)
    {
        TestTrue("kinds come by their first wave", Entries[Index].FirstWave >= Entries[Index - 1].FirstWave);
    }

    TArray<FString> Notable;
    for (const FBwBestiaryEntry& Entry : Entries)
    {
        if (Entry.IsShown())
        {
            Notable.push_back(NameOf(Entry));
        }
    }
    // Goes into each failure message, so a missing kind can be compared at once with those that
    // did qualify.
    const FString NotableText = FString::Join(Notable, ", ");
    const auto IsNotable = [&Notable](const FString& Name)
    { return std::find(Notable.begin(), Notable.end(), Name) != Notable.end(); };
    for (const char* const Name : NotableKinds)
    {
        TestTrue(FString::Printf("%s gets an intro card (notable: %s)", Name, *NotableText), IsNotable(Name));
    }
    for (const char* const Name : EarlyKinds)
    {
        TestFalse(FString::Printf("%s, an early kind, gets none", Name), IsNotable(Name));
    }

    UBwEnemyDefinition* const Grunt = FindKind(Entries, "Grunt");
    UBwEnemyDefinition* const Glutton = FindKind(Entries, "Glutton");
    // Glutton is dereferenced below, and both kinds are needed for the forecast, so nothing after
    // this can run without them.
    if (!Grunt || !Glutton)
    {
        AddError("The shipped rules have no Grunt or no Glutton");
        return false;
    }

    const FBwForecastWave Wave12 = MakeForecastWave(Grunt, Glutton);
    FBwForecastWave Wave13 = Wave12;
    Wave13.WaveNumber = 13;
    TSet<FName> Introduced;
    const TArray<FBwForecastWave> Forecast = {Wave12, Wave13};
    // The later forecast no longer holds wave 12, while the remembered map holds nothing else. A
    // result for wave 12 can therefore have come only from the map.
    const TArray<FBwForecastWave> LaterForecast = {Wave13};
    TMap<int32, FBwForecastWave> Remembered;
    Remembered.emplace(12, Wave12);

    TestTrue("the Glutton's card, the first time", BwFindEnemyToIntroduce(Wave12, Introduced, *Rules) == Glutton);
    // The set of met kinds is filled by the caller, keyed by VisualId. The null that follows also
    // shows that the Grunt in the same wave isn't offered as a substitute.
    Introduced.insert(Glutton->VisualId);
    TestNull("once met, no card", BwFindEnemyToIntroduce(Wave12, Introduced, *Rules));

    // Compares addresses: the result points into the caller's forecast and isn't a copy, so the
    // forecast must outlive it.
    TestTrue("building (the wave number is the coming one's): the next wave's",
             BwPickBestiaryEntry(EBwMatchPhase::Building, 12, Forecast, Remembered) == &Forecast.front());
    const FBwForecastWave* const Running =
        BwPickBestiaryEntry(EBwMatchPhase::WaveInProgress, 12, LaterForecast, Remembered);
    TestTrue("wave 12 on, its build phase missed: wave 12's, as remembered", Running && Running->WaveNumber == 12);
    TestTrue("so the Glutton still gets its card",
             Running && BwFindEnemyToIntroduce(*Running, TSet<FName>(), *Rules) == Glutton);
    TestNull("a wave on that wasn't forecast: none",
             BwPickBestiaryEntry(EBwMatchPhase::WaveInProgress, 14, LaterForecast, Remembered));
    // Wave 12 is still in the map, so the null comes from the phase and not from a failed lookup.
    TestNull("the game over: none", BwPickBestiaryEntry(EBwMatchPhase::Lost, 12, LaterForecast, Remembered));

    // During a wave or the building before it, the last finished wave is the number minus one: 12
    // gives 11, and 13 gives 12. After a loss the number itself counts as finished.
    TestEqual("while wave 12 is on, wave 11 is over", BwLastFinishedWave(EBwMatchPhase::WaveInProgress, 12), int32{11});
    TestEqual("building for wave 13, wave 12 is over", BwLastFinishedWave(EBwMatchPhase::Building, 13), int32{12});
    TestEqual("lost on wave 12, it's over too", BwLastFinishedWave(EBwMatchPhase::Lost, 12), int32{12});
    return true;
}
