// zdrhacek-box-memory: resident memory over many message boxes, in the game and in bare Qt.
//
// Each box is shown modally, painted, and answered with its OK button as soon
// as its window is exposed; the resident set is read after a warm-up and at
// the end. Modes:
//   game    the game's own escape message (qt::MainWindow::MsgBox, as the game shows it)
//   new     a bare Qt program: a fresh QMessageBox on the stack for every box
//   kept    a bare Qt program: one QMessageBox, shown again for every box
//   reset   as kept, with its icon, title and text set again before every showing
//   static  a bare Qt program: QMessageBox::critical for every box
//   dialog  a bare Qt program: a fresh plain QDialog with one button for every box
// Usage: zdrhacek-box-memory MODE [--boxes N] [--warmup W]
// Prints one line: "box_memory.MODE: ...: bytes_per_box B, heap_bytes_per_box H" (resident
// memory, and bytes held from malloc, kept per box after the warm-up).
#include "logic/game/texts.h"
#include "qt/main_window.h"
#include "qt/speed_dialog.h"
#include "qt/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string_view>

#include <malloc.h>
#include <unistd.h>

namespace {

using namespace zdrhacek;

long long rssKiB() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Answers every modal window with its first push button once it is on screen.
void answerEveryBox() {
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->button(QMessageBox::Ok)->click();
        else if (auto* button = w->findChild<QPushButton*>())
            button->click();
    });
    timer->start();
}

bool parseCount(const char* text, int& n) {
    const char* end = text + std::strlen(text);
    return std::from_chars(text, end, n).ptr == end && n >= 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: zdrhacek-box-memory game|new|kept|reset|static|dialog [--boxes N] "
                   "[--warmup W]\n",
                   stderr);
        return 2;
    }
    const std::string_view mode = argv[1];
    int boxes = 1000, warmup = 100;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view a = argv[i];
        if (!((a == "--boxes" && parseCount(argv[i + 1], boxes)) ||
              (a == "--warmup" && parseCount(argv[i + 1], warmup)))) {
            std::fprintf(stderr, "zdrhacek-box-memory: bad argument %s\n", argv[i]);
            return 2;
        }
    }

    QApplication app(argc, argv);
    GameState state;
    std::unique_ptr<qt::MainWindow> game;
    std::unique_ptr<QWidget> bare;
    QWidget* owner = nullptr;
    if (mode == "game") {
        game = std::make_unique<qt::MainWindow>(state, qt::makeSpeedDialog);
        // The game stands still: only the boxes come.
        game->game().mnuHraPauza_Click();
        game->show();
        owner = game.get();
    } else {
        bare = std::make_unique<QWidget>();
        bare->resize(481, 322);
        bare->show();
        owner = bare.get();
    }
    const QString title = qt::fromUtf8(texts::Title);
    const QString text = qt::fromUtf8(texts::EscapeMessage);
    QMessageBox kept(QMessageBox::Critical, title, text, QMessageBox::Ok, owner);
    std::function<void()> showOne;
    if (mode == "game") {
        showOne = [&] {
            game->game().Host().MsgBox(texts::EscapeMessage, MsgBoxStyle::Critical, texts::Title);
        };
    } else if (mode == "new") {
        showOne = [&] {
            QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, owner);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        };
    } else if (mode == "kept") {
        kept.setTextFormat(Qt::PlainText);
        showOne = [&] { kept.exec(); };
    } else if (mode == "reset") {
        // One box, given its icon, title and text again before every showing.
        kept.setTextFormat(Qt::PlainText);
        int n = 0;
        showOne = [&, n]() mutable {
            const bool escape = n++ % 2 == 0;
            kept.setIcon(escape ? QMessageBox::Critical : QMessageBox::Information);
            kept.setWindowTitle(escape ? title : QStringLiteral("x"));
            kept.setText(escape ? text : QStringLiteral("y"));
            kept.exec();
        };
    } else if (mode == "static") {
        showOne = [&] { QMessageBox::critical(owner, title, text); };
    } else if (mode == "dialog") {
        showOne = [&] {
            QDialog d(owner);
            d.setWindowTitle(title);
            auto* layout = new QVBoxLayout(&d);
            layout->addWidget(new QPushButton(QStringLiteral("OK"), &d));
            QObject::connect(d.findChild<QPushButton*>(), &QPushButton::clicked, &d,
                             &QDialog::accept);
            d.exec();
        };
    } else {
        std::fprintf(stderr, "zdrhacek-box-memory: unknown mode %s\n", argv[1]);
        return 2;
    }

    answerEveryBox();
    long long start = 0, warm = 0, end = 0;
    // Bytes the program holds from malloc: tells objects kept from pages kept.
    long long heapWarm = 0, heapEnd = 0;
    QTimer::singleShot(0, [&] {
        start = rssKiB();
        for (int i = 0; i < warmup + boxes; ++i) {
            if (i == warmup) {
                warm = rssKiB();
                heapWarm = static_cast<long long>(mallinfo2().uordblks);
            }
            showOne();
        }
        end = rssKiB();
        heapEnd = static_cast<long long>(mallinfo2().uordblks);
        // exit, not quit: quit asks every window to close first, and the
        // game's main window never closes by itself.
        QCoreApplication::exit(0);
    });
    QApplication::exec();
    const double perBox = boxes ? (end - warm) * 1024.0 / boxes : 0.0;
    std::printf("box_memory.%s: %d boxes after %d: RSS %lld KiB at start, %lld KiB after the "
                "warm-up, %lld KiB at the end; heap in use %+lld B: bytes_per_box %.0f, "
                "heap_bytes_per_box %.0f\n",
                argv[1], boxes, warmup, start, warm, end, heapEnd - heapWarm, perBox,
                boxes ? double(heapEnd - heapWarm) / boxes : 0.0);
    return 0;
}
