// The speed box under every short input: each text of up to four characters over a mixed
// alphabet, typed key by key or pasted whole, checked step by step against the reference.
#include "reliability/reference.h"
#include "reliability/run_mode.h"
#include "support/fake_controls.h"
#include "support/show_utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <vector>

namespace zdrhacek::test {
namespace {

// Digits, both signs, a space, letters (an exponent among them), a Czech letter, a
// full-width digit, a decimal comma and point, and a no-break space.
constexpr std::u16string_view kAlphabet = u"0123456789+- xe\u0159\uFF11,.\u00A0";
static_assert(kAlphabet.size() == 20);

std::u16string TextNumber(std::uint64_t n, int length) {
    std::u16string t;
    for (int i = 0; i < length; ++i, n /= kAlphabet.size())
        t += kAlphabet[n % kAlphabet.size()];
    return t;
}

enum class Input { TypedOverSelection, PastedOverSelection, TypedAfterShownText };
enum class Closing { Ok, Enter, CloseBox };

const char* Name(Input i) {
    switch (i) {
    case Input::TypedOverSelection:
        return "typed over the selection";
    case Input::PastedOverSelection:
        return "pasted over the selection";
    case Input::TypedAfterShownText:
        return "typed after the shown text";
    }
    return "?";
}

class Walk {
public:
    Walk(std::u16string text, int speed, Input input, Closing closing, std::optional<int> drag)
        : text_(std::move(text)), speed_(speed), input_(input), closing_(closing), drag_(drag) {}

    // Runs the dialog from loading to closing; returns the first difference, or "".
    std::string run() {
        GameState state;
        state.Rychlost = static_cast<std::int16_t>(speed_);
        const auto controls = recordingControls(state);
        FakeSpeedDialog& c = *controls;
        reference::SpeedBox m;

        c.form.Form_Load();
        m.load(speed_);
        c.form.Form_Activate();
        if (auto d = differs(c, m, "after loading"); !d.empty())
            return d;

        switch (input_) {
        case Input::TypedOverSelection:
        case Input::TypedAfterShownText:
            if (input_ == Input::TypedOverSelection)
                c.selectAll();
            else
                c.caretToEnd();
            for (std::size_t i = 0; i < text_.size(); ++i) {
                c.type(text_[i]);
                if (input_ == Input::TypedOverSelection && i == 0)
                    m.replaceAll(text_.substr(0, 1));
                else
                    m.append(text_[i]);
                if (auto d = differs(c, m, "after key " + std::to_string(i + 1)); !d.empty())
                    return d;
            }
            break;
        case Input::PastedOverSelection:
            c.selectAll();
            c.paste(text_);
            m.replaceAll(text_);
            if (auto d = differs(c, m, "after the paste"); !d.empty())
                return d;
            break;
        }

        if (drag_) {
            c.drag(*drag_);
            m.drag(*drag_);
            if (auto d = differs(c, m, "after dragging to " + std::to_string(*drag_)); !d.empty())
                return d;
        }

        switch (closing_) {
        case Closing::Ok:
            c.form.cmdOk_Click();
            break;
        case Closing::Enter:
            c.type(13);
            break;
        case Closing::CloseBox:
            c.closeBox();
            break;
        }
        std::ostringstream out;
        if (!c.closed || !c.form.Unloaded())
            out << "the dialog did not close; ";
        if (state.Rychlost != m.bar)
            out << "stored " << state.Rychlost << ", the bar showed " << m.bar << "; ";
        if (state.Rychlost < 1 || state.Rychlost > 5000)
            out << "stored speed " << state.Rychlost << " is outside 1..5000; ";
        if (!c.focusInBox())
            out << "the focus never went to the box; ";
        return out.str().empty() ? "" : context("after closing") + out.str();
    }

private:
    std::string differs(const FakeSpeedDialog& c, const reference::SpeedBox& m,
                        const std::string& when) const {
        std::ostringstream out;
        if (c.Value() < 1 || c.Value() > 5000)
            out << "bar " << c.Value() << " is outside 1..5000; ";
        if (c.Text().size() > 4)
            out << "box holds " << c.Text().size() << " units; ";
        if (c.Text() != m.text)
            out << "box " << Show(c.Text()) << ", expected " << Show(m.text) << "; ";
        if (c.Value() != m.bar)
            out << "bar " << c.Value() << ", expected " << m.bar << "; ";
        if (c.writesCut)
            out << "the dialog wrote a text longer than the box takes; ";
        if (c.valuesOutOfRange)
            out << "the dialog set the bar outside its range; ";
        // Each change handler runs nested at most once more before the chain rests.
        if (c.textDepthMax > 2 || c.barDepthMax > 2)
            out << "nesting " << c.textDepthMax << "/" << c.barDepthMax << "; ";
        return out.str().empty() ? "" : context(when) + out.str();
    }
    std::string context(const std::string& when) const {
        return Show(text_) + " " + Name(input_) + ", speed " + std::to_string(speed_) + ", " +
               when + ": ";
    }

    std::u16string text_;
    int speed_;
    Input input_;
    Closing closing_;
    std::optional<int> drag_;
};

// Every text up to three characters, and every four-character one in the long mode (a
// seeded sample otherwise), from three starting speeds: the bar in the middle and at
// each end, where a clamped text leaves no change behind.
TEST(SpeedBox, EveryShortTextTypedOrPastedFollowsTheRules) {
    std::vector<std::u16string> texts;
    for (int length = 0; length <= 3; ++length) {
        std::uint64_t count = 1;
        for (int i = 0; i < length; ++i)
            count *= kAlphabet.size();
        for (std::uint64_t n = 0; n < count; ++n)
            texts.push_back(TextNumber(n, length));
    }
    constexpr std::uint64_t fourCount = 20 * 20 * 20 * 20;
    if (LongMode()) {
        for (std::uint64_t n = 0; n < fourCount; ++n)
            texts.push_back(TextNumber(n, 4));
    } else {
        std::mt19937_64 rng(20240601);
        std::uniform_int_distribution<std::uint64_t> pick(0, fourCount - 1);
        for (int i = 0; i < 4000; ++i)
            texts.push_back(TextNumber(pick(rng), 4));
    }

    int failures = 0;
    long long walks = 0;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        for (int speed : {500, 1, 5000}) {
            for (Input input : {Input::TypedOverSelection, Input::PastedOverSelection,
                                Input::TypedAfterShownText}) {
                const auto closing = static_cast<Closing>((t + walks) % 3);
                // Every other walk also drags the bar before closing.
                const std::optional<int> drag =
                    walks % 2 ? std::optional<int>(static_cast<int>(t * 7919 % 5000) + 1)
                              : std::nullopt;
                ++walks;
                const std::string d = Walk(texts[t], speed, input, closing, drag).run();
                if (!d.empty() && ++failures <= 10)
                    ADD_FAILURE() << d;
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << walks << " walks";
    std::printf("speed box: %zu texts, %lld walks\n", texts.size(), walks);
}

} // namespace
} // namespace zdrhacek::test
