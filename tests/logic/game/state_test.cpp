// The shared state at program start and the index checks of the bar table.
#include "logic/game/state.h"

#include <gtest/gtest.h>

namespace zdrhacek {
namespace {

// All slots start at 0, unlike the six bars a new game gives each window, and -1 stands for no
// active window.
TEST(State, ProgramStartHasNoBarsNoPrisonerAndNoSpeed) {
    const GameState state;
    for (int i = 0; i < BarTable::Size; ++i)
        EXPECT_EQ(state.Mrize(i), 0) << i;
    EXPECT_EQ(state.AktivniOkno, -1);
    EXPECT_EQ(state.Rychlost, 0);
    static_assert(sizeof(state.Rychlost) == 2, "the speed is a 16-bit number");
    static_assert(sizeof(state.Mrize(0)) == 2, "a bar count is a 16-bit number");
}

TEST(State, EveryIndexOutsideZeroToSixteenIsRejectedAndChangesNothing) {
    GameState state;
    // Each slot holds its own number, so a stray write can be seen in the loop at the end.
    for (int i = 0; i < BarTable::Size; ++i)
        state.Mrize.Set(i, static_cast<std::int16_t>(i));
    // The nearest index on each side, the 16-bit limits, and the lowest int, which would turn into
    // 0 if it were cut to 16 bits before the check.
    for (int bad : {-1, 17, -32768, 32767, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(state.Mrize.Set(bad, 3), IndexOutOfRange);
        try {
            (void)state.Mrize(bad);
            // Reached only when the read returns instead of throwing.
            ADD_FAILURE() << "read did not throw";
        } catch (const IndexOutOfRange& e) {
            EXPECT_EQ(e.index(), bad);
            EXPECT_NE(std::string(e.what()).find(std::to_string(bad)), std::string::npos)
                << e.what();
        }
    }
    for (int i = 0; i < BarTable::Size; ++i)
        EXPECT_EQ(state.Mrize(i), i) << "slot " << i << " changed";
}

} // namespace
} // namespace zdrhacek
