#pragma once
// Tuning of the round bonus, with the reasons for each value.

namespace game::rounds {

// Measured with the balance report over 16 seeds of 8 hours: the second world's first round takes
// 37 minutes by median (money only; 24 watching advertisements). With +10 % a round the tenth
// takes 21 minutes (15), 42 % (35 %) faster, and the rounds after it stay near 19-21 minutes once
// the bonus stops growing. +5 % a round made the tenth only 31 % (18 %) faster. The first world
// and the second world's first round pay no bonus, so their pacing stays as it was.

/// What each completed second world adds to what ore pays, in percent.
inline constexpr int kStepPercent = 10;
/// The bonus stops growing here: ore pays at most twice its money, so a week of play does not
/// run away into rounds of a few minutes.
inline constexpr int kCapPercent = 100;

}  // namespace game::rounds
