// Index checks of the bar-count table.
#include "logic/game/state.h"

#include <string>

namespace zdrhacek {

IndexOutOfRange::IndexOutOfRange(long long index)
    : std::out_of_range("Mrize: index " + std::to_string(index) + " is outside 0.." +
                        std::to_string(BarTable::Size - 1)),
      index_(index) {}

std::size_t BarTable::checked(int i) {
    // The sign test must precede the cast, which would turn -1 into a huge index. Index 16 passes;
    // 17 throws.
    if (i < 0 || i >= Size)
        throw IndexOutOfRange(i);
    return static_cast<std::size_t>(i);
}

} // namespace zdrhacek
