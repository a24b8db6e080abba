#pragma once
// The exit statuses of unitora-convert, as its manual page lists them.

namespace unitora::cli {

inline constexpr int ExitNumber = 0;
inline constexpr int ExitInvalid = 1;
inline constexpr int ExitTrouble = 2; // usage error, or reading or writing failed
inline constexpr int ExitOverflow = 3;

} // namespace unitora::cli
