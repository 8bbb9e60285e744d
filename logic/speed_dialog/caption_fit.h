// The speed dialog's font: the platform's dialog font, made smaller until every
// caption fits its control.
//
// The controls stand at fixed design places and never grow, so the font gives
// way. One rule for every front end: start from the platform's dialog font and
// shrink it in steps until each label's caption, the button's caption and the
// widest value the box can hold ("5000") fit their design boxes, but never
// below a floor that stays legible. A front end supplies the measuring (its
// toolkit's font metrics) and what each kind of control keeps for its frame and
// margins.
#pragma once

#include "logic/speed_dialog/controls.h"

#include <string_view>

namespace zdrhacek {

// Device pixels of each kind of control that are frame or margin, not room for
// text (both sides together).
struct ControlInsets {
    int label = 0;
    int box = 0;
    int button = 0;
};

// The sizes to try, in the front end's own unit (points, pixels): from `start`
// down by `step`, never below `floor`.
struct FontSteps {
    double start;
    double step;
    double floor;
};

// The widest value the box must show in full.
inline constexpr std::u16string_view WidestSpeed = u"5000";

// The first size from steps.start down at which every caption fits its design
// box, scaled by `scale` device pixels per design pixel (speed_design::scaled;
// 1.5 at 144 dpi); steps.floor when none above it fits (the floor stays
// legible, a caption may then be cut).
double FitCaptionFont(const TextMeasure& measure, FontSteps steps, ControlInsets insets,
                      double scale = 1.0);

} // namespace zdrhacek
