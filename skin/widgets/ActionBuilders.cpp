/*
 * Builds menu entries. The builders without an icon call their icon twins with an empty QIcon, the
 * command builders share newCommandAction for the set-up, and addedToParent ends each builder of a
 * PAction. Plain command actions are then tied to their command by bindActionToCommand; variant
 * actions carry a data map instead, and image actions take their enabled state from a controller.
 * The parent is used without a check, so it must not be null.
 */
#include "skin/widgets/ActionBuilders.h"

#include "foundation/core/PCommand.h"
#include "foundation/helpers/ControlNames.h"
#include "skin/widgets/ActionController.h"
#include "skin/widgets/PAction.h"

#include <QMetaMethod>
#include <QWidget>
#include <QWidgetAction>

namespace {

// The common part of every command builder: the action named after its command.
PAction *newCommandAction(QWidget *parent, const QIcon &icon, const QString &text,
                          const PCommand *command, const QKeySequence &shortcut)
{
    auto *action = new PAction(parent);
    action->setIcon(icon);
    action->setText(text);
    action->setShortcut(shortcut);
    action->setProperty("controlName", commandControlName(command));
    return action;
}

PAction *addedToParent(QWidget *parent, PAction *action)
{
    // Being a child only settles who deletes the action; adding it is what lists it in a menu and
    // lets its shortcut fire.
    parent->addAction(action);
    return action;
}

// The browser's controller has no such signal; a controller that has one keeps its app actions
// enabled exactly while a picture is loaded.
void followImageLoaded(QObject *controller, PAction *action)
{
    // The signal is looked up by its text at run time, so the controller needs no common base
    // class for it. A renamed signal or a changed parameter would still build, but the action
    // would no longer follow it.
    const QMetaObject *meta = controller->metaObject();
    const int signalIndex = meta->indexOfSignal("imageLoaded(bool)");
    if (signalIndex < 0)
        return;
    const int slotIndex = action->metaObject()->indexOfSlot("setEnabled(bool)");
    QObject::connect(controller, meta->method(signalIndex), action,
                     action->metaObject()->method(slotIndex));
}

} // namespace

PAction *createCommandAction(QWidget *parent, const QString &text, PCommand *command,
                             const QKeySequence &shortcut)
{
    return createIconCommandAction(parent, QIcon(), text, command, shortcut);
}

PAction *createIconCommandAction(QWidget *parent, const QIcon &icon, const QString &text,
                                 PCommand *command, const QKeySequence &shortcut)
{
    PAction *action = newCommandAction(parent, icon, text, command, shortcut);
    bindActionToCommand(action, command);
    return addedToParent(parent, action);
}

PAction *createVariantCommandAction(QWidget *parent, const QString &text, PCommand *command,
                                    const QVariantMap &data, const QKeySequence &shortcut)
{
    return createIconVariantCommandAction(parent, QIcon(), text, command, data, shortcut);
}

PAction *createIconVariantCommandAction(QWidget *parent, const QIcon &icon, const QString &text,
                                        PCommand *command, const QVariantMap &data,
                                        const QKeySequence &shortcut)
{
    PAction *action = newCommandAction(parent, icon, text, command, shortcut);
    // Read back with data().toMap(). As nothing is bound here, later enabled or visible changes of
    // the command do not reach this action.
    action->setData(data);
    return addedToParent(parent, action);
}

PAction *createImageAction(QWidget *parent, const QIcon &icon, const QString &text,
                           const PhotoAppInfo &app, QObject *controller,
                           const QKeySequence &shortcut)
{
    auto *action = new PAction(parent);
    action->setIcon(icon);
    action->setText(text);
    action->setShortcut(shortcut);
    action->setAppInfo(app);
    action->setController(controller);
    QObject::connect(action, &QAction::triggered, action, &PAction::onTriggeredAppInfo);
    // The cast gives null for a null controller as well as for one that is no ActionController;
    // either way the action starts disabled.
    const auto *control = qobject_cast<ActionController *>(controller);
    if (controller != nullptr)
        followImageLoaded(controller, action);
    // The signal reports only later changes, so the present state is read once here.
    action->setEnabled(control != nullptr && control->pictureState() == 2);
    return addedToParent(parent, action);
}

QWidgetAction *createWidgetAction(QWidget *parent, QWidget *widget)
{
    auto *action = new QWidgetAction(parent);
    // The action takes ownership of the widget and deletes it with itself.
    action->setDefaultWidget(widget);
    parent->addAction(action);
    return action;
}

void bindActionToCommand(PAction *action, PCommand *command)
{
    if (command == nullptr)
        return;
    // Direct connections run the receiver inside the emit, so the action has the command's new
    // state by the time the command's emit returns. Duplicates are not filtered: a second call for
    // the same pair would send each click to the command twice.
    QObject::connect(action, &QAction::triggered, command, qOverload<bool>(&PCommand::onTriggered),
                     Qt::DirectConnection);
    QObject::connect(action, &PAction::shortCutTriggered, command, &PCommand::onShortcut,
                     Qt::DirectConnection);
    QObject::connect(command, &PCommand::enableChanged, action, &QAction::setEnabled,
                     Qt::DirectConnection);
    QObject::connect(command, &PCommand::visibleChanged, action, &QAction::setVisible,
                     Qt::DirectConnection);
    // The signals carry changes only; without this copy the action would keep its own state until
    // the command next changed.
    action->setEnabled(command->isEnabled());
    action->setVisible(command->isVisible());
}
