// The three ways a player closes the Qt speed dialog, for the runs that drive it at random.
#pragma once

#include "qt/speed_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zdrhacek::test {

// 0: Return in the box; 1: a click on OK; anything else: the close box.
inline void closeSpeedDialog(qt::SpeedDialogForm& d, int way) {
    switch (way) {
    case 0:
        QTest::keyClick(d.txtRychlost(), Qt::Key_Return);
        break;
    case 1:
        QTest::mouseClick(d.cmdOk(), Qt::LeftButton);
        break;
    default:
        d.close();
        break;
    }
}

} // namespace zdrhacek::test
