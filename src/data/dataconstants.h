#pragma once

#include <chrono>

namespace Data {

// The connection's login time-out, as the module has always declared it.
inline constexpr std::chrono::seconds ConnectionTimeout{50000};
// The login time-out of a reconnect after a lost link: the window waits for it, so a server that
// drops packets must give up soon, not after the first connection's patience.
inline constexpr std::chrono::seconds ReconnectTimeout{15};

// How long one statement may run, or wait for a lock on the embedded database, before it fails
// with an error: the window thread is never held for ever. Datasets state their own where the
// work is known to be long.
inline constexpr std::chrono::seconds DefaultCommandTimeout{30};
inline constexpr std::chrono::seconds CategorySearchTimeout{50000}; // categorysearch
inline constexpr std::chrono::seconds SearchLogTimeout{500};        // logintime
inline constexpr std::chrono::seconds VoucherTimeout{5000};         // Cari_Fis_Brd

} // namespace Data
