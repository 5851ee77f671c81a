/*
 * Holds the arithmetic behind the AI seats' choices: when to think, whom to fund, when to save or
 * invest, where a tower gains from its surroundings and what to say about it. Nearly all of it is
 * computed from the arguments alone, so equal input gives equal output; the command line switches
 * are the exception, and BwAISwitchOn remembers its answers. Measures run in one fixed order
 * throughout, damage, crowd, control, support, and parallel arrays and ties rely on it. Tastes
 * pass through BwMeasureShares and BwLeanTowardBuild before BwTasteWeights turns them into
 * weights.
 */
#include "AI/BwAIRules.h"

#include "AI/BwAIBoard.h"
#include "AI/BwReachFalloff.h"
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Math/MathUtility.h"
#include "Math/RandomStream.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwMergeReason.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace BwAIRulesPrivate
{
constexpr double DefaultThinkSeconds = 1.5;
constexpr double MinThinkSeconds = 0.1;
// Seats think a quarter interval apart, four to a grid.
constexpr int32 SeatsPerGrid = 4;
constexpr int64 GiftStep = 5;
// Sums and shares at or below this count as nothing, which keeps them from being used as divisors.
constexpr float MinShare = 0.0001f;

// Rounds down, so a seat is never asked for more than it has: 13 gives 10, and 4 or a debt gives
// 0.
int64 InSteps(const int64 Gold)
{
    return std::max<int64>(Gold, 0) / GiftStep * GiftStep;
}

// B must not be negative, or the subtraction in the test could itself overflow. The funding plan
// passes only CanGive amounts, which are 0 or more.
int64 SaturatingSum(const int64 A, const int64 B)
{
    return A > std::numeric_limits<int64>::max() - B ? std::numeric_limits<int64>::max() : A + B;
}

// What a seat can give: its spare gold in whole steps, and only while it saves too.
int64 CanGive(const FBwSeatFunds& Seat)
{
    return Seat.Shortfall >= 1 ? InSteps(Seat.Spare) : 0;
}
} // namespace BwAIRulesPrivate

double BwAIThinkInterval(const float* const AIThinkSeconds)
{
    using namespace BwAIRulesPrivate;
    return AIThinkSeconds ? std::max(static_cast<double>(*AIThinkSeconds), MinThinkSeconds) : DefaultThinkSeconds;
}

// Interval must be above 0, as BwAIThinkInterval ensures for an ordinary setting. With an interval
// of 1.5, seat 2 is shifted by 0.375: at time 3.0 the quotient is 1.75, its floor plus one is 2,
// and the next think comes at 3.375. A time exactly on the grid moves on a full interval.
double BwAINextThinkTime(const double Time, const double Interval, const int32 Seat)
{
    // The quarter here and SeatsPerGrid belong together: four seats a quarter apart fill one
    // interval. Changing one without the other bunches the seats.
    const double Offset = static_cast<double>((Seat - 1) % BwAIRulesPrivate::SeatsPerGrid) * Interval * 0.25;
    return (std::floor((Time - Offset) / Interval) + 1.0) * Interval + Offset;
}

float BwAIWhim(const uint32 Seed, const FString& Key, const float Spread)
{
    // A fresh stream is made for each call, so a whim depends on its seed and key and not on how
    // many were drawn before. A fraction of 0.75 with a spread of 0.1 gives 1.05.
    const FRandomStream Stream(static_cast<int32>(HashCombine(Seed, FCrc::Strihash_DEPRECATED(Key))));
    return (2.0f * Stream.GetFraction() - 1.0f) * Spread + 1.0f;
}

void BwRoadShare(const int32 Seat, const int32 Seats, const int32 N, int32& OutFirst, int32& OutLast)
{
    // N must be at least Seats so that each seat gets a point. Both ends use the same rounded
    // division, so the stretches meet without gap or overlap: 10 points for 3 seats give 0-2, 3-5
    // and 6-9.
    if (Seats > 1 && N >= Seats && Seat >= 0 && Seat < Seats)
    {
        OutFirst = Seat * N / Seats;
        OutLast = N * (Seat + 1) / Seats - 1;
        return;
    }
    // A road without points gives 0 and -1, an empty stretch for a loop from first to last.
    OutFirst = 0;
    OutLast = N - 1;
}

int64 BwRoundedSortValue(const TArray<FBwSeatFunds>& Seats, const int32 Index)
{
    return Index >= 0 && Index < static_cast<int32>(Seats.size()) ? BwAIRulesPrivate::CanGive(Seats[Index]) : 0;
}

// Picks one receiver, then collects its need from the others. If seat 0 is short 12 with nothing
// spare, seat 1 short 40 with 23 spare and seat 2 short 50 with 8 spare, seat 0's need rounds up
// to 15. The others can give 20 and 5, so seat 1 pays all 15 and seat 2 nothing.
TArray<FBwSeatGift> BwPlanSeatFunding(const TArray<FBwSeatFunds>& Seats)
{
    using namespace BwAIRulesPrivate;
    TArray<FBwSeatGift> Gifts;
    const int32 Count = static_cast<int32>(Seats.size());
    int32 Receiver = -1;
    int64 Need = 0;
    for (int32 Seat = 0; Seat < Count; ++Seat)
    {
        const int64 Shortfall = Seats[Seat].Shortfall;
        // Seats that aren't saving are passed over, and so is one no less short than the receiver
        // already found, which leaves the earlier seat in place on a tie.
        if (Shortfall < 1 || (Receiver >= 0 && Shortfall >= Seats[Receiver].Shortfall))
        {
            continue;
        }
        // Rounds the need up to whole steps, so the gifts cover the shortfall in full. Close to
        // the largest int64 the usual sum would overflow, so the largest multiple of the step is
        // used.
        const int64 Rounded = Shortfall > std::numeric_limits<int64>::max() - (GiftStep - 1)
                                  ? std::numeric_limits<int64>::max() / GiftStep * GiftStep
                                  : (Shortfall + GiftStep - 1) / GiftStep * GiftStep;
        int64 Cover = 0;
        for (int32 Other = 0; Other < Count; ++Other)
        {
            if (Other != Seat)
            {
                Cover = SaturatingSum(Cover, CanGive(Seats[Other]));
            }
        }
        // A seat the others can't cover in full is not chosen, even when it is the least short.
        // This is why the gifts below always add up to the whole need.
        if (Cover >= Rounded)
        {
            Receiver = Seat;
            Need = Rounded;
        }
    }
    if (Receiver < 0)
    {
        return Gifts;
    }
    TArray<int32> Givers;
    for (int32 Seat = 0; Seat < Count; ++Seat)
    {
        if (Seat != Receiver && CanGive(Seats[Seat]) >= GiftStep)
        {
            Givers.push_back(Seat);
        }
    }
    // The stable sort leaves equally rich givers in seat order, so the same funds give the same
    // plan.
    std::stable_sort(Givers.begin(), Givers.end(),
                     [&Seats](const int32 A, const int32 B)
                     { return BwRoundedSortValue(Seats, A) > BwRoundedSortValue(Seats, B); });
    for (const int32 Giver : Givers)
    {
        // Need and CanGive are both multiples of the step, so the smaller is too. Once the need is
        // met the amount is 0 and the remaining givers add no gift.
        const int64 Amount = std::min(Need, CanGive(Seats[Giver]));
        if (Amount > 0)
        {
            Gifts.push_back({Giver, Receiver, Amount});
            Need -= Amount;
        }
    }
    return Gifts;
}

int32 BwAIFightersWanted(const int32 Wave)
{
    // Waves 1 to 8 want 1, 2, 2, 3, 3, 4, 4 and 4; the outer max keeps a wave below 1 at one
    // fighter.
    return Wave > 8 ? 0 : std::max(1, std::min(Wave / 2 + 1, 4));
}

bool BwMergeSpotKeepsFight(const float StrongestWorth, const float StrongestShare, const float MergedWorth,
                           const float MergedShare)
{
    // With a strongest part worth 100 at a share of 0.8, a merged tower worth 150 needs 80: a
    // share of 0.5 gives 75 and fails, 0.6 gives 90 and passes. If the merged tower is worth less
    // than the part, only the two shares decide.
    return MergedWorth * MergedShare >= std::min(StrongestWorth, MergedWorth) * StrongestShare;
}

bool BwAIMaySave(const bool bHardPressed, const int32 Wave, const int32 Fighters)
{
    if (bHardPressed)
    {
        return false;
    }
    return Wave >= 9 || Fighters >= BwAIFightersWanted(Wave);
}

bool BwAIHardPressed(const TArray<float>& Front, const int32 LivesLost)
{
    if (LivesLost >= 1)
    {
        return true;
    }
    const int64 Entries = static_cast<int64>(Front.size());
    // In the default rounding mode, where halves go to the even number, this comes to Entries / 2:
    // both 4 and 5 entries read index 2. An empty list gives 0, which the bounds test below turns
    // away, so it never counts as pressure.
    const int64 Halfway = static_cast<int64>(std::rint(static_cast<double>(Entries) - 0.5)) / 2;
    return Halfway >= 0 && Halfway < Entries && Front[static_cast<size_t>(Halfway)] >= 0.1f;
}

float BwMeasureTotal(const FBwMeasureMix& Mix)
{
    return Mix.Damage + Mix.Crowd + Mix.Control + Mix.Support;
}

// The clauses are meant to sit inside a sentence, so names are put in lower case. A reason of None
// gives an empty string.
FString BwMergeRefusalWords(const FBwMergeReason& Reason)
{
    switch (Reason.Kind)
    {
    case EBwMergeReasonKind::Skills:
        return "my skills are weaker than yours";
    case EBwMergeReasonKind::Owner:
        return "the tower would become mine";
    case EBwMergeReasonKind::Trait:
        return FString::Printf("it would cost your %s", *BwTraitDisplayName(Reason.Trait).ToLower());
    case EBwMergeReasonKind::Stat:
        return FString::Printf("it would lower your %s", *Reason.Stat.ToString().ToLower());
    case EBwMergeReasonKind::None:
        break;
    }
    return FString();
}

// A need is 1 plus the part of the personality's own share that the team lacks. With four equal
// weights each share is 0.25; a team share of 0.1 lacks 0.15 of it, or 0.6, so the need is 1.6. A
// measure the team has none of reaches 2, and one it has plenty of stays at 1.
FBwMeasureMix BwAITeamNeeds(const FBwAIPersonality& Personality, const FBwMeasureMix& TeamMix)
{
    using namespace BwAIRulesPrivate;
    const float Weights[] = {Personality.Damage, Personality.Crowd, Personality.Control, Personality.Support};
    const float Team[] = {TeamMix.Damage, TeamMix.Crowd, TeamMix.Control, TeamMix.Support};
    float Needs[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float TotalWeight = Weights[0] + Weights[1] + Weights[2] + Weights[3];
    const float TotalTeam = BwMeasureTotal(TeamMix);
    // Without weights or without any team towers there are no shares to compare, and all needs
    // stay 1.
    if (TotalWeight > MinShare && TotalTeam > MinShare)
    {
        for (int32 Measure = 0; Measure < 4; ++Measure)
        {
            const float WeightShare = Weights[Measure] / TotalWeight;
            // This also keeps a zero weight out of the division below.
            if (WeightShare > MinShare)
            {
                const float TeamShare = Team[Measure] / TotalTeam;
                Needs[Measure] =
                    1.0f + FMath::Clamp((WeightShare - TeamShare) * TotalWeight / Weights[Measure], 0.0f, 1.0f);
            }
        }
    }
    FBwMeasureMix Result;
    Result.Damage = Needs[0];
    Result.Crowd = Needs[1];
    Result.Control = Needs[2];
    Result.Support = Needs[3];
    return Result;
}

bool BwStartsWithVowel(const FString& Text)
{
    if (Text.IsEmpty())
    {
        return false;
    }
    const char First = Text[0];
    // strchr also finds the terminating zero of its list, so a zero character would pass as a
    // vowel without the first test.
    return First != '\0' && std::strchr("AEIOUaeiou", First) != nullptr;
}

FString BwWithArticle(const FString& Word)
{
    return (BwStartsWithVowel(Word) ? FString("an ") : FString("a ")) + Word;
}

// Tells whether the gold plus one more wave's pay covers the price: 70 gold and 30 pay reach a
// price of 100. Negative pay counts as 0. Taking the pay off the price keeps a large purse from
// overflowing a sum.
bool BwWithinReach(const int64 Price, const int64 Gold, const int64 PayAWave)
{
    return Gold >= Price - std::max<int64>(PayAWave, 0);
}

int32 BwReadSwitchValue(const TCHAR* const Name)
{
    const FString CommandLine = FCommandLine::Get();
    const FString Switch = FString::Printf("%s=", Name);
    int32 Value = -1;
    if (!FParse::Value(*CommandLine, *Switch, Value) || Value < 0)
    {
        return -1;
    }
    return Value == 0 ? 0 : 1;
}

bool BwAISwitchOn(const TCHAR* const Name)
{
    // Game thread only, like every think that asks. Keyed by the name's own text pointer (the callers pass
    // literals), so the merge loops that ask it allocate nothing.
    static TMap<const TCHAR*, bool> Read;
    const auto [Found, bNew] = Read.try_emplace(Name, false);
    if (bNew)
    {
        // An absent switch reads as -1 and so counts as on. The same name at two addresses merely
        // takes two entries with the same answer.
        Found->second = BwReadSwitchValue(Name) != 0;
    }
    return Found->second;
}

// The parts add up to at most 1.05: 0.25 for Beacons, 0.3 for the beam and 0.5 for closeness. Each
// further Beacon adds less: at a falloff of 0.5 one gives 0.125 and two give 0.1875. A falloff of
// 1 gives nothing.
float FBwSpotSynergy::Score() const
{
    const float UnderBeacons =
        Beacons >= 1 ? 0.25f * (1.0f - std::pow(FMath::Clamp(Falloff, 0.0f, 1.0f), static_cast<float>(Beacons))) : 0.0f;
    return UnderBeacons + (bInBeam ? 0.3f : 0.0f) + 0.5f * FMath::Clamp(Closeness, 0.0f, 1.0f);
}

float BwMateCloseness(const FVector& Spot, const float Footprint, const TArray<FVector>& MateTowers)
{
    // Teammates' towers this far off are no longer close.
    constexpr float FarOff = 900.0f;
    const float Near = 2.0f * Footprint;
    float Best = 0.0f;
    for (const FVector& Tower : MateTowers)
    {
        // Only the nearest tower counts, so a crowd of teammates' towers adds no more than one.
        // Heights are ignored, and an empty list gives 0.
        Best = std::max(Best, BwReachFalloff(static_cast<float>(FVector::Dist2D(Spot, Tower)), Near, FarOff));
    }
    return Best;
}

float BwSynergyLift(const float Score, const float BestScore, const float Synergy)
{
    // The 0.6 bar keeps synergy from rescuing a poor spot. With a best score of 100 and a synergy
    // of 0.5, a 70 rises to 105 and overtakes the best, while a 59 stays 59.
    return Score >= 0.6f * BestScore ? Score * (1.0f + std::max(Synergy, 0.0f)) : Score;
}

float BwBeaconPull(const float Share, const int32 DamageDealers)
{
    // One dealer gives 0.575 of the share, two about 0.72, and more approach the whole of it.
    // Counts below 1 leave here, which also keeps -1 from dividing by zero.
    if (DamageDealers < 1)
    {
        return Share * 0.15f;
    }
    const float Dealers = static_cast<float>(DamageDealers);
    return Share * (0.15f + 0.85f * Dealers / (Dealers + 1.0f));
}

bool BwFootprintOverlapsAny(const FVector& Point, const float Radius, const TArray<FBwAIBoardTower>& Footprints)
{
    return std::any_of(
        Footprints.begin(), Footprints.end(),
        [&](const FBwAIBoardTower& Footprint)
        { return FVector::Dist2D(Point, Footprint.Location) < static_cast<double>(Radius + Footprint.Footprint); });
}

// Test sees the spots in order from Start, all at Start's height. With both footprints 50 and a
// beam of 1000, Margin is 120 and Last 880. If all are accepted, towers stand at 120, 240 and so
// on to 840, seven in all.
int32 BwBeamTowerSpots(const FVector& Start, const FVector& End, const float BeaconFootprint,
                       const float TowerFootprint, const TFunction<bool(const FVector&, float)>& Test, const int32 Cap)
{
    // A 20 cm gap keeps a tower clear of the Beacons and of the tower before it; a refused spot moves on 40 cm.
    constexpr double Gap = 20.0;
    constexpr double RefusedStep = 40.0;
    const FVector Across(End.X - Start.X, End.Y - Start.Y, 0.0);
    const double Length = Across.Size();
    const FVector Direction = Length < 0.0001 ? FVector::ZeroVector : Across / Length;
    const double Margin = static_cast<double>(BeaconFootprint) + static_cast<double>(TowerFootprint) + Gap;
    // Leaves the same room before the far Beacon. On a beam shorter than two margins Last lies
    // below Margin, so Test is never called.
    const double Last = Length - Margin;
    int32 Taken = 0;
    for (double Along = Margin; Taken < Cap && Along <= Last;)
    {
        const FVector Spot(Start.X + Direction.X * Along, Start.Y + Direction.Y * Along, Start.Z);
        if (Test(Spot, TowerFootprint))
        {
            ++Taken;
            Along += 2.0 * static_cast<double>(TowerFootprint) + Gap;
        }
        else
        {
            Along += RefusedStep;
        }
    }
    return Taken;
}

float BwAIInvestmentReturn(const int64 GainAWave, const int64 Cost, const int32 WaitingWaves, const int32 WavesAhead)
{
    if (GainAWave <= 0 || Cost <= 0)
    {
        return 0.0f;
    }
    const int64 Paying = std::max<int64>(static_cast<int64>(WavesAhead) - std::max(WaitingWaves, 0), 0);
    // A gain of 20 for a cost of 100, after 2 waiting waves out of 12, pays for 10 waves and
    // returns 2.0. Multiplying as doubles avoids integer overflow.
    return static_cast<float>(static_cast<double>(GainAWave) * static_cast<double>(Paying) / static_cast<double>(Cost));
}

int32 BwAIWavesAhead(const bool bEndless, const int32 Wave, const int32 Waves)
{
    // An endless game looks this far ahead.
    constexpr int32 EndlessWaves = 30;
    return bEndless ? EndlessWaves : std::max(Waves - Wave, 0);
}

bool BwAIMayInvest(const float Share, const int64 IncomeGold, const int64 AllGold, const float Return,
                   const bool bHardPressed)
{
    // With a share of 0.5 and 1000 gold in all, 499 in income still allows more and 500 stops it.
    // With no gold in towers yet the strict comparison fails, so nothing is invested.
    return !bHardPressed && Share > 0.0f && Return >= 1.5f &&
           static_cast<double>(IncomeGold) < static_cast<double>(Share) * static_cast<double>(AllGold);
}

int32 BwWavesToAfford(const int64 Price, const int64 Gold, const int64 PayAWave)
{
    // Further off than this is as good as never.
    constexpr int64 MaxWaves = 12;
    if (Gold >= Price)
    {
        return 0;
    }
    const int64 Have = Gold < 1 ? 0 : Gold;
    // Pay of 0 or less counts as 1, so the division is defined and a seat without pay still gets a
    // finite wait.
    const int64 Pay = PayAWave < 2 ? 1 : PayAWave;
    const int64 Missing = Price - Have;
    // Rounds up: 70 missing at 25 a wave takes 3 waves. The cap is applied before the cast, so a
    // huge wait can't overflow int32.
    return static_cast<int32>(std::min(Missing / Pay + (Missing % Pay != 0 ? 1 : 0), MaxWaves));
}

int64 BwEvenPercentShare(const int32 Count)
{
    constexpr int64 SoloWavePay = 100;
    return std::max<int64>(1, SoloWavePay / std::max(1, Count));
}

float BwHalvingWeight(const int32 Step)
{
    // Past twelve steps a wait counts no less: a plan far off keeps a little weight.
    constexpr int32 MostHalvings = 11;
    // Step 1 weighs 1, step 4 weighs 0.125, and step 12 and all later ones 1/2048.
    return std::ldexp(1.0f, -std::clamp(Step - 1, 0, MostHalvings));
}

int64 BwTenPercentAtLeast(const int64 Amount, const int64 Floor)
{
    return std::max(Floor, std::max<int64>(Amount, 0) / 10);
}

bool BwFiresAtFloor(const float FireInterval)
{
    constexpr float FeedingFloor = 0.05f;
    return FireInterval <= FeedingFloor;
}

float BwAIPlanWorthCap(const float Worth, const int64 Gold, const bool bFlag, const float Cap, const int64 Price)
{
    // While the flag is set and the price can't be paid, the worth passes uncapped. Otherwise a
    // worth of 120 under a cap of 100 becomes 99, just below the cap, and a worth of 80 stays as
    // it is.
    if (Cap <= 0.0f || (bFlag && Gold < Price))
    {
        return Worth;
    }
    return std::min(Worth, 0.99f * Cap);
}

double BwSumOverWaves(const TMap<int32, double>& ByWave, const int32 First, const int32 Last)
{
    double Sum = 0.0;
    // Relies on the map being ordered by wave. Waves without an entry add nothing, and a Last
    // before First gives 0.
    for (auto It = ByWave.lower_bound(First); It != ByWave.end() && It->first <= Last; ++It)
    {
        Sum += It->second;
    }
    return Sum;
}

TArray<FBwMeasureMix> BwAITeamLeans(const TArray<const FBwAIPersonality*>& Personalities, const bool bBossAhead,
                                    const bool bCrowdAhead)
{
    // The leans before a boss, before a crowd, and of a measure's lead.
    constexpr float BossLean = 1.4f;
    constexpr float CrowdLean = 1.3f;
    constexpr float LeadLean = 1.25f;
    FBwMeasureMix Start;
    Start.Damage = bBossAhead ? BossLean : 1.0f;
    Start.Crowd = bCrowdAhead ? CrowdLean : 1.0f;
    Start.Control = 1.0f;
    Start.Support = 1.0f;
    TArray<FBwMeasureMix> Leans(Personalities.size(), Start);
    // A lone personality has nobody to share the measures with, so it gets only the boss and crowd
    // leans.
    if (Personalities.size() < 2)
    {
        return Leans;
    }
    bool bTaken[4] = {false, false, false, false};
    for (size_t Index = 0; Index < Personalities.size(); ++Index)
    {
        const FBwAIPersonality& Personality = *Personalities[Index];
        const float Weights[] = {Personality.Damage, Personality.Crowd, Personality.Control, Personality.Support};
        int32 Lead = -1;
        for (int32 Measure = 0; Measure < 4; ++Measure)
        {
            // Earlier personalities choose first, so list order matters: if two value damage most,
            // the first leads it and the second takes its next best. Equal weights go to the
            // earlier measure.
            if (!bTaken[Measure] && Weights[Measure] > 0.0f && (Lead < 0 || Weights[Measure] > Weights[Lead]))
            {
                Lead = Measure;
            }
        }
        // With all four measures taken, a fifth personality keeps the shared leans. So does one
        // with no positive weight left to lead.
        if (Lead < 0)
        {
            continue;
        }
        bTaken[Lead] = true;
        // Must follow the order of Weights, since Lead indexes both. The lead multiplies the
        // shared lean, so leading damage before a boss gives 1.4 x 1.25 = 1.75.
        float* const Slots[] = {&Leans[Index].Damage, &Leans[Index].Crowd, &Leans[Index].Control,
                                &Leans[Index].Support};
        *Slots[Lead] *= LeadLean;
    }
    return Leans;
}

FString BwAIPlannerReason(const FBwMeasureMix& Measures, const FBwMeasureMix& Needs, const bool bAttacks,
                          const bool bIncome)
{
    // Income is tested first, so an income tower that doesn't attack is still explained by its
    // gold.
    if (bIncome)
    {
        return "it pays gold every wave, so the sooner it stands the more it earns";
    }
    if (!bAttacks)
    {
        return "it speeds up the towers round it, and two of them make a beam to merge towers across";
    }
    const float Scores[] = {Needs.Damage * Measures.Damage, Needs.Crowd * Measures.Crowd,
                            Needs.Control * Measures.Control, Needs.Support * Measures.Support};
    const float NeedOf[] = {Needs.Damage, Needs.Crowd, Needs.Control, Needs.Support};
    const char* const Sentences[] = {"it hits one enemy hard", "it hits many enemies at once",
                                     "it slows the enemies down", "it helps the towers round it"};
    int32 Lead = 0;
    for (int32 Measure = 1; Measure < 4; ++Measure)
    {
        if (Scores[Measure] > Scores[Lead])
        {
            Lead = Measure;
        }
    }
    FString Reason = Sentences[Lead];
    // Tests the need alone, not the score. A control need of 1.5 on a measure of 0.4 scores 0.6
    // and beats damage at 1 x 0.5, so the sentence names slowing and adds that the team is short
    // of it.
    if (NeedOf[Lead] >= 1.25f)
    {
        Reason += ", and the team is short of that";
    }
    return Reason;
}

// The order settles ties in BwLeadingMeasure, and the words double as the keys BwMeasureShare
// looks up. They are literals, so they stay valid after the array is gone.
std::array<FBwMeasureWord, 4> BwMeasureWords(const FBwMeasureMix& Mix)
{
    return {{{Mix.Damage, "hard-hitting"},
             {Mix.Crowd, "crowd-clearing"},
             {Mix.Control, "slowing"},
             {Mix.Support, "support"}}};
}

FString BwLeadingMeasure(const FBwMeasureMix& Mix, float& OutShare)
{
    const std::array<FBwMeasureWord, 4> Words = BwMeasureWords(Mix);
    const FBwMeasureWord* Lead = &Words[0];
    for (const FBwMeasureWord& Entry : Words)
    {
        if (Entry.Value > Lead->Value)
        {
            Lead = &Entry;
        }
    }
    // The value is handed out as it stands, so it is a share only if the mix already sums to 1.
    OutShare = std::max(Lead->Value, 0.0f);
    return OutShare > BwAIRulesPrivate::MinShare ? FString(Lead->Word) : FString();
}

FString BwLeadingMeasureOfTaste(const FBwMeasureMix& Taste)
{
    // A taste is named only once one measure holds a good share of it.
    constexpr float TasteShare = 0.35f;
    float Share = 0.0f;
    const FString Word = BwLeadingMeasure(Taste, Share);
    return Share >= TasteShare ? Word : FString();
}

float BwMeasureShare(const FBwMeasureMix& Mix, const FString& Word)
{
    for (const FBwMeasureWord& Entry : BwMeasureWords(Mix))
    {
        if (Word.Equals(Entry.Word, ESearchCase::IgnoreCase))
        {
            return std::max(Entry.Value, 0.0f);
        }
    }
    return 0.0f;
}

FBwMeasureMix BwMeasureShares(const FBwMeasureMix& Mix)
{
    // Negatives are dropped before summing, so they can't shrink the divisor: 3, 1, -2 and 0 give
    // 0.75, 0.25, 0 and 0.
    const FBwMeasureMix Kept{std::max(Mix.Damage, 0.0f), std::max(Mix.Crowd, 0.0f), std::max(Mix.Control, 0.0f),
                             std::max(Mix.Support, 0.0f)};
    const float Sum = Kept.Damage + Kept.Crowd + Kept.Control + Kept.Support;
    if (Sum <= BwAIRulesPrivate::MinShare)
    {
        return FBwMeasureMix();
    }
    return {Kept.Damage / Sum, Kept.Crowd / Sum, Kept.Control / Sum, Kept.Support / Sum};
}

FBwMeasureMix BwLeanTowardBuild(const FBwMeasureMix& Taste, const FBwMeasureMix& Build, const float Rate)
{
    const FBwMeasureMix Shares = BwMeasureShares(Build);
    if (Shares.Damage + Shares.Crowd + Shares.Control + Shares.Support <= BwAIRulesPrivate::MinShare)
    {
        return Taste;
    }
    // Clamping keeps a step from overshooting the build. Starting from an empty taste, a pure
    // damage build at a rate of 0.2 gives 0.2 and then 0.36, so BwLeadingMeasureOfTaste names it
    // after the second build.
    const float Step = FMath::Clamp(Rate, 0.0f, 1.0f);
    return {Taste.Damage + (Shares.Damage - Taste.Damage) * Step, Taste.Crowd + (Shares.Crowd - Taste.Crowd) * Step,
            Taste.Control + (Shares.Control - Taste.Control) * Step,
            Taste.Support + (Shares.Support - Taste.Support) * Step};
}

FBwMeasureMix BwTasteWeights(const FBwMeasureMix& Taste)
{
    // An even taste of 0.25 each leaves the weights at 1. A share of 0.05 or less gives 0.6, and
    // 0.55 or more gives 1.6.
    const auto Weight = [](const float Share) { return FMath::Clamp(2.0f * Share + 0.5f, 0.6f, 1.6f); };
    return {Weight(Taste.Damage), Weight(Taste.Crowd), Weight(Taste.Control), Weight(Taste.Support)};
}

TArray<FBwSkillRank> BwLearnApprenticeSkills(const TArray<FBwSkillRank>& Old, const TArray<FBwSkillRank>& New,
                                             const float Rate)
{
    // Each node's ranks above the first, where the old list and the new one have it.
    TMap<FName, std::pair<TOptional<float>, TOptional<float>>> Nodes;
    for (const FBwSkillRank& Rank : Old)
    {
        // Clamped before the step down, so a rank read back from a hand-edited profile can't overflow.
        Nodes[Rank.Node].first = static_cast<float>(std::max(Rank.Rank, 1) - 1);
    }
    for (const FBwSkillRank& Rank : New)
    {
        Nodes[Rank.Node].second = static_cast<float>(std::max(Rank.Rank, 1) - 1);
    }
    TArray<FBwSkillRank> Learned;
    for (const auto& [Node, Ranks] : Nodes)
    {
        // A node seen only now is taken as it is; one not seen now moves toward none.
        const float Target = Ranks.second.value_or(0.0f);
        // From rank 5 toward rank 3 at a rate of 0.5, 4 moves halfway to 2 and gives 3, stored
        // below as rank 4.
        const float Value = Ranks.first ? *Ranks.first + (Target - *Ranks.first) * Rate : Target;
        const int64 Rounded = BwRoundToInt64(Value);
        if (Rounded >= 1)
        {
            FBwSkillRank& Entry = Learned.emplace_back();
            Entry.Node = Node;
            // Adds back the first rank taken off above. The limit is applied in 64 bits, so the
            // cast to int32 can't overflow.
            Entry.Rank = static_cast<int32>(std::min<int64>(Rounded + 1, 1 << 30));
        }
    }
    return Learned;
}
