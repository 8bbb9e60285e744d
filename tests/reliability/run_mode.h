// How much the randomised tests do: a few seconds by default, the full amount with
// ZDRHACEK_LONG=1, and one replayed seed with ZDRHACEK_SEED=n.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace zdrhacek::test {

inline bool LongMode() {
    const char* v = std::getenv("ZDRHACEK_LONG");
    return v && *v && std::string(v) != "0";
}

inline std::optional<std::uint64_t> ReplaySeed() {
    const char* v = std::getenv("ZDRHACEK_SEED");
    if (!v || !*v)
        return std::nullopt;
    return std::strtoull(v, nullptr, 10);
}

} // namespace zdrhacek::test
