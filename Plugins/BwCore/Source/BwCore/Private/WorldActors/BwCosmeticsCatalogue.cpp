/*
 * Builds two fixed tables, the cosmetic items with what they ask for and the shapes of the
 * built-in hats, and answers look-ups on them. Each table is made the first time it is asked for,
 * held in a function-local static and handed out by const reference or span, so pointers into it
 * stay good while the process runs. A hat is split over both tables: BwMakeHatItem gives its name
 * and price, MakeHatLooks its shapes, and the id is the link between them. Whether a player has
 * earned an item isn't decided here.
 */
#include "WorldActors/BwCosmeticsCatalogue.h"

#include "Math/MathUtility.h"

#include <array>
#include <utility>

namespace BwCosmeticsCataloguePrivate
{
// Has to equal the number of entries in MakeHatLooks: with one entry more it wouldn't compile,
// with one fewer the last element would have no id and no shapes.
constexpr size_t HatLookCount = 4;

FLinearColor Rgb(const float R, const float G, const float B)
{
    return FLinearColor(R, G, B, 1.0f);
}

// The base of the ping, pen and ring makers, and used directly for banners and tower looks. A
// requirement of 0 asks nothing. Colour, PingShape and RingStyle keep their defaults for the
// caller to fill in.
FBwCosmeticItem Item(const EBwCosmeticKind Kind, const char* const Id, const char* const DisplayName,
                     const int32 Combos, const int32 Signatures, const int32 Prestige)
{
    FBwCosmeticItem Made;
    Made.Kind = Kind;
    // A null id marks the kind's default item. An empty slot holds NAME_None too, so looking one
    // up finds that item.
    Made.Id = Id ? FName(Id) : NAME_None;
    Made.DisplayName = DisplayName;
    Made.CombosNeeded = Combos;
    Made.SignaturesNeeded = Signatures;
    Made.PrestigeNeeded = Prestige;
    return Made;
}

// Shape is the number BwPingShapeOf gives back. It also answers 0 for an unknown id, so a new ping
// can be told apart only by a number above 0.
FBwCosmeticItem Ping(const char* const Id, const char* const DisplayName, const int32 Combos, const int32 Signatures,
                     const uint8 Shape)
{
    FBwCosmeticItem Made = Item(EBwCosmeticKind::Ping, Id, DisplayName, Combos, Signatures, 0);
    Made.PingShape = Shape;
    return Made;
}

FBwCosmeticItem Pen(const char* const Id, const char* const DisplayName, const int32 Combos, const int32 Signatures,
                    const FLinearColor& Colour)
{
    FBwCosmeticItem Made = Item(EBwCosmeticKind::Pen, Id, DisplayName, Combos, Signatures, 0);
    Made.Colour = Colour;
    return Made;
}

FBwCosmeticItem Ring(const char* const Id, const char* const DisplayName, const int32 Combos, const int32 Signatures,
                     const uint8 Style)
{
    FBwCosmeticItem Made = Item(EBwCosmeticKind::Ring, Id, DisplayName, Combos, Signatures, 0);
    Made.RingStyle = Style;
    return Made;
}

// Ids need to be unique only within a kind: BwFindCosmetic compares both and takes the first hit,
// and every kind has its own item without an id.
TArray<FBwCosmeticItem> MakeCatalogue()
{
    using K = EBwCosmeticKind;
    const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
    const FLinearColor GoldLeaf = Rgb(1.0f, 0.78f, 0.25f);
    // After the name, Ping, Pen and Ring take combos and then signature towers; Item takes
    // prestige as a third number. So Diamond asks for 5 combos, Star for 1 signature tower and
    // PartyHatTower for prestige 1.
    TArray<FBwCosmeticItem> Items = {
        Ping(nullptr, "Classic", 0, 0, 0),
        Ping("Star", "Star", 0, 1, 1),
        Ping("Diamond", "Diamond", 5, 0, 2),
        Ping("Crosshair", "Crosshair", 15, 0, 3),
        Ping("Burst", "Burst", 0, 5, 4),
        Ping("Crown", "Crown", 0, 20, 5),
        Pen(nullptr, "Your colour", 0, 0, White),
        Pen("White", "Chalk white", 3, 0, Rgb(0.95f, 0.95f, 0.95f)),
        Pen("Gold", "Gold leaf", 0, 3, GoldLeaf),
        Pen("Ember", "Ember", 10, 0, Rgb(1.0f, 0.42f, 0.15f)),
        Pen("Frost", "Frost", 0, 10, Rgb(0.55f, 0.85f, 1.0f)),
        Pen("Violet", "Violet ink", 25, 0, Rgb(0.72f, 0.45f, 1.0f)),
        Pen("Rainbow", "Every colour", 0, 41, Rgb(1.0f, 0.3f, 0.3f)),
        Ring(nullptr, "No ring", 0, 0, 0),
        Ring("Thin", "Thin ring", 1, 0, 1),
        Ring("Double", "Double ring", 20, 0, 2),
        Ring("Glow", "Glowing ring", 0, 15, 3),
        Ring("Gilded", "Gilded ring", 0, 30, 4),
        Item(K::Banner, nullptr, "No banner", 0, 0, 0),
        Item(K::Banner, "Tinkerer", "Tinkerer", 5, 0, 0),
        Item(K::Banner, "Alchemist", "Alchemist", 0, 3, 0),
        Item(K::Banner, "Architect", "Architect", 30, 0, 0),
        Item(K::Banner, "SignatureHunter", "Signature Hunter", 0, 20, 0),
        Item(K::Banner, "Completionist", "Completionist", 0, 41, 0),
        BwMakeHatItem(NAME_None, "No hat", 0),
        BwMakeHatItem(FName("PartyHat"), "Party hat", 1),
        BwMakeHatItem(FName("TopHat"), "Top hat", 2),
        BwMakeHatItem(FName("WizardHat"), "Wizard hat", 3),
        BwMakeHatItem(FName("VikingHelm"), "Viking helm", 4),
        Item(K::TowerLook, nullptr, "The theme's", 0, 0, 0),
        Item(K::TowerLook, "PartyHatTower", "Party hat tower", 0, 0, 1),
    };
    // Ring takes no colour, so the gilded ring gets its gold by position: the pings fill 0 to 5,
    // the pens 6 to 12 and the rings 13 to 17, Gilded last. Adding, removing or moving an item
    // ahead of it shifts the index, and the gold would land on another item.
    Items[17].Colour = GoldLeaf;
    return Items;
}

// Roll is in degrees and tilts the shape sideways. Only the Viking horns use it, 40 and -40, so
// that they mirror each other.
FBwHatShapeLayer Shape(const EBwBasicShape Kind, const FVector& Scale, const FVector& Offset,
                       const FLinearColor& Colour, const double Roll = 0.0)
{
    FBwHatShapeLayer Layer;
    Layer.Shape = Kind;
    Layer.Scale = Scale;
    Layer.Offset = Offset;
    Layer.Rotation = FRotator(0.0, 0.0, Roll);
    Layer.Colour = Colour;
    return Layer;
}

using FHatLook = std::pair<FName, TArray<FBwHatShapeLayer>>;

// The ids have to match those of the hat items in MakeCatalogue; a hat item without an entry here
// has no shapes and a top of 0. Shapes are placed by their centres, so one that stands on the seat
// sits at half its height: the top hat's brim, 0.06 high, is at 0.03, and its 0.9 high body at
// 0.51 reaches from 0.06 to 0.96.
std::array<FHatLook, HatLookCount> MakeHatLooks()
{
    using S = EBwBasicShape;
    const FLinearColor TopBlack = Rgb(0.03f, 0.03f, 0.035f);
    const FLinearColor WizardPurple = Rgb(0.25f, 0.1f, 0.55f);
    const FLinearColor Horn = Rgb(0.95f, 0.9f, 0.75f);
    return {{
        {FName("PartyHat"),
         {Shape(S::Cone, FVector(0.9, 0.9, 1.4), FVector(0.0, 0.0, 0.7), Rgb(1.0f, 0.35f, 0.7f)),
          Shape(S::Cylinder, FVector(0.7, 0.7, 0.1), FVector(0.0, 0.0, 0.36), Rgb(1.0f, 1.0f, 1.0f)),
          Shape(S::Sphere, FVector(0.35, 0.35, 0.35), FVector(0.0, 0.0, 1.45), Rgb(1.0f, 0.9f, 0.3f))}},
        {FName("TopHat"),
         {Shape(S::Cylinder, FVector(1.3, 1.3, 0.06), FVector(0.0, 0.0, 0.03), TopBlack),
          Shape(S::Cylinder, FVector(0.8, 0.8, 0.9), FVector(0.0, 0.0, 0.51), TopBlack),
          Shape(S::Cylinder, FVector(0.82, 0.82, 0.15), FVector(0.0, 0.0, 0.14), Rgb(0.7f, 0.05f, 0.05f))}},
        {FName("WizardHat"),
         {Shape(S::Cylinder, FVector(1.5, 1.5, 0.06), FVector(0.0, 0.0, 0.03), WizardPurple),
          Shape(S::Cone, FVector(0.95, 0.95, 1.8), FVector(0.0, 0.0, 0.96), WizardPurple),
          Shape(S::Sphere, FVector(0.25, 0.25, 0.25), FVector(0.0, 0.0, 1.9), Rgb(1.0f, 0.82f, 0.25f))}},
        {FName("VikingHelm"),
         {Shape(S::Sphere, FVector(1.1, 1.1, 1.1), FVector(0.0, 0.0, 0.0), Rgb(0.55f, 0.57f, 0.6f)),
          Shape(S::Cone, FVector(0.22, 0.22, 0.7), FVector(0.0, 0.62, 0.45), Horn, 40.0),
          Shape(S::Cone, FVector(0.22, 0.22, 0.7), FVector(0.0, -0.62, 0.45), Horn, -40.0)}},
    }};
}

const std::array<FHatLook, HatLookCount>& HatLooks()
{
    static const std::array<FHatLook, HatLookCount> Looks = MakeHatLooks();
    return Looks;
}
} // namespace BwCosmeticsCataloguePrivate

const TArray<FBwCosmeticItem>& BwCosmeticsCatalogue()
{
    static const TArray<FBwCosmeticItem> Catalogue = BwCosmeticsCataloguePrivate::MakeCatalogue();
    return Catalogue;
}

std::span<const FBwCosmeticItem> BwAllCosmetics()
{
    const TArray<FBwCosmeticItem>& Catalogue = BwCosmeticsCatalogue();
    // Points into the lasting array and copies nothing, which holds only as long as the catalogue
    // is never changed after it is made.
    return {Catalogue.data(), Catalogue.size()};
}

FBwCosmeticItem BwMakeHatItem(const FName Id, const FString& DisplayName, const int32 PrestigeNeeded)
{
    FBwCosmeticItem Made;
    Made.Kind = EBwCosmeticKind::Hat;
    Made.Id = Id;
    Made.DisplayName = DisplayName;
    Made.PrestigeNeeded = PrestigeNeeded;
    return Made;
}

FText BwCosmeticKindName(const EBwCosmeticKind Kind)
{
    switch (Kind)
    {
    case EBwCosmeticKind::Pen:
        return NSLOCTEXT("BwCosmetics", "Pens", "Pens");
    case EBwCosmeticKind::Ring:
        return NSLOCTEXT("BwCosmetics", "Rings", "Rings under your towers");
    case EBwCosmeticKind::Banner:
        return NSLOCTEXT("BwCosmetics", "Banners", "Banners");
    case EBwCosmeticKind::Hat:
        return NSLOCTEXT("BwCosmetics", "Hats", "Hats on your towers");
    case EBwCosmeticKind::TowerLook:
        return NSLOCTEXT("BwCosmetics", "TowerLooks", "Tower looks");
    case EBwCosmeticKind::Ping:
    default:
        return NSLOCTEXT("BwCosmetics", "Pings", "Pings");
    }
}

const TArray<FBwHatShapeLayer>& BwHatLook(const FName HatId)
{
    static const TArray<FBwHatShapeLayer> NoLook;
    if (HatId.IsNone())
    {
        return NoLook;
    }
    // The binding refers into the static table, so the reference returned below outlives the loop;
    // copying each entry here would leave it dangling.
    for (const auto& [Id, Layers] : BwCosmeticsCataloguePrivate::HatLooks())
    {
        if (Id == HatId)
        {
            return Layers;
        }
    }
    return NoLook;
}

// A shape's top is its centre plus half its height. For the party hat the cone gives 0.7 + 0.7 =
// 1.4, the band 0.36 + 0.05 = 0.41 and the ball 1.45 + 0.175 = 1.625, so the answer is 1.625.
// Rotation is left out: a Viking horn counts as 0.45 + 0.35 = 0.8, as if upright.
float BwHatTop(const FName HatId)
{
    const TArray<FBwHatShapeLayer>& Layers = BwHatLook(HatId);
    if (Layers.empty())
    {
        return 0.0f;
    }
    // Starts from the first shape and not from 0, so a hat wholly below its seat would give a
    // negative top.
    double Top = Layers.front().Offset.Z + Layers.front().Scale.Z * 0.5;
    for (const FBwHatShapeLayer& Layer : Layers)
    {
        Top = FMath::Max(Top, Layer.Offset.Z + Layer.Scale.Z * 0.5);
    }
    return static_cast<float>(Top);
}

bool BwIsPartyHatTower(const FName TowerLook)
{
    // Has to match the id of the tower look in MakeCatalogue.
    static const FName PartyHatTower("PartyHatTower");
    return TowerLook == PartyHatTower;
}
