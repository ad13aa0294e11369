#pragma once
// Item ids, shared by the board, the pipes, the picks and every reward that hands out a pick.

namespace game::items {

/// A cell without an item, as the store keeps it.
inline constexpr int kEmpty = -1;
/// Shovels are 0..16; two equal shovels below the last merge into the next one.
inline constexpr int kLastShovel = 16;
/// The special picks: fired once from a pipe, then gone.
inline constexpr int kDynamite = 17;
inline constexpr int kFireBall = 18;
inline constexpr int kFirstSpecial = kDynamite;
inline constexpr int kLast = kFireBall;
/// Ids 0..kLast.
inline constexpr int kCount = kLast + 1;

}  // namespace game::items
