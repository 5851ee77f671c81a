#pragma once

// The default ability blocks as BwReflectedFieldText writes them; the enemy stats and the enemy definition
// both start with these.
inline constexpr const char* BwDefaultSwallowText = "(bSwallows=false, Radius=400, Cooldown=5, DigestSeconds=1.5, "
                                                    "Copies=2, CopyBountyFraction=0.5, SpitSpacing=120, MaxSwallows=4)";
inline constexpr const char* BwDefaultGuardText =
    "(bGuards=false, Radius=450, MaxGuarded=3, Share=1, FullDamageAtProgress=0, DamageTakenAtStart=0.1)";
inline constexpr const char* BwDefaultThrowText =
    "(bThrows=false, Radius=300, Cooldown=6, MaxThrown=2, Distance=900, FlightSeconds=0.7, StunSeconds=0.6)";
inline constexpr const char* BwDefaultCureText = "(bCures=false, Radius=450, Cooldown=5, MaxCured=3, HealFraction=0)";
