// The Qt speed dialog: builds the controls from the design values and delivers their events.
#include "qt/speed_dialog.h"

#include "logic/speed_dialog/caption_fit.h"
#include "logic/speed_dialog/design.h"
#include "qt/keys.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace zdrhacek::qt {

namespace {

QString ToQString(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QRect ToQRect(const speed_design::Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

QLabel* MakeLabel(const speed_design::Label& design, QWidget* parent) {
    auto* label = new QLabel(ToQString(design.text), parent);
    label->setGeometry(ToQRect(design.place));
    const Qt::Alignment h =
        design.align == speed_design::Align::Right ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(h | Qt::AlignTop);
    return label;
}

// Qt's font metrics at a point size, or at a pixel size for a font given in pixels.
class FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(QFont font) : font_(std::move(font)) {}
    bool inPoints() const { return font_.pointSizeF() > 0; }
    QFont at(double size) const {
        QFont f = font_;
        if (inPoints())
            f.setPointSizeF(size);
        else
            f.setPixelSize(static_cast<int>(size));
        return f;
    }
    int TextWidth(std::u16string_view text, double size) const override {
        return QFontMetrics(at(size)).horizontalAdvance(ToQString(text));
    }

private:
    QFont font_;
};

// The application's font, in half points (or whole pixels) as small as the shared
// rule needs; Qt scales the dialog for the screen itself, so the design boxes count 1:1.
QFont FittingFont(const QWidget& dialog) {
    const FontMeasure measure(dialog.font());
    const int frame = dialog.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // QLineEdit keeps 2 px between its frame and the text.
    const ControlInsets insets{0, 2 * frame + 2 * 2, 2 * frame};
    const FontSteps steps = measure.inPoints() ? FontSteps{dialog.font().pointSizeF(), 0.5, 6}
                                               : FontSteps{double(dialog.font().pixelSize()), 1, 8};
    return measure.at(FitCaptionFont(measure, steps, insets));
}

} // namespace

std::u16string LineEditBox::Text() const {
    const QString t = box_.text();
    return {reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size())};
}

void LineEditBox::SetText(std::u16string_view text) {
    box_.setText(ToQString(text)); // emits textChanged before it returns
}

void LineEditBox::SetSelection(int from, int to) {
    box_.setSelection(from, to - from); // the cursor goes to the selection's end
}

void LineEditBox::SetFocus() {
    box_.setFocus(Qt::OtherFocusReason);
}

std::int16_t ScrollBarControl::Value() const {
    return static_cast<std::int16_t>(bar_.value());
}
void ScrollBarControl::SetValue(std::int16_t value) {
    bar_.setValue(value);
}
std::int16_t ScrollBarControl::Min() const {
    return static_cast<std::int16_t>(bar_.minimum());
}
std::int16_t ScrollBarControl::Max() const {
    return static_cast<std::int16_t>(bar_.maximum());
}

SpeedDialogForm::SpeedDialogForm(const QIcon& icon, QWidget* owner)
    : QDialog(owner), lblRychlost_(MakeLabel(speed_design::lblRychlost, this)),
      hscRychlost_(new QScrollBar(Qt::Horizontal, this)), txtRychlost_(new QLineEdit(this)),
      cmdOk_(new QPushButton(ToQString(speed_design::cmdOkText), this)),
      lblMin_(MakeLabel(speed_design::lblMin, this)),
      lblMax_(MakeLabel(speed_design::lblMax, this)), txtAdapter_(*txtRychlost_),
      hscAdapter_(*hscRychlost_) {
    setObjectName(QStringLiteral("speedDialog"));
    setWindowTitle(ToQString(speed_design::Title));
    setWindowIcon(icon);
    setFont(FittingFont(*this));
    // Absolute places and no layout: resizing the frame leaves the controls where they are.
    resize(speed_design::ClientWidth, speed_design::ClientHeight);

    hscRychlost_->setGeometry(ToQRect(speed_design::hscRychlost));
    hscRychlost_->setRange(speed_design::hscMin, speed_design::hscMax);
    hscRychlost_->setSingleStep(speed_design::hscSmallChange);
    hscRychlost_->setPageStep(speed_design::hscLargeChange);
    hscRychlost_->setValue(speed_design::hscStart);
    // A Qt scroll bar takes no focus by default; this one is first in the tab order.
    hscRychlost_->setFocusPolicy(Qt::StrongFocus);
    hscRychlost_->installEventFilter(this);

    txtRychlost_->setGeometry(ToQRect(speed_design::txtRychlost));
    txtRychlost_->setMaxLength(speed_design::txtMaxLength);
    txtRychlost_->installEventFilter(this);

    cmdOk_->setGeometry(ToQRect(speed_design::cmdOk));
    // In a QDialog every push button would otherwise press on Enter from any control.
    cmdOk_->setAutoDefault(false);
    cmdOk_->setDefault(false);

    // The labels name their controls for assistive technology.
    auto named = [this](speed_design::Named n) -> QWidget* {
        return n == speed_design::Named::ScrollBar ? static_cast<QWidget*>(hscRychlost_)
                                                   : txtRychlost_;
    };
    lblRychlost_->setBuddy(named(speed_design::lblRychlostNames));
    lblMin_->setBuddy(named(speed_design::lblMinNames));
    lblMax_->setBuddy(named(speed_design::lblMaxNames));

    setTabOrder(hscRychlost_, txtRychlost_);
    setTabOrder(txtRychlost_, cmdOk_);

    connect(txtRychlost_, &QLineEdit::textChanged, this, [this] {
        if (SpeedDialog* l = logic_())
            l->txtRychlost_Change();
    });
    connect(hscRychlost_, &QScrollBar::valueChanged, this, [this] {
        if (SpeedDialog* l = logic_())
            l->hscRychlost_Change();
    });
    connect(cmdOk_, &QPushButton::clicked, this, [this] {
        if (SpeedDialog* l = logic_())
            l->cmdOk_Click();
    });
}

void SpeedDialogForm::Close() {
    close();
}

bool SpeedDialogForm::event(QEvent* e) {
    const bool done = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        reportActivated();
    return done;
}

void SpeedDialogForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Its showing is its activation: without a window manager a shown window
    // may never be activated, and the focus still has to start in the box.
    reportActivated();
}

void SpeedDialogForm::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        // QDialog would reject (close) on Escape; this dialog has no cancel.
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button presses on Enter, as buttons do on Windows; Enter on the
        // scroll bar reaches here too and does nothing, as there is no default button.
        if (focusWidget() == cmdOk_ && cmdOk_->hasFocus()) {
            cmdOk_->click();
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

void SpeedDialogForm::closeEvent(QCloseEvent* e) {
    // Every close stores, and the close is never refused; SpeedDialog stores only once.
    if (closed)
        closed();
    QDialog::closeEvent(e);
}

bool SpeedDialogForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    if (watched == hscRychlost_) {
        // Qt's horizontal scroll bar steps backwards on the arrow and page keys (its
        // controls are inverted for the wheel); here Left, Up and Page Up go towards
        // the minimum and Right, Down and Page Down towards the maximum.
        QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            action = QAbstractSlider::SliderSingleStepSub;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            action = QAbstractSlider::SliderSingleStepAdd;
            break;
        case Qt::Key_PageUp:
            action = QAbstractSlider::SliderPageStepSub;
            break;
        case Qt::Key_PageDown:
            action = QAbstractSlider::SliderPageStepAdd;
            break;
        default:
            break;
        }
        if (action != QAbstractSlider::SliderNoAction) {
            hscRychlost_->triggerAction(action);
            return true;
        }
    } else if (watched == txtRychlost_) {
        char16_t ascii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ascii = 13;
        else if (!key->text().isEmpty())
            ascii = key->text().at(0).unicode();
        SpeedDialog* l = logic_();
        if (ascii != 0 && l && l->txtRychlost_KeyPress(ascii))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

// --- the window the core makes

std::unique_ptr<SpeedDialogWindow> makeSpeedDialog(QWidget* owner, const QIcon& icon,
                                                   MainWindowCore& core) {
    auto maker = std::make_unique<SpeedDialogMaker>(owner, icon);
    maker->core = &core;
    return maker;
}

SpeedDialogMaker::~SpeedDialogMaker() {
    delete dialog_.data();
}

SpeedDialogControls SpeedDialogMaker::Make() {
    delete dialog_.data();
    dialog_ = new SpeedDialogForm(icon_, owner_);
    SpeedDialogForm* d = dialog_.data();
    d->logic = [this] { return core ? core->Dialog() : nullptr; };
    if (core)
        bindBlockedWindowKeys(*d, *core);
    d->activated = [this] {
        if (core)
            core->Activated(ActivationTracker::Window::SpeedDialog);
    };
    d->closed = [this] {
        if (core)
            core->SpeedDialogClosed();
    };
    return d->Controls();
}

WindowSize SpeedDialogMaker::FrameSize() const {
    if (!dialog_)
        return {};
    // Not shown yet, its frame is unknown: the owner's frame is the same kind.
    const QSize frame = owner_ ? owner_->frameGeometry().size() - owner_->size() : QSize();
    const QSize size = dialog_->size() + frame;
    return {size.width(), size.height()};
}

void SpeedDialogMaker::ShowModal(int left, int top) {
    if (!dialog_)
        return;
    dialog_->move(left, top); // a window's position is its frame's
    dialog_->exec();
}

void SpeedDialogMaker::Destroy() {
    if (!dialog_)
        return;
    dialog_->logic = nullptr;
    dialog_->hide();
    delete dialog_.data();
}

} // namespace zdrhacek::qt
