// The scene for assistive technology: the wall with its 16 window slots as push buttons.
//
// Qt shows a widget of its own kind as one element with no children; this
// interface gives the scene one child per slot, in slot order, named, described
// and pressed by the shared rules (logic/main_window/accessible_scene.h). The
// children are not widgets: the scene creates them, registers them with Qt's
// accessibility cache and removes them when it goes.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace zdrhacek::qt {

class SceneWidget;

class SceneAccessible final : public QAccessibleWidget {
public:
    explicit SceneAccessible(SceneWidget* scene);
    ~SceneAccessible() override;

    // Lets Qt build this interface for every SceneWidget; once per program.
    static void installFactory();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

private:
    SceneWidget* scene() const;
    mutable std::array<QAccessible::Id, 16> ids_{};
};

// One window slot: a push button whose press is a click on the slot.
class SlotAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SlotAccessible(SceneWidget* scene, int slot) : scene_(scene), slot_(slot) {}

    bool isValid() const override { return !scene_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

    int slot() const { return slot_; }

private:
    QPointer<SceneWidget> scene_;
    int slot_;
};

} // namespace zdrhacek::qt
