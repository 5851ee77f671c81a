// The marks that follow each enemy on the screen: a short health bar coloured by what is happening to it, burn
// and poison pips, its shield and second wind, its armour, symbols for its statuses, the codes of what it resists,
// a swallower's reach ring and swallows left, chips naming a boss's affixes, and a line to its guard.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Hud/BwNumberTexts.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwInterfaceSettings.h"
#include "Profile/BwPlayerSettings.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BwHUDEnemyMarksPrivate
{
const FLinearColor FrozenFill(0.85f, 0.95f, 1.0f, 1.0f);
const FLinearColor BurnFill(1.0f, 0.45f, 0.1f, 1.0f);
const FLinearColor PoisonFill(0.55f, 0.95f, 0.25f, 1.0f);
const FLinearColor SlowFill(0.35f, 0.7f, 1.0f, 1.0f);
const FLinearColor HealthFill(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor BarBacking(0.0f, 0.0f, 0.0f, 0.6f);
const FLinearColor ShieldLine(0.55f, 0.85f, 1.0f, 1.0f);
const FLinearColor SecondWind(0.98f, 0.92f, 0.38f, 1.0f);
const FLinearColor PipBacking(0.0f, 0.0f, 0.0f, 0.7f);
const FLinearColor GuardLine(0.95f, 0.9f, 0.55f, 0.85f);
const FLinearColor Steel(0.62f, 0.64f, 0.68f, 1.0f);
const FLinearColor DimSteel(0.186f, 0.192f, 0.204f, 0.3f);
const FLinearColor Crack(0.95f, 0.4f, 0.55f, 1.0f);
const FLinearColor Disc(0.0f, 0.0f, 0.0f, 0.75f);
const FLinearColor BurnCore(1.0f, 0.9f, 0.4f, 1.0f);
const FLinearColor Goo(0.78f, 0.45f, 0.95f, 1.0f);
const FLinearColor Bleed(0.9f, 0.12f, 0.2f, 1.0f);
const FLinearColor SwallowFaint(0.55f, 0.85f, 0.25f, 0.2f);
const FLinearColor SwallowLeft(0.55f, 0.85f, 0.25f, 1.0f);
const FLinearColor SwallowUsed(0.1375f, 0.2125f, 0.0625f, 0.25f);

bool HasResists(const FBwEnemyStats& Stats)
{
    // Both are needed: a list of types with an amount of 0 resists nothing and earns no chips.
    return !Stats.Resists.empty() && Stats.ResistAmount > 0.0f;
}
} // namespace BwHUDEnemyMarksPrivate

// Must agree with what DrawStatusSymbols draws. Frozen and slowed share one place there, so they
// count once here: an enemy that is frozen, slowed and burning has 2 symbols, however many burn
// stacks it carries. With the symbols turned off the count is 0.
int32 ABwHUD::CountStatusSymbols(const ABwEnemy& Enemy)
{
    if (!BwShowStatusSymbols())
    {
        return 0;
    }
    return (Enemy.bFrozen || Enemy.bSlowed ? 1 : 0) + (Enemy.PoisonStacks > 0 ? 1 : 0) +
           (Enemy.BurnStacks > 0 ? 1 : 0) + (Enemy.bBleeding ? 1 : 0) + (Enemy.bGooed ? 1 : 0);
}

void ABwHUD::FillRect(const float X, const float Y, const float W, const float H, const FLinearColor& Colour)
{
    // Canvas is used unchecked by the small drawing helpers here, so they may be called only while
    // the HUD has one.
    Canvas->K2_DrawBox(FVector2D(X, Y), FVector2D(W, H), Colour);
}

void ABwHUD::DrawDisc(const float CX, const float CY, const float Radius, const int32 Sides, const FLinearColor& Colour)
{
    // The circle is a polygon with Sides corners. The backing discs use 16, the smaller circles
    // inside the symbols 12.
    Canvas->K2_DrawPolygon(nullptr, FVector2D(CX, CY), FVector2D(Radius, Radius), Sides, Colour);
}

void ABwHUD::DrawSymbolDisc(const float X, const float Y, const float C)
{
    // The radius is a little over half the cell, so the disc reaches 0.05 * C past each edge. With
    // symbols 1.2 * C apart, 0.1 * C stays free between neighbouring discs.
    DrawDisc(X + 0.5f * C, Y + 0.5f * C, 0.55f * C, 16, BwHUDEnemyMarksPrivate::Disc);
}

// A block for the upper 55% and a triangle that narrows to a point at the bottom middle. X and Y
// are the top left corner of a square of side Size.
void ABwHUD::DrawShieldShape(const float X, const float Y, const float Size, const FLinearColor& Colour)
{
    FillRect(X, Y, Size, 0.55f * Size, Colour);
    FillTriangle(FVector2D(X, Y + 0.55f * Size), FVector2D(X + Size, Y + 0.55f * Size),
                 FVector2D(X + 0.5f * Size, Y + Size), Colour);
}

// Keeps finished figures with their measured widths, so the same number on many enemies or in many
// frames is formatted and measured once. The reference points into a fixed set of slots that later
// calls can overwrite, so use it before asking for further numbers.
const FBwMarkNumber& ABwHUD::KeepMarkNumber(const bool bCount, const double Value, const float Size)
{
    // The key holds what the text and its width depend on. bCount belongs in it because the two
    // kinds of number are formatted by different functions, and the scales and face because they
    // change the width. A new influence on the width must be added here, or stale widths would be
    // returned.
    const FBwMarkNumberKey Key{bCount, Value, Size, UIScale, TextScale, Palette.FaceScale, Palette.GetFace(true),
                               Canvas};
    for (const FBwMarkNumber& Kept : MarkNumbersKept)
    {
        if (Kept.Key == Key)
        {
            return Kept;
        }
    }
    // The slots are filled in a ring: once all are used, the entry made longest ago gives way,
    // even if it is still in use.
    FBwMarkNumber& Made = MarkNumbersKept[NextMarkNumber];
    NextMarkNumber = (NextMarkNumber + 1) % MaxMarkNumbers;
    Made.Key = Key;
    Made.Text = bCount ? BwCompactCount(static_cast<int32>(Value)) : BwCompactNumber(static_cast<float>(Value));
    Made.Width = MeasureLabel(Made.Text, Size, 1);
    return Made;
}

// Draws the count at the upper right of a symbol and returns how far it sticks out past the cell,
// so the caller can move the next symbol along. A single stack shows no figure and returns 0.
float ABwHUD::DrawStackCount(const float X, const float Y, const float C, const int32 Stacks)
{
    if (Stacks < 2)
    {
        return 0.0f;
    }
    const float S = UIScale;
    // The figure is 0.8 of the cell but never under 9 * S, so it stays legible on small symbols.
    // The height is then divided by the height of one scaled line unit to get a label size; the
    // floor of 0.0001 prevents a division by zero.
    const float E = std::max(0.8f * C, 9.0f * S);
    const float Size = BwRemoveTextScale(E / std::max(S * LineUnitHeight, 0.0001f), TextScale);
    const FBwMarkNumber& Count = KeepMarkNumber(true, Stacks, Size);
    DrawLabel(Count.Text, X + 0.78f * C, Y - 0.45f * E, FLinearColor::White, Size, 1, true);
    // With a cell of 10 and a figure 6 wide, the figure ends at 7.8 + 6 = 13.8, so 3.8 is
    // returned. A figure that ends inside the cell gives 0.
    return std::max(0.0f, X + 0.78f * C + Count.Width - (X + C));
}

// Draws from left to right in a fixed order and returns the X after the last symbol, or the X it
// was given when there is nothing to draw. X is a copy that moves along with each symbol. A symbol
// added here has to be counted in CountStatusSymbols too.
float ABwHUD::DrawStatusSymbols(const ABwEnemy& Enemy, float X, const float Y, const float C)
{
    using namespace BwHUDEnemyMarksPrivate;
    if (!BwShowStatusSymbols())
    {
        return X;
    }
    // The helpers take places as shares of the cell, with V running downwards. They capture X by
    // reference, so they follow it as it moves from symbol to symbol.
    const auto At = [&](const float U, const float V) { return FVector2D(X + U * C, Y + V * C); };
    const auto Circle = [&](const float U, const float V, const float R, const FLinearColor& Colour)
    { DrawDisc(X + U * C, Y + V * C, R * C, 12, Colour); };
    const auto Backing = [&] { DrawSymbolDisc(X, Y, C); };
    if (Enemy.BurnStacks > 0)
    {
        Backing();
        // The flame is a triangle pointing up with a circle over its base, and the bright core
        // goes on last so that it stays on top.
        FillTriangle(At(0.24f, 0.66f), At(0.76f, 0.66f), At(0.55f, 0.06f), BurnFill);
        Circle(0.5f, 0.66f, 0.26f, BurnFill);
        Circle(0.5f, 0.7f, 0.11f, BurnCore);
        const float Over = DrawStackCount(X, Y, C, Enemy.BurnStacks);
        // The next symbol starts 1.2 cells on, plus whatever the stack figure sticks out, so its
        // disc does not cover the number.
        X += 1.2f * C + Over;
    }
    if (Enemy.PoisonStacks > 0)
    {
        Backing();
        Circle(0.36f, 0.66f, 0.2f, PoisonFill);
        Circle(0.68f, 0.5f, 0.14f, PoisonFill);
        Circle(0.44f, 0.24f, 0.1f, PoisonFill);
        const float Over = DrawStackCount(X, Y, C, Enemy.PoisonStacks);
        X += 1.2f * C + Over;
    }
    // Frozen takes precedence: an enemy that is both frozen and slowed shows only the snowflake.
    if (Enemy.bFrozen)
    {
        Backing();
        const FVector2D Centre = At(0.5f, 0.5f);
        for (const double Degrees : {90.0, 150.0, 210.0})
        {
            const double Angle = Degrees * std::numbers::pi / 180.0;
            const FVector2D Arm(std::cos(Angle) * 0.42 * C, std::sin(Angle) * 0.42 * C);
            Canvas->K2_DrawLine(Centre - Arm, Centre + Arm, std::max(0.13f * C, 1.5f), FrozenFill);
        }
        X += 1.2f * C;
    }
    else if (Enemy.bSlowed)
    {
        Backing();
        FillRect(X + 0.4f * C, Y + 0.18f * C, 0.2f * C, 0.36f * C, SlowFill);
        FillTriangle(At(0.18f, 0.5f), At(0.82f, 0.5f), At(0.5f, 0.84f), SlowFill);
        X += 1.2f * C;
    }
    if (Enemy.bGooed)
    {
        Backing();
        Circle(0.3f, 0.72f, 0.2f, Goo);
        Circle(0.56f, 0.7f, 0.24f, Goo);
        Circle(0.78f, 0.75f, 0.15f, Goo);
        Circle(0.46f, 0.27f, 0.1f, Goo);
        X += 1.2f * C;
    }
    if (Enemy.bBleeding)
    {
        Backing();
        FillTriangle(At(0.25f, 0.56f), At(0.75f, 0.56f), At(0.5f, 0.08f), Bleed);
        Circle(0.5f, 0.64f, 0.26f, Bleed);
        X += 1.2f * C;
    }
    return X;
}

// X is the right edge of the shield, and the mark grows leftwards from it: first the shield, then
// the figure. The left edge of the figure is returned.
float ABwHUD::DrawArmourMark(const ABwEnemy& Enemy, const float X, const float Y, const float BarHeight)
{
    using namespace BwHUDEnemyMarksPrivate;
    const float S = UIScale;
    const float H = 11.0f * S;
    const float Left = X - H;
    // Centres the shield on the bar. With S at 1 the shield is 11 high and the bar 5, so it starts
    // 3 above the bar.
    const float Top = Y - (H - BarHeight) / 2.0f;
    // What is left after lost and sundered armour, which may fall below zero. Armour of 10 with 4
    // lost and 8 sundered gives -2: the shield turns dim and the figure takes the crack colour. At
    // exactly 0 the shield is dim but the figure stays white.
    const float Armour = Enemy.Stats.Armor - Enemy.ArmorLost - Enemy.Sundered;
    // The backing is one pixel larger on every side and goes first, so it shows as a dark edge.
    DrawShieldShape(Left - 1.0f, Top - 1.0f, H + 2.0f, PipBacking);
    DrawShieldShape(Left, Top, H, Armour > 0.0f ? Steel : DimSteel);
    if (Enemy.Sundered > 0.0f)
    {
        // Four points joined by three lines make a zigzag crack from top to bottom, drawn over the
        // shield.
        const FVector2D Points[] = {
            FVector2D(Left + 0.55f * H, Top + 0.02f * H), FVector2D(Left + 0.4f * H, Top + 0.35f * H),
            FVector2D(Left + 0.62f * H, Top + 0.55f * H), FVector2D(Left + 0.5f * H, Top + 0.95f * H)};
        for (int32 Index = 0; Index < 3; ++Index)
        {
            Canvas->K2_DrawLine(Points[Index], Points[Index + 1], 2.0f * S, Crack);
        }
    }
    const float Line = std::max(10.45f * S, 9.0f * S);
    const float Size = BwRemoveTextScale(Line / std::max(S * LineUnitHeight, 0.0001f), TextScale);
    const FBwMarkNumber& Figure = KeepMarkNumber(false, Armour, Size);
    // The width must be known before drawing, because the figure ends 2 * S left of the shield
    // however long it is.
    const float TextX = Left - 2.0f * S - Figure.Width;
    DrawLabel(Figure.Text, TextX, Top + (H - LineHeight(Size)) / 2.0f, Armour >= 0.0f ? FLinearColor::White : Crack,
              Size, 1, true);
    return TextX;
}

// Goes once over the registered enemies. Swallower marks, guard lines and chips come first,
// because the tests after them skip bosses and unhurt enemies, which may still need those marks.
void ABwHUD::DrawEnemyOverlays()
{
    using namespace BwHUDEnemyMarksPrivate;
    const UWorld* const World = GetWorld();
    const UBwEnemyRegistry* const Registry = World ? World->GetSubsystem<UBwEnemyRegistry>() : nullptr;
    if (!Registry)
    {
        return;
    }
    // The clock is read only while costs are being sampled; the same flag guards the report at the
    // end.
    const bool bTimed = BwIsCostSampling();
    const double Started = bTimed ? FPlatformTime::Seconds() : 0.0;
    const float S = UIScale;
    for (const TObjectPtr<AActor>& Actor : Registry->Enemies)
    {
        const ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        if (!Enemy || !Enemy->IsAliveForShow())
        {
            continue;
        }
        const FVector Location = Enemy->GetActorLocation();
        if (Enemy->Stats.Swallow.bSwallows)
        {
            DrawSwallowerMarks(*Enemy);
        }

        // The line to its guard.
        if (const ABwEnemy* const Guard = Enemy->GuardedBy.Get(); Guard && Guard->IsAliveForShow())
        {
            FVector2D From;
            FVector2D To;
            // Both ends must project onto the screen; otherwise one of the points would not be
            // usable and the line is left out.
            if (ProjectAbove(Location, Enemy->TetherHeight, From) &&
                ProjectAbove(Guard->GetActorLocation(), Guard->TetherHeight, To))
            {
                Canvas->K2_DrawLine(From, To, 2.0f * S, GuardLine);
            }
        }

        const FBwEnemyStats& Stats = Enemy->Stats;
        // Bosses get chips for affixes or resists, minibosses for affixes only. A miniboss shows
        // its resists under its health mark further down, like ordinary enemies.
        if ((Stats.bBoss && (!Stats.Affixes.empty() || !Stats.Resists.empty())) ||
            (!Stats.bBoss && Stats.bMiniboss && !Stats.Affixes.empty()))
        {
            DrawEnemyChips(*Enemy);
        }

        // The small health mark (a boss has its bar at the top of the screen).
        if (Stats.bBoss || Stats.MaxHealth <= 0.0f)
        {
            continue;
        }
        // An unhurt enemy with nothing on it gets no bar. ShieldLeft runs from 0 to 255, so
        // anything below 255 means the shield has been hit.
        const bool bBar = Enemy->Health < Stats.MaxHealth || Enemy->BurnStacks > 0 || Enemy->PoisonStacks > 0 ||
                          Enemy->bFrozen || Enemy->bSlowed || Enemy->bGooed || Enemy->bBleeding ||
                          (Stats.ShieldMax > 0.0f && Enemy->ShieldLeft < 255);
        // Sundering alone is enough to show the mark, since it can push the armour of an enemy
        // that had none below zero.
        const bool bArmour = Stats.Armor > 0.0f || Enemy->Sundered > 0.0f;
        if (!bBar && !bArmour && !HasResists(Stats))
        {
            continue;
        }
        FVector2D Point;
        // Point is read only after the projection has succeeded. The margin of 300 * S keeps marks
        // near the edge, whose armour figure or symbols may still reach into view.
        if (!ProjectAbove(Location, Enemy->GetMarkHeight() + 30.0f, Point) || Point.X < -300.0 * S ||
            Point.X > Canvas->ClipX + 300.0 * S || Point.Y < -300.0 * S || Point.Y > Canvas->ClipY + 300.0 * S)
        {
            continue;
        }
        // Half of the 48 * S bar width, so the bar is centred over the enemy.
        const float X = static_cast<float>(Point.X) - 24.0f * S;
        const float Y = static_cast<float>(Point.Y);
        const float W = 48.0f * S;
        const float H = 5.0f * S;
        if (bBar)
        {
            FillRect(X - 1.0f, Y - 1.0f, W + 2.0f, H + 2.0f, BarBacking);
            // One colour is chosen by rank: frozen, burning, poisoned, slowed. An enemy both
            // frozen and burning shows the frozen colour. Goo and bleeding bring up the bar but
            // leave it green; only their symbols tell of them.
            const FLinearColor Fill = Enemy->bFrozen            ? FrozenFill
                                      : Enemy->BurnStacks > 0   ? BurnFill
                                      : Enemy->PoisonStacks > 0 ? PoisonFill
                                      : Enemy->bSlowed          ? SlowFill
                                                                : HealthFill;
            // The clamp keeps the fill inside its backing if health is ever below 0 or above the
            // maximum.
            FillRect(X, Y, W * std::clamp(Enemy->Health / Stats.MaxHealth, 0.0f, 1.0f), H, Fill);
            if (Stats.ShieldMax > 0.0f && Enemy->ShieldLeft > 0)
            {
                // The shield is a strip over the bottom 2 * S of the bar, drawn after the health
                // so that it stays visible. A ShieldLeft of 51 is a fifth of 255 and covers 9.6 *
                // S of the 48 * S.
                FillRect(X, Y + H - 2.0f * S, W * static_cast<float>(Enemy->ShieldLeft) / 255.0f, 2.0f * S, ShieldLine);
            }
            // The square above the right end of the bar stands for a second wind still to come and
            // goes away once the enemy has revived.
            if (Stats.SecondWindShare > 0.0f && !Enemy->bRevived)
            {
                FillRect(X + W - H, Y - H - 3.0f * S, H, H, SecondWind);
            }
        }
        if (bArmour)
        {
            DrawArmourMark(*Enemy, X - 3.0f * S, Y, H);
        }
        const auto [BurnPips, PoisonPips] = BwSplitBudget(Enemy->BurnStacks, Enemy->PoisonStacks, 24);
        // Burn pips come first and poison pips follow in the same row. Each is 5 * S wide and
        // starts 7 * S after the last, which leaves 2 * S between them, less the one-pixel dark
        // edges.
        for (int32 Pip = 0; Pip < BurnPips + PoisonPips; ++Pip)
        {
            const float PipX = X + static_cast<float>(Pip) * 7.0f * S;
            FillRect(PipX - 1.0f, Y - H - 3.0f * S - 1.0f, H + 2.0f, H + 2.0f, PipBacking);
            FillRect(PipX, Y - H - 3.0f * S, H, H, Pip < BurnPips ? BurnFill : PoisonFill);
        }
        DrawStatusSymbols(*Enemy, X + W + 4.0f * S, Y - 3.0f * S, 11.0f * S);
        if (HasResists(Stats))
        {
            DrawResistChips(Stats.Resists, 0.0f, static_cast<float>(Point.X), Y + H + 3.0f * S, 0.45f, true, 0.9f,
                            nullptr);
        }
    }
    if (bTimed)
    {
        BwFrameProfile::AddPhase(EBwFramePhase::HudBars, FPlatformTime::Seconds() - Started);
    }
}

// Draws two separate things: the reach ring, while the enemy can still swallow and is not
// digesting, and the pips, which stay even when no swallows are left.
void ABwHUD::DrawSwallowerMarks(const ABwEnemy& Enemy)
{
    using namespace BwHUDEnemyMarksPrivate;
    const float S = UIScale;
    const FBwSwallow& Swallow = Enemy.Stats.Swallow;
    const FVector Location = Enemy.GetActorLocation();
    if (Enemy.SwallowsLeft != 0 && !Enemy.bDigesting)
    {
        // Turns 0 to 255 into 0 to 1. The faint ring is drawn in full and the brighter one over it
        // with Readiness as its share. The brighter ring's opacity steps from 0.5 to 0.8 only at a
        // full 255.
        const float Readiness = Enemy.SwallowReadiness / 255.0f;
        DrawWorldRing(Location, Swallow.Radius, SwallowFaint, 1.0f);
        DrawWorldRing(Location, Swallow.Radius, FLinearColor(0.55f, 0.85f, 0.25f, Readiness >= 1.0f ? 0.8f : 0.5f),
                      Readiness);
    }
    // Without a positive maximum there is nothing to count, and without an owner there is no view
    // point to place the pips by.
    if (Swallow.MaxSwallows <= 0 || !PlayerOwner)
    {
        return;
    }
    // The pips stand on the ring's near side, towards the camera.
    FVector Eye;
    FRotator Facing;
    PlayerOwner->GetPlayerViewPoint(Eye, Facing);
    FVector Towards = Eye - Location;
    // The height is dropped before normalising, so the pips stand a full radius away along the
    // ground however steep the view is. With the camera straight above, GetSafeNormal gives a zero
    // vector and the anchor falls on the enemy itself.
    Towards.Z = 0.0;
    Towards = Towards.GetSafeNormal();
    FVector2D Anchor;
    if (!ProjectAbove(Location + Towards * Swallow.Radius, 20.0, Anchor))
    {
        return;
    }
    const int32 Pips = Swallow.MaxSwallows;
    const float Size = 8.0f * S;
    // Centres the row. Pips are 8 wide and 11 apart, so three take 30 and start 3 * 5.5 - 1.5 = 15
    // left of the anchor.
    const float First = static_cast<float>(Anchor.X) - (static_cast<float>(Pips) * 5.5f * S - 1.5f * S);
    const float Y = static_cast<float>(Anchor.Y);
    for (int32 Pip = 0; Pip < Pips; ++Pip)
    {
        const float X = First + static_cast<float>(Pip) * 11.0f * S;
        FillRect(X - 1.0f, Y - 1.0f, Size + 2.0f, Size + 2.0f, PipBacking);
        // Swallows still left light up from the left; those used are dim.
        FillRect(X, Y, Size, Size, Pip < Enemy.SwallowsLeft ? SwallowLeft : SwallowUsed);
    }
}

// Stacks up to two rows of chips above the enemy: affixes in the lower row and, for a boss only,
// resists over them.
void ABwHUD::DrawEnemyChips(const ABwEnemy& Enemy)
{
    const float S = UIScale;
    FVector2D Point;
    if (!ProjectAbove(Enemy.GetActorLocation(), Enemy.GetMarkHeight() + 40.0f, Point))
    {
        return;
    }
    const FBwEnemyStats& Stats = Enemy.Stats;
    const float PX = static_cast<float>(Point.X);
    // The row's top lies one line of chip text plus 8 * S above the projected point, so the chips
    // grow upwards and stay clear of the enemy.
    float RowY = static_cast<float>(Point.Y) - LineHeight(0.7f) - 8.0f * S;
    const float Height = DrawAffixChips(Stats.Affixes, PX, RowY, 0.7f, false, 0.95f, nullptr, 0.0f);
    if (Stats.bBoss && !Stats.Resists.empty())
    {
        if (Height > 0.0f)
        {
            // The resists move up a row only when affix chips were drawn, so a boss without
            // affixes has its resists in the lower row and no empty space beneath them.
            RowY -= LineHeight(0.7f) + 4.0f * S + 3.0f * S;
        }
        DrawResistChips(Stats.Resists, Stats.ResistAmount, PX, RowY, 0.7f, false, 0.95f, nullptr);
    }
}
