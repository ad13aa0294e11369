#pragma once
// Tuning of the round bonus, with the reasons for each value.

namespace game::rounds {

/// What each completed second world adds to what ore pays, in percent.
inline constexpr int kStepPercent = 10;
/// The bonus stops growing here: ore pays at most twice its money.
inline constexpr int kCapPercent = 100;

}  // namespace game::rounds
