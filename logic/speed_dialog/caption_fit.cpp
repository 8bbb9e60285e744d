// The caption-fitting rule of the speed dialog.
#include "logic/speed_dialog/caption_fit.h"

#include "logic/speed_dialog/design.h"

namespace zdrhacek {

// Tries font sizes from steps.start downwards and returns the first at which all five texts fit
// their scaled control widths less the insets.
double FitCaptionFont(const TextMeasure& measure, FontSteps steps, ControlInsets insets,
                      double scale) {
    namespace d = speed_design;
    const struct {
        std::u16string_view text;
        int room;
    } needs[] = {
        {d::lblRychlost.text, d::scaled(d::lblRychlost.place.width, scale) - insets.label},
        {d::lblMin.text, d::scaled(d::lblMin.place.width, scale) - insets.label},
        {d::lblMax.text, d::scaled(d::lblMax.place.width, scale) - insets.label},
        {WidestSpeed, d::scaled(d::txtRychlost.width, scale) - insets.box},
        {d::cmdOkText, d::scaled(d::cmdOk.width, scale) - insets.button},
    };
    const auto fits = [&](double size) {
        for (const auto& n : needs)
            if (measure.TextWidth(n.text, size) > n.room)
                return false;
        return true;
    };
    // The next size is checked against the floor before the step: start 9, step 1 and floor 7 try
    // 9, 8 and 7, and 7 is returned even if a text is still too wide. The step must be above zero
    // for the loop to end.
    double size = steps.start;
    while (!fits(size) && size - steps.step >= steps.floor)
        size -= steps.step;
    return size;
}

} // namespace zdrhacek
