// The scene's accessible interface and its 16 slot children.
#include "qt/accessible.h"

#include "logic/main_window/accessible_scene.h"
#include "qt/scene.h"

#include <QWindow>

namespace zdrhacek::qt {

namespace {

// The size is passed along because a string_view need not end in a null character.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QAccessibleInterface* makeSceneInterface(const QString&, QObject* object) {
    // Qt may offer an object of another class here; null leaves it to the other factories and Qt's
    // own interfaces.
    if (auto* scene = qobject_cast<SceneWidget*>(object))
        return new SceneAccessible(scene);
    return nullptr;
}

} // namespace

SceneAccessible::SceneAccessible(SceneWidget* scene)
    : QAccessibleWidget(scene, QAccessible::Pane) {}

SceneAccessible::~SceneAccessible() {
    // An id of 0 marks a slot whose child was never asked for. The others belong to Qt's cache,
    // which would keep them after the scene's interface is gone.
    for (QAccessible::Id id : ids_)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

void SceneAccessible::installFactory() {
    // The initializer of a function-local static runs once, so a repeated call does not install
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&makeSceneInterface);
        return true;
    }();
    (void)installed;
}

SceneWidget* SceneAccessible::scene() const {
    return static_cast<SceneWidget*>(widget());
}

int SceneAccessible::childCount() const {
    return N;
}

QAccessibleInterface* SceneAccessible::child(int index) const {
    if (index < 0 || index >= N)
        return nullptr;
    // A child is made at the first request and registered; its id is kept, so later requests for
    // the slot find the same object in the cache.
    QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new SlotAccessible(scene(), index));
    return QAccessible::accessibleInterface(id);
}

int SceneAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The parent is compared too, so a slot of another scene gives -1 rather than its own number.
    if (auto* slot = dynamic_cast<const SlotAccessible*>(child))
        return slot->parent() == this ? slot->slot() : -1;
    return -1;
}

QAccessibleInterface* SceneAccessible::childAt(int x, int y) const {
    scene()->layOut(); // asked at any time, outside the scene's own events
    const int slot = scene()->slotAt(scene()->mapFromGlobal(QPointF(x, y)));
    return slot >= 0 ? child(slot) : nullptr;
}

QAccessibleInterface* SceneAccessible::focusChild() const {
    // The slots are no widgets and cannot hold the keyboard focus: the scene holds it, and its
    // cursor tells which slot counts as focused.
    return scene()->hasFocus() ? child(scene()->cursor().Slot()) : nullptr;
}

QString SceneAccessible::text(QAccessible::Text t) const {
    // The qualified name is needed because this member function hides the namespace's text().
    if (t == QAccessible::Name)
        return qt::text(accessible::SceneName);
    return QAccessibleWidget::text(t);
}

QWindow* SlotAccessible::window() const {
    return scene_ ? scene_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* SlotAccessible::parent() const {
    return scene_ ? QAccessible::queryAccessibleInterface(scene_.data()) : nullptr;
}

QString SlotAccessible::text(QAccessible::Text t) const {
    if (!scene_)
        return {};
    switch (t) {
    case QAccessible::Name:
        return qt::text(accessible::SlotName(slot_));
    case QAccessible::Description:
        return qt::text(accessible::SlotDescription(scene_->views()[slot_]));
    default:
        return {};
    }
}

QRect SlotAccessible::rect() const {
    if (!scene_)
        return {};
    scene_->layOut(); // asked at any time, outside the scene's own events
    // Only the corner is moved to screen coordinates; the size stays as logicalRect gives it.
    const QRect r = scene_->logicalRect(scene::SlotRects[slot_]);
    return QRect(scene_->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State SlotAccessible::state() const {
    QAccessible::State s;
    if (!scene_)
        return s;
    s.focusable = true;
    // The same test as in focusChild(), so that the scene and its slots report the same focus.
    s.focused = scene_->hasFocus() && scene_->cursor().Slot() == slot_;
    s.invisible = !scene_->isVisible();
    return s;
}

// The cast comes before the conversion to void*: the action interface is the second base, so its
// address can differ from that of the object.
void* SlotAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList SlotAccessible::actionNames() const {
    return {pressAction(), setFocusAction()};
}

QString SlotAccessible::localizedActionName(const QString& name) const {
    if (name == pressAction())
        return qt::text(accessible::PressActionName);
    return QAccessibleActionInterface::localizedActionName(name);
}

void SlotAccessible::doAction(const QString& name) {
    if (!scene_)
        return;
    if (name == pressAction())
        scene_->press(slot_);
    else if (name == setFocusAction()) {
        // A slot counts as focused only when the scene has the focus and the cursor is on it, so
        // both are set.
        scene_->setFocus(Qt::OtherFocusReason);
        scene_->moveCursorTo(slot_);
    }
}

QStringList SlotAccessible::keyBindingsForAction(const QString& name) const {
    if (name == pressAction())
        return {QStringLiteral("Space")};
    return {};
}

} // namespace zdrhacek::qt
