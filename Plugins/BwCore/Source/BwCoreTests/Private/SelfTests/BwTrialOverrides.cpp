/*
 * Reads trial numbers from the command line into a rules object that a process keeps loaded, and
 * puts the old numbers back afterwards. BwApplyTrialOverrides first saves the rules and their
 * tower definitions, then runs one reader after another; a reader changes its part of the rules
 * and returns a text for the log with the result and what was refused. A switch that is absent or
 * malformed leaves the loaded number alone. The saved copies sit in one process-wide list, which
 * BwUndoTrialOverrides empties, as does the next apply before it saves anew.
 */
#include "SelfTests/BwTrialOverrides.h"

#include "BwLog.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Serialization/PropertyFieldLookup.h"
#include "Text/CString.h"
#include "TowerNumbers/BwStatusCurve.h"
#include "UObject/Class.h"
#include "UObject/Enum.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace BwTrialOverridesPrivate
{
FString CommandLine()
{
    return FCommandLine::Get();
}

// The text of a value switch ("-Name=value"), up to the next blank; unset when the switch is not given.
TOptional<FString> ReadText(const char* Switch, const bool bList)
{
    FString Value;
    // FParse::Value's last argument stops it at a comma, which would cut a list after its first
    // piece, so lists turn it off. The switch names passed in carry their own "=".
    if (!FParse::Value(*CommandLine(), Switch, Value, !bList))
    {
        return {};
    }
    return Value;
}

TOptional<int32> ParseWhole(const FString& Text)
{
    int32 Dot = INDEX_NONE;
    const FString Trimmed = Text.TrimStartAndEnd();
    // IsNumeric lets a decimal point through, so the dot is looked for on its own: "12" gives 12,
    // while "1.5" and "3." are refused rather than cut short.
    if (!Trimmed.IsNumeric() || Trimmed.FindChar('.', Dot))
    {
        return {};
    }
    return FCString::Atoi(*Trimmed);
}

// A decimal switch's number: unset when the switch is not given, and when its value is no number, which is
// noted and not taken.
TOptional<double> ReadDecimal(const char* Switch, TArray<FString>& Refused)
{
    const TOptional<FString> Text = ReadText(Switch, false);
    if (!Text)
    {
        return {};
    }
    const TOptional<double> Number = BwParseSwitchDecimal(*Text);
    if (!Number)
    {
        // Switch already ends in "=", so this reads "-BwTryStartHealth=abc (no number)". The first
        // star opens the optional, the second gives the characters.
        Refused.push_back(FString::Printf("-%s%s (no number)", Switch, **Text));
    }
    return Number;
}

TOptional<int32> ReadWhole(const char* Switch, TArray<FString>& Refused)
{
    const TOptional<FString> Text = ReadText(Switch, false);
    if (!Text)
    {
        return {};
    }
    const TOptional<int32> Number = ParseWhole(*Text);
    if (!Number)
    {
        Refused.push_back(FString::Printf("-%s%s (no whole number)", Switch, **Text));
    }
    return Number;
}

// Field keeps the number it had when the switch is absent or refused, so the readers can call this
// for a switch without checking whether it was given.
void ReadDecimalInto(const char* Switch, float& Field, TArray<FString>& Refused)
{
    if (const TOptional<double> Number = ReadDecimal(Switch, Refused))
    {
        Field = static_cast<float>(*Number);
    }
}

// "; not taken: a, b" after a text, or nothing when everything was taken.
FString NotTaken(const TArray<FString>& Refused)
{
    return Refused.empty() ? FString() : "; not taken: " + FString::Join(Refused, ", ");
}

TOptional<EBwTrait> FindTrait(const FString& Name)
{
    const UEnum* const Traits = StaticEnum<EBwTrait>();
    const int32 Index = Traits ? Traits->GetIndexByNameString(Name) : INDEX_NONE;
    if (Index == INDEX_NONE)
    {
        return {};
    }
    // An enum entry's index is its place in the list and need not equal its value, so the value is
    // looked up before the cast.
    return static_cast<EBwTrait>(Traits->GetValueByIndex(Index));
}

FString TraitName(const EBwTrait Trait)
{
    const UEnum* const Traits = StaticEnum<EBwTrait>();
    return Traits ? Traits->GetNameStringByValue(static_cast<int64>(Trait)) : FString();
}

// The numbers the cascade switch names, by their names there.
struct FCascadeField
{
    const char* Name;
    float FBwSignatureFusions::*Strength;
};
// ShellHits is missing here because it is a whole number and these pointers are to floats;
// BwReadCascadeStrengths handles it by name.
constexpr FCascadeField CascadeFields[] = {
    {"Marked", &FBwSignatureFusions::MarkedShotStrength}, {"Shell", &FBwSignatureFusions::ShellStrength},
    {"Arc", &FBwSignatureFusions::ArcStrength},           {"Lance", &FBwSignatureFusions::LanceStrength},
    {"Spirit", &FBwSignatureFusions::SpiritStrength},     {"Detonation", &FBwSignatureFusions::DetonationStrength},
    {"Cut", &FBwSignatureFusions::CutStrength},
};

// What one field of a tower's stats becomes under a piece of -BwTryTowerStats=: a whole-number field takes the
// nearest whole number, halves up.
double ChangedStat(const FNumericProperty& Field, const FBwTowerStats& Stats, const bool bMultiply, const double X)
{
    const void* const Value = Field.ContainerPtrToValuePtr(&Stats);
    const double Old = Field.IsInteger() ? static_cast<double>(Field.GetSignedIntPropertyValue(Value))
                                         : Field.GetFloatingPointPropertyValue(Value);
    const double New = bMultiply ? Old * X : X;
    // floor(New + 0.5) sends 5 * 0.5 = 2.5 to 3, and -2.5 to -2.
    return Field.IsInteger() ? std::floor(New + 0.5) : New;
}

// The note of one piece of -BwTryTowerStats=, after applying it when it is sound.
FString ApplyTowerStatPiece(UBwGameRules& Rules, const FString& Piece)
{
    const bool bMultiply = Piece.Contains("*");
    FString Kind;
    FString Rest;
    FString FieldName;
    FString XText;
    // Split cuts at the first match, so a decimal point in X does no harm: "Frost.Damage*1.5"
    // gives the kind Frost, the field Damage and the text 1.5.
    if (!Piece.Split(".", &Kind, &Rest) || !Rest.Split(bMultiply ? "*" : "=", &FieldName, &XText))
    {
        return Piece + " (not Kind.Field*X or Kind.Field=X)";
    }
    const FProperty* const Found = FindFieldIgnoringCase(*FBwTowerStats::StaticStruct(), FieldName);
    // The kind is tested before the static_cast because that cast isn't checked at run time; a
    // field that is no number leaves Field null and the piece refused.
    const FNumericProperty* const Field =
        Found && FNumericProperty::IsKind(Found->GetKind()) ? static_cast<const FNumericProperty*>(Found) : nullptr;
    if (!Field)
    {
        return FString::Printf("%s (no number called %s)", *Piece, *FieldName);
    }
    const TOptional<double> X = BwParseSwitchDecimal(XText);
    if (!X)
    {
        return FString::Printf("%s (%s is no number)", *Piece, *XText);
    }
    // Pointers to the stats of the base tower, its upgrades and the upgrades of its branches are
    // gathered first, and none of those lists grows until the writes are done, so the pointers
    // hold. Two definitions with the same display name are both changed.
    TArray<FBwTowerStats*> Changed;
    for (UBwTowerDefinition* const Definition : Rules.Towers)
    {
        if (!Definition || !Definition->Spec.DisplayName.ToString().Equals(Kind, ESearchCase::IgnoreCase))
        {
            continue;
        }
        FBwTowerSpec& Spec = Definition->Spec;
        Changed.push_back(&Spec.Stats);
        for (FBwTowerUpgrade& Step : Spec.Upgrades)
        {
            Changed.push_back(&Step.Stats);
        }
        for (FBwTowerBranch& Way : Spec.Branches)
        {
            for (FBwTowerUpgrade& Step : Way.Upgrades)
            {
                Changed.push_back(&Step.Stats);
            }
        }
    }
    // A number the field can't hold would be stored cut to its bounds, or wrapped: the piece is refused whole, so no
    // step of a kind is left changed and another not.
    for (const FBwTowerStats* const Stats : Changed)
    {
        // It is the result that is tested and not X, since under a factor each step of the tower
        // ends at its own number.
        if (!Field->CanHoldValue(ChangedStat(*Field, *Stats, bMultiply, *X)))
        {
            return FString::Printf("%s (a number %s can't hold)", *Piece, *FieldName);
        }
    }
    for (FBwTowerStats* const Stats : Changed)
    {
        Field->SetFloatingPointPropertyValue(Field->ContainerPtrToValuePtr(Stats),
                                             ChangedStat(*Field, *Stats, bMultiply, *X));
    }
    // With no matching tower both loops above did nothing, so an unknown kind is found out here
    // and changes nothing.
    const bool bMatched = !Changed.empty();
    return bMatched ? Piece : FString::Printf("%s (no tower called %s)", *Piece, *Kind);
}

// The reflected fields of an object, copied into a spare of its class and back: what a trial changes in the
// rules a process keeps loaded, and in their tower kinds, is put back this way.
class FKeptObject
{
public:
    // The spare is made from the original's own class, so that one set of property offsets fits
    // both objects, and it is filled at once, before a trial can write.
    explicit FKeptObject(UObject& InOriginal)
        : Original(&InOriginal), Spare(NewObject<UObject>(GetTransientPackage(), InOriginal.GetClass()))
    {
        CopyFields(InOriginal, *Spare);
    }
    void PutBack() const
    {
        if (Original.IsValid() && Spare)
        {
            CopyFields(*Spare, *Original.Get());
        }
    }

private:
    static void CopyFields(const UObject& From, UObject& To)
    {
        // The copy goes one level deep: a field that points at another object is copied as a
        // pointer. That is why Keep saves the tower definitions as objects of their own.
        for (const FProperty* const Field : From.GetClass()->GetProperties())
        {
            Field->CopyValue(Field->ContainerPtrToValuePtr(&To), Field->ContainerPtrToValuePtr(&From));
        }
    }

    // Weak, so that a saved copy doesn't keep the rules alive; the spare is held strongly because
    // nothing else refers to it and it would be collected.
    TWeakObjectPtr<UObject> Original;
    TStrongObjectPtr<UObject> Spare;
};

// What the last trial changed, until it is put back.
TArray<TUniquePtr<FKeptObject>>& Kept()
{
    static TArray<TUniquePtr<FKeptObject>> Objects;
    return Objects;
}

// The undo has to come first. Were a growth of 0.10 tried as 0.20 and then a second trial applied
// without it, 0.20 would be saved as the original and 0.10 lost.
void Keep(UBwGameRules& Rules)
{
    BwUndoTrialOverrides();
    Kept().push_back(MakeUnique<FKeptObject>(Rules));
    for (UBwTowerDefinition* const Definition : Rules.Towers)
    {
        if (Definition)
        {
            Kept().push_back(MakeUnique<FKeptObject>(*Definition));
        }
    }
}
} // namespace BwTrialOverridesPrivate

// Reads "Name:value,Name:value". Unset means that the switch was not given; an empty list means
// that it was, with no usable piece. A bad piece goes to OutRefused and the others are still read.
TOptional<TArray<FBwNamedValue>> BwReadNamedValues(const char* const Switch, TArray<FString>& OutRefused)
{
    using namespace BwTrialOverridesPrivate;
    const TOptional<FString> Text = ReadText(Switch, true);
    if (!Text)
    {
        return {};
    }
    TArray<FString> Pieces;
    Text->ParseIntoArray(Pieces, ",", true);
    TArray<FBwNamedValue> Values;
    for (const FString& Piece : Pieces)
    {
        FString Name;
        FString Number;
        if (!Piece.Split(":", &Name, &Number))
        {
            OutRefused.push_back(Piece + " (no \":\")");
            continue;
        }
        const TOptional<double> Value = BwParseSwitchDecimal(Number);
        if (!Value)
        {
            OutRefused.push_back(FString::Printf("%s (%s is no number)", *Piece, *Number));
            continue;
        }
        Values.push_back({Name, *Value});
    }
    return Values;
}

// Changes Merge in place and then describes it as it stands, so the returned text also shows
// numbers no switch touched.
FString BwReadTryMergeSwitches(FBwMergeRules& Merge)
{
    using namespace BwTrialOverridesPrivate;
    TArray<FString> Refused;
    ReadDecimalInto("BwTryRateShare=", Merge.MegaBaseShare, Refused);
    ReadDecimalInto("BwTryMegaMultiplier=", Merge.MegaPrimaryMultiplier, Refused);
    if (const TOptional<TArray<FBwNamedValue>> Shares = BwReadNamedValues("BwTryHitShares=", Refused))
    {
        for (const FBwNamedValue& Share : *Shares)
        {
            if (const TOptional<EBwTrait> Trait = FindTrait(Share.Name))
            {
                Merge.MegaHitShares[*Trait] = static_cast<float>(Share.Value);
            }
            else
            {
                Refused.push_back(FString::Printf("%s:%g (no trait called %s)", *Share.Name, Share.Value, *Share.Name));
            }
        }
    }
    if (const TOptional<TArray<FBwNamedValue>> Adds = BwReadNamedValues("BwTryMegaAdds=", Refused))
    {
        for (const FBwNamedValue& Add : *Adds)
        {
            // "Burn1" splits into the trait Burn and step 1, so a step is one digit, 0 to 9. An
            // empty name takes a null character as its last, which the digit test refuses, instead
            // of an index of -1.
            const char Last = Add.Name.IsEmpty() ? '\0' : Add.Name[Add.Name.Len() - 1];
            const TOptional<EBwTrait> Trait = FindTrait(Add.Name.LeftChop(1));
            if (Last < '0' || Last > '9' || !Trait)
            {
                Refused.push_back(FString::Printf("%s:%g (not a trait and its step, as Burn1)", *Add.Name, Add.Value));
                continue;
            }
            const int32 Step = Last - '0';
            bool bFound = false;
            // A known pair of trait and step has its number replaced; a new pair is added after
            // the loop, as growing the list while walking it would break the iteration.
            for (FBwMultiplierValue& Entry : Merge.MultiplierValues)
            {
                if (Entry.Trait == *Trait && Entry.ValueIndex == Step)
                {
                    Entry.MegaAdd = static_cast<float>(Add.Value);
                    bFound = true;
                    break;
                }
            }
            if (!bFound)
            {
                Merge.MultiplierValues.push_back({*Trait, Step, static_cast<float>(Add.Value)});
            }
        }
    }
    FString HitShares;
    for (const auto& [Trait, Share] : Merge.MegaHitShares)
    {
        HitShares += FString::Printf(" %s %.2f", *TraitName(Trait), Share);
    }
    FString Steps;
    for (const FBwMultiplierValue& Entry : Merge.MultiplierValues)
    {
        Steps += FString::Printf(" %s%d +%.2f", *TraitName(Entry.Trait), Entry.ValueIndex, Entry.MegaAdd);
    }
    return FString::Printf("+%.0f%% of the weaker's rate; of its hit +%.0f%%, or by what leads:%s; primaries x%.2f; "
                           "multipliers' steps:%s",
                           Merge.MegaBaseShare * 100.0f, Merge.MegaBaseShare * 100.0f, *HitShares,
                           Merge.MegaPrimaryMultiplier, *Steps) +
           NotTaken(Refused);
}

FString BwReadTryWaveSwitches(FBwEndlessRules& Endless)
{
    using namespace BwTrialOverridesPrivate;
    TArray<FString> Refused;
    ReadDecimalInto("BwTryHealthGrowth=", Endless.HealthGrowth, Refused);
    ReadDecimalInto("BwTryBountyGrowth=", Endless.BountyGrowth, Refused);
    ReadDecimalInto("BwTryStartHealth=", Endless.StartHealthMultiplier, Refused);
    if (const TOptional<int32> Count = ReadWhole("BwTryBaseCount=", Refused))
    {
        Endless.BaseCount = *Count;
    }
    ReadDecimalInto("BwTryCountPerWave=", Endless.CountPerWave, Refused);
    // The growths are fractions: a HealthGrowth of 0.08 is written as +8.0% a wave.
    return FString::Printf("health x%.2f at the first, +%.1f%% a wave; kill gold +%.1f%% a wave; %d enemies and %.1f "
                           "more a wave",
                           Endless.StartHealthMultiplier, Endless.HealthGrowth * 100.0f, Endless.BountyGrowth * 100.0f,
                           Endless.BaseCount, Endless.CountPerWave) +
           NotTaken(Refused);
}

FString BwReadCascadeStrengths(FBwSignatureFusions& Fusions)
{
    using namespace BwTrialOverridesPrivate;
    TArray<FString> Refused;
    if (const TOptional<TArray<FBwNamedValue>> Values = BwReadNamedValues("BwCascadeStrengths=", Refused))
    {
        for (const FBwNamedValue& Value : *Values)
        {
            if (Value.Name.Equals("ShellHits", ESearchCase::IgnoreCase))
            {
                // Casting a double beyond int32's range is undefined, so the size is bounded as
                // well: 1e9 is below 2147483647. A value of 2.5 is refused, not rounded.
                if (Value.Value == std::floor(Value.Value) && std::fabs(Value.Value) < 1e9)
                {
                    Fusions.ShellHitsAnEnemy = static_cast<int32>(Value.Value);
                }
                else
                {
                    Refused.push_back(FString::Printf("ShellHits:%g (no whole number)", Value.Value));
                }
                continue;
            }
            bool bKnown = false;
            for (const FCascadeField& Field : CascadeFields)
            {
                if (Value.Name.Equals(Field.Name, ESearchCase::IgnoreCase))
                {
                    Fusions.*Field.Strength = static_cast<float>(Value.Value);
                    bKnown = true;
                }
            }
            if (!bKnown)
            {
                Refused.push_back(
                    FString::Printf("%s:%g (no payload called %s)", *Value.Name, Value.Value, *Value.Name));
            }
        }
    }
    return FString::Printf("marked shot %.2f, shell %.2f (%d an enemy a cascade; 0, no limit), arc %.2f, lance %.2f, "
                           "spirit %.2f, detonation %.2f, cut %.2f",
                           Fusions.MarkedShotStrength, Fusions.ShellStrength, Fusions.ShellHitsAnEnemy,
                           Fusions.ArcStrength, Fusions.LanceStrength, Fusions.SpiritStrength,
                           Fusions.DetonationStrength, Fusions.CutStrength) +
           NotTaken(Refused);
}

// An empty return means that there is nothing to tell, and the caller then logs no line. Pieces
// apply in order to the rules as they then stand, so giving the same field *2 twice makes it four
// times as large.
FString BwReadTryTowerStats(UBwGameRules& Rules)
{
    using namespace BwTrialOverridesPrivate;
    const TOptional<FString> Text = ReadText("BwTryTowerStats=", true);
    if (!Text)
    {
        return FString();
    }
    TArray<FString> Pieces;
    Text->ParseIntoArray(Pieces, ",", true);
    TArray<FString> Notes;
    for (const FString& Piece : Pieces)
    {
        Notes.push_back(ApplyTowerStatPiece(Rules, Piece));
    }
    return FString::Join(Notes, ", ");
}

FString BwReadTryEatSwitches(UBwGameRules& Rules)
{
    using namespace BwTrialOverridesPrivate;
    TArray<FString> Refused;
    FString Text;
    if (const TOptional<double> Seconds = ReadDecimal("BwTryEatHitSeconds=", Refused))
    {
        Rules.EatHitSeconds = static_cast<float>(*Seconds);
        Text = Rules.EatHitSeconds > 0.0f ? FString::Printf("a chew hit every %.2f s", Rules.EatHitSeconds)
                                          : FString("no chew hits (the take only)");
    }
    // Read before the bonus, whose note below prints the seconds and would otherwise show the old
    // number.
    ReadDecimalInto("BwTryEatRendSeconds=", Rules.EatRendSeconds, Refused);
    if (const TOptional<double> Bonus = ReadDecimal("BwTryEatRend=", Refused))
    {
        Rules.EatRendBonus = static_cast<float>(*Bonus);
        Text += FString::Printf("%sa boss spat out takes +%.0f%% for %.1f s", Text.IsEmpty() ? "" : ", ",
                                Rules.EatRendBonus * 100.0f, Rules.EatRendSeconds);
    }
    if (Text.IsEmpty() && !Refused.empty())
    {
        Text = "nothing changed";
    }
    return Text + NotTaken(Refused);
}

FString BwReadTrySummonSwitches(UBwGameRules& Rules)
{
    using namespace BwTrialOverridesPrivate;
    TArray<FString> Pieces;
    TArray<FString> Refused;
    if (const TOptional<int32> Hold = ReadWhole("BwTrySummonsHold=", Refused))
    {
        Rules.bSummonsHold = *Hold != 0;
        Pieces.push_back(Rules.bSummonsHold ? "with no enemy alive they stand where they are"
                                            : "with no enemy alive they walk back to their rally");
    }
    if (const TOptional<int32> Eating = ReadWhole("BwTryEatingSummons=", Refused))
    {
        Rules.Merge.bEatingSummons = *Eating != 0;
        Pieces.push_back(Rules.Merge.bEatingSummons
                             ? "a Gourmand's summons eat what they meet"
                             : "a Gourmand's summons clash with what they meet and bring it to the mouth");
    }
    // Both switches add a piece when they are taken, so no pieces beside a refusal means that the
    // rules are as they were.
    if (Pieces.empty() && !Refused.empty())
    {
        Pieces.push_back("nothing changed");
    }
    return FString::Join(Pieces, "; ") + NotTaken(Refused);
}

void BwApplyTrialOverrides(UBwGameRules& Rules)
{
    // Has to run before the first reader, which writes to Rules; saved later, the copy would hold
    // trial numbers.
    BwTrialOverridesPrivate::Keep(Rules);
    // Each reader runs outside its line: a log turned down skips a line's arguments, and the trial must hold all
    // the same.
    const FString Merges = BwReadTryMergeSwitches(Rules.Merge);
    UE_LOG(LogBwCore, Log, "This match's mega merges: %s.", *Merges);
    const FString Waves = BwReadTryWaveSwitches(Rules.Endless);
    UE_LOG(LogBwCore, Log, "This match's endless waves: %s.", *Waves);
    const FString Payloads = BwReadCascadeStrengths(Rules.SignatureFusions);
    UE_LOG(LogBwCore, Log, "This match's cascade payloads: %s.", *Payloads);
    // This curve is not written to Rules here, only logged, so putting the rules back doesn't
    // touch it.
    const FBwStatusCurve Curve = BwGetStatusCurveTrial();
    UE_LOG(LogBwCore, Log, "This match's status curve: knee +%.0f%%, bend %.2f.", Curve.Knee * 100.0f, Curve.Bend);
    const FString Towers = BwReadTryTowerStats(Rules);
    if (!Towers.IsEmpty())
    {
        UE_LOG(LogBwCore, Log, "This match's towers: %s.", *Towers);
    }
    const FString Gourmand = BwReadTryEatSwitches(Rules);
    if (!Gourmand.IsEmpty())
    {
        UE_LOG(LogBwCore, Log, "This match's Gourmand: %s.", *Gourmand);
    }
    const FString Summons = BwReadTrySummonSwitches(Rules);
    if (!Summons.IsEmpty())
    {
        UE_LOG(LogBwCore, Log, "This match's summons: %s.", *Summons);
    }
}

// Does nothing when no trial is in force, so it can be called twice, and Keep calls it without
// asking.
void BwUndoTrialOverrides()
{
    TArray<TUniquePtr<BwTrialOverridesPrivate::FKeptObject>>& Objects = BwTrialOverridesPrivate::Kept();
    for (const TUniquePtr<BwTrialOverridesPrivate::FKeptObject>& Object : Objects)
    {
        Object->PutBack();
    }
    // Dropped once restored: a list kept any longer would write these old numbers over later
    // changes at the next undo.
    Objects.clear();
}

TOptional<double> BwParseSwitchDecimal(const FString& Text)
{
    const FString Trimmed = Text.TrimStartAndEnd();
    // strtod reads as far as it can and would take "1.5x" as 1.5, so the whole text is checked
    // first. Unset is kept apart from 0, which is a number a switch may give.
    if (!Trimmed.IsNumeric())
    {
        return {};
    }
    // Digits enough to run past a float are no number a switch can mean: its callers narrow to float or int.
    const double Number = std::strtod(*Trimmed, nullptr);
    // strtod gives infinity past a double's range; 1 followed by 39 zeros is still a finite double
    // but exceeds a float's largest, about 3.4e38.
    if (!std::isfinite(Number) || std::fabs(Number) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        return {};
    }
    return Number;
}
