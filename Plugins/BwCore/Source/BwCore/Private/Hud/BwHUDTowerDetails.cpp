// The tower window's details under the open tower's row: what it earned and dealt, then a row for each thing about
// it (its damage per second or income, its way, its traits, its signatures and fusions) whose explanation unfolds,
// or in graph view its role chart; for an eating tower, its mouth.

#include "Hud/BwHUD.h"

#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Hud/BwDamageSources.h"
#include "Hud/BwDpsTexts.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerPlanKey.h"
#include "Hud/BwTowerTexts.h"
#include "Hud/BwTowerWindowRows.h"
#include "Hud/BwTraitColour.h"
#include "Hud/BwWindowLayout.h"
#include "Players/BwGameState.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwAffordableLevels.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwBranchTexts.h"
#include "TowerNumbers/BwHitEffectTexts.h"
#include "TowerNumbers/BwSignatureTexts.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cctype>
#include <span>

namespace BwHUDTowerDetailsPrivate
{
const FLinearColor Gold(1.0f, 0.85f, 0.3f, 1.0f);
// The current level and the next one are both measured against this one target, so the change
// shown between them comes from the tower's own numbers and not from a different enemy.
const FBwDpsTarget WindowTarget{0.0f, 0.2f, 0.0f, 1.0f};

// Works on its own copy and changes only the first character; an empty text comes back as it is,
// because index 0 is read only after the check. The cast to unsigned char matters: toupper is
// undefined for a negative char, which the first byte of a non-ASCII text can be.
FString Capitalised(FString Text)
{
    if (!Text.IsEmpty())
    {
        Text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Text[0])));
    }
    return Text;
}

FString DpsFigure(const float Value)
{
    return BwStatNumberText(Value);
}
} // namespace BwHUDTowerDetailsPrivate

// Fills Out with texts and rows but no heights for the window; LayOutTowerDetails must run after
// it and before DrawTowerDetails. When Out is TowerDetailsScratch the previous content is kept as
// long as the key and the tower match; with another Out the details are built on each call.
// Unfolded state is read from the TowerWindow members, so a click shows up as a changed key and a
// rebuild.
void ABwHUD::BuildTowerDetails(ABwTowerBase& Tower, const ABwGameState& GameState,
                               const ABwPlayerController& Controller, const float Inner2, FBwTowerDetails& Out)
{
    using namespace BwHUDTowerDetailsPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const FBwTowerSpec& Spec = Tower.Spec;
    const FBwTowerStats& Stats = Tower.GetStats();
    const float L = ScaleWithText(24.0f, 1.0f);
    // A multiplier, not a bonus: an aura bonus of 0.25 gives 1.25, and a tower without aura gets
    // 1.
    const float Aura = 1.0f + Tower.GetAuraBonus();
    const bool bFighter = Spec.IsFighter();
    const bool bIncome = Spec.HasTrait(EBwTrait::Income) != nullptr;

    // A new tower starts with its rows folded and at the top.
    if (TowerWindowDetailsTower.Get() != &Tower)
    {
        TowerWindowDetailsTower = &Tower;
        TowerWindowOpenRow = ShowTrait;
        TowerWindowOpenGroups.clear();
        RemoveScrollOffset(FName("TowerEffects"));
    }

    // The levels the player already saves for on this tower.
    const int32 Queued = Tower.IsChoosingBranch() ? 0
                                                  : [&]
    {
        const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
        // Without a player state nothing counts as queued, so the next-level figures start from
        // the tower's present tier.
        return Player ? Player->SavingQueue.CountLevelUpsFor(&Tower) : 0;
    }();

    // The texts and their wrapping are made again only when what they show changes.
    if (&Out == &TowerDetailsScratch)
    {
        const uint32 Key = TowerDetailsKey(Tower, GameState, Controller, Inner2, Queued);
        // The tower is compared as well as the key, since two towers could hash alike. Returning
        // here leaves the rows, the scroll lists and the last layout in Out untouched; the
        // available height is not part of the key, so the layout has to be done separately.
        if (Key == TowerDetailsKeyKept && TowerDetailsTowerKept.Get() == &Tower)
        {
            return;
        }
        TowerDetailsKeyKept = Key;
        TowerDetailsTowerKept = &Tower;
    }
    // Everything below appends to Out, so it must start empty or the rows of the last build would
    // stay in front of the new ones.
    Out = FBwTowerDetails();

    // Header lines.
    if (bFighter || bIncome)
    {
        const FString Line =
            FString::Printf("Earned %s %s  |  dealt %s damage", *BwCountText(static_cast<double>(Tower.GoldEarned)),
                            *Palette.ResourceName.ToString(), *BwCountText(Tower.GetTotalDamage()));
        Out.HeaderLines = WrapLines({FBwTowerWindowLine{Line, Gold, 1.0f, false, 0}}, Inner2, Inner2);
    }

    if (Out.Rows.capacity() < 24)
    {
        Out.Rows.reserve(24);
    }
    // The 24 is the 14 by which a detail line is indented in DrawTowerDetails plus the 10 kept for
    // the scroll bar. At a UI scale of 1 and an Inner2 of 400 the text wraps at 376 and stays
    // clear of the bar.
    const float DetailWidth = Inner2 - 24.0f * UIScale;
    if (!bGraphView)
    {
        // The DPS or Income row.
        if (bFighter || bIncome)
        {
            FBwTowerWindowRow Row;
            // Keys identify rows for clicks, unfolding and scrolling, so the ranges must stay
            // apart: 900 and 901 for the two fixed rows, the trait's own number for a trait, 1000
            // and up for group members, 2000 and up for group headers.
            Row.Key = 900;
            Row.Color = AccentColor;
            if (bFighter)
            {
                const FBwTowerDps Dps = BwTowerDps(Spec, Stats, WindowTarget, Aura, Rules);
                Row.Label = "DPS";
                Row.Value = DpsFigure(Dps.Single) + " a second";
                // The 5 is only printed here and is not handed to BwTowerDps, so a change to the
                // number of bunched enemies has to be made in both places.
                Row.Detail = FString::Printf("%s alone  |  %s vs %d bunched%s", *DpsFigure(Dps.Single),
                                             *DpsFigure(Dps.Group), 5, *BwDpsDetailText(Dps));
                if (bTowerWindowDpsOpen)
                {
                    // Lines are filled only for an unfolded row. DrawTowerDetails takes a row
                    // without lines as folded, and the folded row shows Detail as its tooltip
                    // instead.
                    Row.Lines = WrapText(Row.Detail, DetailWidth, 0.9f);
                    if (Tower.HasNextLevel())
                    {
                        int32 Levels = 0;
                        const FBwPermission Upgrade = BwPermissions::CheckTowerAction(EBwTowerAction::Upgrade, &Tower,
                                                                                      BwGetPlayerState(&Controller));
                        // Looking several levels ahead needs the modifier, an empty saving queue,
                        // no branch choice pending and an upgrade that is not refused. Otherwise
                        // Levels stays 0 and the preview covers a single level.
                        if (Controller.IsModifierHeld() && Queued == 0 && !Tower.IsChoosingBranch() &&
                            !Upgrade.IsRefusal())
                        {
                            Levels = Spec.GetAffordableLevels(Tower.Tier, -1,
                                                              GameState.GetGoldFor(Controller.PlayerState.Get()), Rules)
                                         .Levels;
                        }
                        // Queued levels count as already bought. At tier 3 with 2 queued the
                        // preview is tier 3 + 2 + 1 = 6; with none queued, the modifier held and
                        // gold for 4 levels it is tier 3 + 0 + 4 = 7, labelled "Max +4 levels".
                        const FBwTowerStats Next = BwGetTrainedTowerStats(
                            Spec, Tower.Tier + Queued + std::max(Levels, 1), Tower.MasteryRank, Rules, &Tower.Training);
                        const FBwTowerDps NextDps = BwTowerDps(Spec, Next, WindowTarget, Aura, Rules);
                        const FString What =
                            Levels < 2 ? FString("Next level") : FString::Printf("Max +%d levels", Levels);
                        for (FString& Line :
                             WrapText(FString::Printf("%s %s alone%s", *What, *DpsFigure(NextDps.Single),
                                                      *BwChangeText(Dps.Single, NextDps.Single)),
                                      DetailWidth, 0.9f))
                        {
                            Row.Lines.push_back(std::move(Line));
                        }
                    }
                }
            }
            else
            {
                // Reached only by a tower that earns but does not fight; one that does both keeps
                // the DPS label and gets its payback text added below.
                Row.Label = "Income";
                Row.Value = "+" + BwCountText(static_cast<double>(Stats.IncomePerWave)) + " a wave";
            }
            if (bIncome)
            {
                const FString Payback =
                    BwBreakEvenText(GameState, Stats, Tower.TotalSpent, Tower.IncomePaid, Tower.WavesStood);
                // For a tower that also fights, Detail already holds the damage text, so the
                // payback goes on a line of its own. An empty Detail takes the payback alone,
                // which avoids a leading blank line in the tooltip.
                Row.Detail = Row.Detail.IsEmpty() ? Payback : Row.Detail + "\n" + Payback;
                if (bTowerWindowDpsOpen)
                {
                    for (FString& Line : WrapText(Payback, DetailWidth, 0.9f))
                    {
                        Row.Lines.push_back(std::move(Line));
                    }
                }
            }
            Out.Rows.push_back(std::move(Row));
        }

        // The Way row.
        if (Spec.ChosenBranch >= 0 && Spec.ChosenBranch < static_cast<int32>(Spec.Branches.size()))
        {
            // A tower that has not chosen a branch has a negative index and gets no row; an index
            // past the branch list is skipped too.
            FBwTowerWindowRow Row;
            Row.Key = 901;
            Row.Color = AccentColor;
            Row.Label = "Way";
            Row.Value = Spec.Branches[Spec.ChosenBranch].Name.ToString();
            const TArray<FString> Words = DescribeBranch(Spec, Spec.ChosenBranch);
            Row.Detail = FString::Join(Words, "\n");
            if (bTowerWindowWayOpen)
            {
                for (const FString& Word : Words)
                {
                    for (FString& Line : WrapText(Word, DetailWidth, 0.9f))
                    {
                        Row.Lines.push_back(std::move(Line));
                    }
                }
            }
            Out.Rows.push_back(std::move(Row));
        }

        // The traits.
        const TArray<FBwTowerTrait> Traits = Spec.GetSortedTraits();
        // All names are collected before any row is made, because whether a name is ambiguous
        // depends on the traits after it as well as those before.
        TArray<FString> Words;
        for (const FBwTowerTrait& Trait : Traits)
        {
            Words.push_back(BwTraitPartName(Rules, Trait.Trait));
        }
        const TArray<FBwDamageSource> Sources = BwDamageSources(Rules, Spec, Tower.DamageByKind);
        for (size_t Index = 0; Index < Traits.size(); ++Index)
        {
            const EBwTrait Trait = Traits[Index].Trait;
            FBwTowerWindowRow Row;
            Row.Trait = static_cast<uint8>(Trait);
            Row.Key = static_cast<int32>(Trait);
            Row.Color = BwTraitColour(Trait);
            // The row's own name is among the matches, so a count above 1 means another trait
            // reads the same. Those rows fall back to the display name to stay distinguishable.
            const bool bShared = BwFilterEqualTexts(Words, Words[Index]).size() > 1;
            Row.Label = bShared ? BwTraitDisplayName(Trait) : Words[Index];
            Row.Value = BwDescribeTraitShort(Trait, Stats, Rules);
            for (const FBwDamageSource& Source : Sources)
            {
                // Share is a fraction, so 0.374 is shown as "37%". A trait with no damage source
                // of its own keeps an empty Share, and the row is drawn without that column.
                if (Source.Kind == static_cast<uint8>(Trait))
                {
                    Row.Share = FString::Printf("%.0f%%", static_cast<double>(Source.Share) * 100.0);
                }
            }
            Row.Detail = BwDescribeTrait(Trait, Stats, Rules);
            if (Trait == EBwTrait::Ramp)
            {
                // The live bonus is written into the text, 0.5 as "(now +50%)", which is why
                // RampBonus has to be part of TowerDetailsKey.
                Row.Detail += FString::Printf(" (now +%.0f%%)", static_cast<double>(Tower.RampBonus) * 100.0);
            }
            else if (Trait == EBwTrait::Income)
            {
                // With a delay of 3 waves a tower that stood 1 reads "(1 of 3 so far)"; from the
                // third wave on it reads "(paying)". A delay of 0 pays from the start.
                Row.Detail += Tower.WavesStood < Stats.IncomeDelayWaves
                                  ? FString::Printf(" (%d of %d so far)", Tower.WavesStood, Stats.IncomeDelayWaves)
                                  : FString(" (paying)");
            }
            // One key holds the open row for traits and group members alike, so unfolding one of
            // them folds the other. The DPS and Way rows have flags of their own and are not
            // affected.
            if (TowerWindowOpenRow == Row.Key)
            {
                Row.Lines = WrapText(Row.Detail, DetailWidth, 0.9f);
            }
            Out.Rows.push_back(std::move(Row));
        }

        // Signatures and fusions.
        TArray<FBwFusionEntry> Entries;
        for (const FBwSignatureLine& Line : BwDescribeSignatureFusions(Spec, Stats, Rules))
        {
            FBwFusionEntry Entry;
            // The ": " after the name is more than punctuation: the member rows below split the
            // text there into label and explanation.
            Entry.Text = FString::Printf("%s: made of %s. %s", *Line.Name, *Line.Sources, *Capitalised(Line.Sentence));
            Entry.Color = AccentColor;
            // The group number is the index into GroupNames and the value kept in
            // TowerWindowOpenGroups, so the order of the groups cannot change in one place alone.
            Entry.Group = Line.bSignature ? 0 : 1;
            if (Line.bSignature)
            {
                Entry.Extra.push_back(FString::Printf("Made of %s.", *Line.Sources));
                TArray<FString> Pieces;
                // A signature's sentence holds several effects separated by "; ", and each becomes
                // a line. "slows enemies; burns them" turns into "Slows enemies." and "Burns
                // them."; empty pieces are dropped.
                Line.Sentence.ParseIntoArray(Pieces, "; ", true);
                for (const FString& Piece : Pieces)
                {
                    Entry.Extra.push_back(Capitalised(Piece) + ".");
                }
            }
            Entries.push_back(std::move(Entry));
        }
        for (const FString& Sentence : BwDescribeCritVariants(Spec, Stats, Rules))
        {
            // An empty Extra marks an entry whose explanation is made from its Text; only
            // signatures carry separate lines.
            Entries.push_back({Sentence, BwTraitColour(EBwTrait::Crit), 2, {}});
        }
        for (const FString& Sentence : BwDescribeNovaFusions(Spec, Stats, Rules))
        {
            Entries.push_back({Sentence, BwTraitColour(EBwTrait::FrostNova), 3, {}});
        }
        const char* const GroupNames[4] = {"Signatures", "Fusions", "Crit fusions", "Frost nova fusions"};
        for (int32 Group = 0; Group < 4; ++Group)
        {
            // Counted first so that a group without entries gets no header at all.
            const int32 Count = static_cast<int32>(std::count_if(
                Entries.begin(), Entries.end(), [Group](const FBwFusionEntry& Entry) { return Entry.Group == Group; }));
            if (Count == 0)
            {
                continue;
            }
            FBwTowerWindowRow Header;
            Header.Key = 2000 + Group;
            Header.bHeader = true;
            Header.bOpen = TowerWindowOpenGroups.count(Group) != 0;
            Header.Label = GroupNames[Group];
            Header.Value = FString::Printf("%d %s", Count, Group == 0 ? "signatures" : "fusions");
            for (const FBwFusionEntry& Entry : Entries)
            {
                if (Entry.Group == Group)
                {
                    // The header takes the colour of its first entry; the count above guarantees
                    // that there is one.
                    Header.Color = Entry.Color;
                    break;
                }
            }
            // Taken out before the header is moved into the list, so that the moved-from row is
            // not read again.
            const bool bOpen = Header.bOpen;
            Out.Rows.push_back(std::move(Header));
            if (!bOpen)
            {
                continue;
            }
            for (int32 Index = 0; Index < static_cast<int32>(Entries.size()); ++Index)
            {
                const FBwFusionEntry& Entry = Entries[Index];
                if (Entry.Group != Group)
                {
                    continue;
                }
                FBwTowerWindowRow Member;
                // Index runs over the entries of all groups, not just this one, so a member keeps
                // its key whichever other groups are folded or unfolded.
                Member.Key = 1000 + Index;
                Member.bMember = true;
                Member.Color = Entry.Color;
                FString Rest = Entry.Text;
                Member.Label = "Fusion";
                // The first ": " parts the name from the rest: "Ember: made of fire" gives the
                // label "Ember" and the text "made of fire", with Colon + 2 stepping over both
                // characters. A text without it keeps the label "Fusion" and is shown whole.
                if (const int32 Colon = Entry.Text.Find(": "); Colon >= 0)
                {
                    Member.Label = Entry.Text.Left(Colon);
                    Rest = Entry.Text.Mid(Colon + 2);
                }
                Member.Value = "fusion";
                Member.Detail = Entry.Extra.empty() ? Capitalised(Rest) + "." : FString::Join(Entry.Extra, "\n");
                if (TowerWindowOpenRow == Member.Key)
                {
                    const TArray<FString> Source = Entry.Extra.empty() ? TArray<FString>{Member.Detail} : Entry.Extra;
                    for (const FString& Piece : Source)
                    {
                        // Members are indented by another 14 when drawn, hence 38 here where the
                        // other rows subtract 24.
                        for (FString& Line : WrapText(Piece, Inner2 - 38.0f * UIScale, 0.9f))
                        {
                            Member.Lines.push_back(std::move(Line));
                        }
                    }
                }
                Out.Rows.push_back(std::move(Member));
            }
        }
        Out.bMouth = Spec.HasTrait(EBwTrait::Eat) != nullptr;
    }
    else
    {
        // The chart view shows no header lines, so those made above are dropped again; otherwise
        // LayOutTowerDetails would reserve height for them.
        Out.HeaderLines.clear();
        Out.Roles = BwDescribeTowerRoles(Spec, Stats, Rules, Aura);
        if (Tower.HasNextLevel())
        {
            // The chart compares with one level past the queue, whether or not the modifier is
            // held.
            const FBwTowerStats Next =
                BwGetTrainedTowerStats(Spec, Tower.Tier + Queued + 1, Tower.MasteryRank, Rules, &Tower.Training);
            Out.NextRoles = BwDescribeTowerRoles(Spec, Next, Rules, Aura);
            // Two outlines can share one chart only if they have the same number of roles; with
            // differing counts the next level is left out.
            Out.bNextRoles = Out.NextRoles.size() == Out.Roles.size();
        }
    }

    // Turns the finished rows into a flat list of scroll entries, one for each row's title and one
    // for each of its detail lines. It must come last, since the entries refer to rows and lines
    // by index.
    BwLayoutScrollRows(Out, L);
}

// Hashes what the kept texts depend on. Any new value that BuildTowerDetails reads must be mixed
// in here too, or the window would go on showing the old text after that value changes.
uint32 ABwHUD::TowerDetailsKey(ABwTowerBase& Tower, const ABwGameState& GameState,
                               const ABwPlayerController& Controller, const float Inner2, const int32 Queued) const
{
    // Everything the details read: the tower (id, level, way, spec through the registry's counter, the rules),
    // its numbers and what it did, the player's savings and (with the modifier) gold, which rows are unfolded,
    // and how the texts are measured and coloured.
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const FBwTowerSpec& Spec = Tower.Spec;
    ABwTowerBase* const One = &Tower;
    uint32 Key = BwTowerPlanKey(std::span<ABwTowerBase* const>(&One, 1), Rules, 0);
    const FBwTowerStats& Stats = Tower.GetStats();
    Key = BwMixTowerStats(Key, Stats);
    for (const float Dealt : Tower.DamageByKind)
    {
        Key = HashCombine(Key, GetTypeHash(Dealt));
    }
    for (const int64 Figure :
         {Tower.GoldEarned, Tower.TotalSpent, Tower.IncomePaid, static_cast<int64>(Tower.WavesStood),
          static_cast<int64>(Tower.MasteryRank), static_cast<int64>(Queued)})
    {
        Key = HashCombine(Key, GetTypeHash(Figure));
    }
    for (const float Figure : {Tower.GetAuraBonus(), Tower.RampBonus, Inner2, UIScale, TextScale})
    {
        Key = HashCombine(Key, GetTypeHash(Figure));
    }
    Key = HashCombine(Key, GetTypeHash(Tower.GetTotalDamage()));
    // The break-even line of an income tower reads the wave, the match's length and the gold mode.
    if (Spec.HasTrait(EBwTrait::Income))
    {
        // Mixed in for income towers only, so a new wave does not force other towers' texts to be
        // made again.
        for (const int32 Figure : {GameState.WaveNumber, GameState.NumWaves, GameState.bEndless ? 1 : 0,
                                   static_cast<int32>(GameState.GoldMode)})
        {
            Key = HashCombine(Key, GetTypeHash(Figure));
        }
    }
    Key = HashCombine(Key, GetTypeHash(Tower.HasNextLevel() ? 1 : 0));
    // The next level's figures read how many levels the gold buys while the modifier is held.
    if (bTowerWindowDpsOpen && Controller.IsModifierHeld())
    {
        // Gold changes often, so it counts only while the DPS row is open and the modifier is
        // held, the one case in which the texts read it.
        Key = HashCombine(Key, GetTypeHash(GameState.GetGoldFor(Controller.PlayerState.Get())));
        Key = HashCombine(Key, GetTypeHash(BwPermissions::CheckTowerAction(EBwTowerAction::Upgrade, &Tower,
                                                                           BwGetPlayerState(&Controller))
                                                   .IsRefusal()
                                               ? 2
                                               : 3));
    }
    // Each flag has its own bit, so no two combinations give the same number: the list view with
    // DPS and Way both open is 2 + 4 = 6.
    Key = HashCombine(Key, GetTypeHash((bGraphView ? 1 : 0) | (bTowerWindowDpsOpen ? 2 : 0) |
                                       (bTowerWindowWayOpen ? 4 : 0) | (bHighContrast ? 8 : 0)));
    Key = HashCombine(Key, GetTypeHash(TowerWindowOpenRow));
    for (const int32 Group : TowerWindowOpenGroups)
    {
        Key = HashCombine(Key, GetTypeHash(Group + 100));
    }
    const FString& Resource = Palette.ResourceName.ToString();
    // The key so far is passed as the starting value of the checksum, so this step extends the
    // hash instead of replacing it.
    Key = FCrc::MemCrc32(*Resource, Resource.Len(), Key);
    return BwMixColour(Key, AccentColor);
}

// Wraps each line while keeping its indent, colour, scale, weight and tag on every piece.
// FirstWidth applies to all pieces of the first line, not just to its first piece; the following
// lines use LaterWidth.
TArray<FBwTowerWindowLine> ABwHUD::WrapLines(const TArray<FBwTowerWindowLine>& Lines, const float FirstWidth,
                                             const float LaterWidth) const
{
    TArray<FBwTowerWindowLine> Wrapped;
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        const FBwTowerWindowLine& Line = Lines[Index];
        const float Size = 0.95f * Line.Scale;
        int32 Blanks = 0;
        while (Blanks < Line.Text.Len() && Line.Text[Blanks] == ' ')
        {
            ++Blanks;
        }
        const FString Lead = Line.Text.Left(Blanks);
        const float LeadWidth = Blanks > 0 ? MeasureLabel(Lead, Size, Line.bBold ? 1 : 0) : 0.0f;
        // WrapText is not told about bold, so bold lines get 6 percent less room to allow for
        // wider letters: 400 becomes 376. The indent is subtracted as well because it is put back
        // in front of each piece.
        const float Width = (Index == 0 ? FirstWidth : LaterWidth) * (Line.bBold ? 0.94f : 1.0f) - LeadWidth;
        for (FString& Piece : WrapText(Line.Text.Mid(Blanks), Width, Size))
        {
            Wrapped.push_back(
                {Blanks > 0 ? Lead + Piece : std::move(Piece), Line.Color, Line.Scale, Line.bBold, Line.Tag});
        }
    }
    return Wrapped;
}

// Divides the available height among chart, rows and buttons and stores the results in Details.
// Each result is set afresh, so it can run repeatedly on the same kept details without the sizes
// drifting.
void ABwHUD::LayOutTowerDetails(FBwTowerDetails& Details, const float Available, const float Inner2)
{
    const float S = UIScale;
    const float L = ScaleWithText(24.0f, 1.0f);
    FBwWindowRoomIn In;
    In.Room = Available;
    // Height that cannot shrink: with a UI scale of 1 and a line height of 24, a mouth line and
    // one header line need 24 + 18 + 24 = 66.
    In.Fixed = (Details.bMouth ? L : 0.0f) + 18.0f * S + L * static_cast<float>(Details.HeaderLines.size());
    In.Buttons = 18.0f * S + 90.0f * S;
    // Fewer than three roles span no area, so no chart is drawn. DrawTowerDetails repeats this
    // test, and the two must agree or the reserved height would not match what is drawn.
    const bool bGraph = bGraphView && Details.Roles.size() >= 3;
    if (bGraph)
    {
        const float Width = GetStatGraphWidth(Inner2, Available - In.Fixed - In.Buttons, Details.bNextRoles);
        In.Graph = GetStatGraphHeight(Details.bNextRoles, Width);
        Details.ChartWidth = Width;
    }
    float Tallest = 0.0f;
    float Sum = 0.0f;
    for (const FBwTowerWindowRow& Row : Details.Rows)
    {
        Tallest = std::max(Tallest, L + 0.9f * L * static_cast<float>(Row.Lines.size()));
    }
    for (const float Height : Details.ScrollHeights)
    {
        Sum += Height;
    }
    In.List = Sum;
    In.Opened = Tallest;
    In.LineHeight = L;
    const FBwWindowRoomOut Room = BwLayoutWindowRoom(In);
    Details.ChartScale = Room.GraphScale;
    Details.ControlsScale = Room.ButtonScale;
    Details.RowsHeight = Room.ListHeight;
    Details.ChartHeight = 0.0f;
    if (bGraph)
    {
        // A squeezed chart is sized again at the smaller scale: the same share of its width, its lines smaller.
        const float Saved = UIScale;
        // UIScale is shared by the whole HUD, so it is changed only for the measurement and put
        // back right after; leaving it reduced would shrink everything measured later.
        UIScale = Saved * std::min(Room.GraphScale, 1.0f);
        Details.ChartWidth *= std::min(Room.GraphScale, 1.0f);
        Details.ChartHeight = GetStatGraphHeight(Details.bNextRoles, Details.ChartWidth);
        UIScale = Saved;
    }
    Details.FixedHeight = In.Fixed;
    Details.Height = Details.RowsHeight + Details.ChartHeight + Details.FixedHeight + In.Buttons * Room.ButtonScale;
}

// Draws from top to bottom and returns the y below the rows, where the caller can continue. It
// relies on the sizes from LayOutTowerDetails, and it also registers tooltips and click areas and
// handles a pending scroll request.
float ABwHUD::DrawTowerDetails(ABwTowerBase& Tower, FBwTowerDetails& Details, const float X0, const float Y0,
                               const float Inner2)
{
    const float S = UIScale;
    const float L = ScaleWithText(24.0f, 1.0f);
    // The box stands 5 s around the content, whose width is inner2; the rows are clipped to the same box.
    const float BoxWidth = Inner2 + 10.0f * S;
    const float BoxHeight = Details.Height - 6.0f * S;
    const FBox2D Background(FVector2D(X0 + 5.0f * S, Y0), FVector2D(X0 + 5.0f * S + BoxWidth, Y0 + BoxHeight));
    DrawBox(Background.Min.X, Background.Min.Y, BoxWidth, BoxHeight,
            0.6f * std::max(1.5f * S * Palette.CornerRadius, 0.0f), FLinearColor(0.0f, 0.0f, 0.0f, 0.25f),
            Palette.PanelEdge, 1.0f, 1.0f, 1.0f);
    const float X1 = X0 + 10.0f * S;
    float Y = Y0 + 6.0f * S;
    if (bGraphView && Details.Roles.size() >= 3)
    {
        const float Saved = UIScale;
        UIScale = Saved * Details.ChartScale;
        const float Width = Details.ChartWidth;
        // Centred in the content: a chart 300 wide in 400 starts 50 to the right of X1.
        DrawStatGraph(X1 + (Inner2 - Width) / 2.0f, Y, "At a glance", Details.Roles,
                      Details.bNextRoles ? &Details.NextRoles : nullptr, "next level", FString(), Width);
        UIScale = Saved;
        Y += Details.ChartHeight;
    }
    for (const FBwTowerWindowLine& Line : Details.HeaderLines)
    {
        DrawLabel(Line.Text, X1, Y, Line.Color, 0.95f * Line.Scale, Line.bBold ? 1 : 0, true);
        Y += L;
    }
    if (Details.bMouth)
    {
        const bool bFull = !Tower.Mouth.empty();
        DrawLabel("In its mouth", X1, Y + (L - LineHeight(0.95f)) / 2.0f, bFull ? AccentColor : MutedTextColor, 0.95f,
                  1, false);
        // A tower whose EatsForLife is below 1 has no counter, and the empty text then leaves its
        // width to the mouth's contents.
        const FString Life = Tower.EatsForLife >= 1
                                 ? FString::Printf("%d/%d to a life", Tower.EatenTowardLife, Tower.EatsForLife)
                                 : FString();
        if (!Life.IsEmpty())
        {
            DrawLabel(Life, X1 + Inner2 - MeasureLabel(Life, 0.9f, 0), Y + (L - LineHeight(0.9f)) / 2.0f, AccentColor,
                      0.9f, 0, true);
        }
        const float ContentsX = X1 + MeasureLabel("In its mouth", 0.95f, 1) + 10.0f * S;
        if (bFull)
        {
            // The enemies held, as the badge over the tower shows them, up to the life count.
            const float Icon = L - 6.0f * S;
            const float Right = X1 + Inner2 - (Life.IsEmpty() ? 0.0f : MeasureLabel(Life, 0.9f, 0) + 10.0f * S);
            DrawMouthRow(GetActiveTheme(), Tower.Mouth, ContentsX, Y + 3.0f * S, Icon, 0.9f,
                         std::max(Right - ContentsX, 1.0f), false, TextColor);
        }
        else
        {
            DrawLabel("nothing yet", ContentsX, Y + (L - LineHeight(0.9f)) / 2.0f, MutedTextColor, 0.9f, 0, true);
        }
        Y += L;
    }
    if (Details.Rows.empty())
    {
        TowerWindowScrollToRow = -1;
        return Y;
    }
    // Bring an unfolded row (or a group with its members) into view.
    if (TowerWindowScrollToRow != -1)
    {
        const auto Found =
            std::find_if(Details.Rows.begin(), Details.Rows.end(),
                         [this](const FBwTowerWindowRow& Row) { return Row.Key == TowerWindowScrollToRow; });
        if (Found != Details.Rows.end())
        {
            // A group's header brings its members along.
            const int32 Row = static_cast<int32>(Found - Details.Rows.begin());
            int32 LastRow = Row;
            // Members follow their header directly, so the run ends at the first row that is not a
            // member. A folded group has none and scrolls to the header alone.
            while (Found->bHeader && LastRow + 1 < static_cast<int32>(Details.Rows.size()) &&
                   Details.Rows[LastRow + 1].bMember)
            {
                ++LastRow;
            }
            ScrollOffsets[FName("TowerEffects")] =
                BwClampScrollTop(Details.ScrollHeights, ScrollOffsets[FName("TowerEffects")], Details.RowFirst[Row],
                                 Details.RowLast[LastRow], Details.RowsHeight);
        }
        // Cleared even if no row had the key; a request left standing would pull the list back
        // each time the player scrolls away.
        TowerWindowScrollToRow = -1;
    }
    int32 Visible = 0;
    const int32 First = UpdateScrollArea(FName("TowerEffects"), Details.ScrollHeights, X1, Y, Inner2,
                                         Details.RowsHeight + S, Visible, 2.0f, Background);
    const bool bBar = Visible < static_cast<int32>(Details.ScrollHeights.size());
    const float Room = bBar ? 10.0f * S : 0.0f;
    const float RowsTop = Y;
    for (int32 Index = First; Index < First + Visible && Index < static_cast<int32>(Details.ScrollHeights.size());
         ++Index)
    {
        // Index counts scroll entries, not rows, so one row can come up several times. ScrollRow
        // gives the row, and ScrollLine gives the detail line or a negative number for the title.
        const FBwTowerWindowRow& Row = Details.Rows[Details.ScrollRow[Index]];
        const float Left = X1 + (Row.bMember ? 14.0f * S : 0.0f);
        const float Right = X1 + Inner2 - Room;
        if (Details.ScrollLine[Index] >= 0)
        {
            DrawLabel(Row.Lines[Details.ScrollLine[Index]], Left + 14.0f * S, Y, MutedTextColor, 0.9f, 0, true);
            Y += 0.9f * L;
            continue;
        }
        // A header has no lines of its own and carries its state in a flag; for the other rows
        // having lines is what being open means.
        const bool bOpen = Row.bHeader ? Row.bOpen : !Row.Lines.empty();
        const bool bHover = IsMouseOver(Left, Y, Right - Left, L);
        if (bOpen || bHover)
        {
            DrawBox(Left - 4.0f * S, Y, Right - Left + 8.0f * S, L - 2.0f * S, 0.0f,
                    FLinearColor(1.0f, 1.0f, 1.0f, bOpen ? 0.08f : 0.05f), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), 0.0f,
                    0.0f, 0.0f);
        }
        if (!bOpen && bHover && !Row.Detail.IsEmpty())
        {
            SetTooltipColored(Row.Label, Row.Detail, Row.Color);
        }
        // The area covers the title line only, so clicking the unfolded text does nothing here.
        AddClickArea(Left, Y, Right - Left, L, EBwHudAction::TowerWindowRow, Row.Key, true);
        const FString Marker = bOpen ? "-" : "+";
        const float MarkerX = Right - MeasureLabel(Marker, 0.95f, 1);
        DrawLabel(Marker, MarkerX, Y + (L - LineHeight(0.95f)) / 2.0f, AccentColor, 0.95f, 1, false);
        float ValueRight = MarkerX - 10.0f * S;
        if (!Row.Share.IsEmpty())
        {
            const float ShareWidth = MeasureLabel(Row.Share, 0.9f, 0);
            DrawLabel(Row.Share, ValueRight - ShareWidth, Y + (L - LineHeight(0.9f)) / 2.0f, MutedTextColor, 0.9f, 0,
                      true);
            ValueRight -= ShareWidth + 10.0f * S;
        }
        DrawLabel(Row.Label, Left, Y + (L - LineHeight(0.95f)) / 2.0f, Row.Color, 0.95f, 1, false);
        const float ValueX = Left + MeasureLabel(Row.Label, 0.95f, 1) + 10.0f * S;
        const float ValueWidth = MeasureLabel(Row.Value, 0.9f, 0);
        // A value too wide for its gap is scaled down to fit: 200 wide at size 0.9 with 100 free
        // gives 0.45. With no space left the size stops at 0.09 instead of reaching zero.
        const float ValueSize = ValueWidth > ValueRight - ValueX && ValueWidth > 0.0f
                                    ? std::max(0.9f * std::max(ValueRight - ValueX, 0.0f) / ValueWidth * 1.0f, 0.09f)
                                    : 0.9f;
        DrawLabel(Row.Value, ValueX, Y + (L - LineHeight(ValueSize)) / 2.0f, TextColor, ValueSize, 0, true);
        Y += L;
    }
    if (bBar)
    {
        DrawScrollBar(X1, RowsTop, Inner2, Details.RowsHeight, First, Visible,
                      static_cast<int32>(Details.ScrollHeights.size()));
    }
    // The reserved height counts, not where the last row ended, so what follows keeps its place
    // while the list scrolls.
    return RowsTop + Details.RowsHeight;
}
