/*
 * Refills a menu in one pass: the old actions go, the selected picture's path is read from the
 * controller, and each application offered for that path becomes an action. The command is looked
 * up once among the controller's children and shared by the application entries. A null
 * controller, or one of another type, yields an empty path and so an empty menu.
 */
#include "skin/widgets/OpenWithMenu.h"

#include "foundation/core/PCommand.h"
#include "foundation/helpers/OpenWithList.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/ActionController.h"
#include "skin/widgets/KMenu.h"
#include "skin/widgets/PAction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QVariantMap>

namespace {

const char kObjectNamePrefix[] = "PvViewMenu_OpenWithAction_";
constexpr int kMaxLabelWidth = 344;

void clearMenu(skin::KMenu *menu)
{
    // The copied list stays intact while removeAction shortens the menu's own. The actions are
    // deleted at once, so pointers to them must not be kept across a rebuild.
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        menu->removeAction(action);
        delete action;
    }
}

QString selectedPicturePath(QObject *control)
{
    const auto *controller = qobject_cast<ActionController *>(control);
    return controller ? controller->selectedImagePath() : QString();
}

PCommand *commandOf(QObject *control, int id)
{
    if (!control)
        return nullptr;
    const QList<PCommand *> commands = control->findChildren<PCommand *>();
    // findChildren searches the whole child tree; the first command with the id wins, and null
    // means there is none.
    for (PCommand *command : commands) {
        if (command->id() == id)
            return command;
    }
    return nullptr;
}

// An icon file of the entry, else the icon theme's icon of that name; null when neither exists.
QIcon applicationIcon(const QString &icon)
{
    if (icon.isEmpty())
        return QIcon();
    // An absolute path to a missing file gives a null icon and is not tried in the theme.
    if (QFileInfo(icon).isAbsolute())
        return QFileInfo::exists(icon) ? QIcon(icon) : QIcon();
    return QIcon::fromTheme(icon);
}

QString menuLabel(const skin::KMenu *menu, const QString &displayName)
{
    const int maxWidth = dpiScaled(kMaxLabelWidth);
    const QFontMetrics metrics(menu->font());
    // Measured in the menu's own font. With a limit of 344, a name 344 pixels wide stays whole and
    // one of 345 is shortened with an ellipsis at its end.
    if (metrics.horizontalAdvance(displayName) <= maxWidth)
        return displayName;
    return metrics.elidedText(displayName, Qt::ElideRight, maxWidth);
}

void addApplicationEntry(skin::KMenu *menu, const platform::OpenWithApp &app, PCommand *command)
{
    const QString label = menuLabel(menu, app.displayName);
    const QVariantMap data { { "appUIName", label },
                             { "appUIFullName", app.displayName },
                             { "appName", app.executable } };
    PAction *action = createIconVariantCommandAction(menu, applicationIcon(app.icon), label,
                                                     command, data, QKeySequence());
    // Uses the full name, so the object name does not vary with font or screen scale as the label
    // can.
    if (action)
        action->setObjectName(kObjectNamePrefix + app.displayName);
}

void addApplicationEntries(skin::KMenu *menu, const QString &path, PCommand *command)
{
    for (const platform::OpenWithApp &app :
         openWithEntries(path, platform::OpenWithApps::current()))
        addApplicationEntry(menu, app, command);
}

void addOpenWithOther(skin::KMenu *menu, QObject *control)
{
    const QString text = QCoreApplication::translate("PvViewMenu", "Open With Other");
    PAction *action
        = createCommandAction(menu, text, commandOf(control, PCmdOpenAs), QKeySequence());
    // Built from the untranslated text, so the object name is the same in each language.
    if (action)
        action->setObjectName(kObjectNamePrefix + QStringLiteral("Open With Other"));
}

} // namespace

void _updateOpenWithList(skin::KMenu *menu, QObject *control, PCmdId command)
{
    if (!menu)
        return;
    // Comes before the path test, so that without a selected picture the previous picture's
    // entries do not remain.
    clearMenu(menu);
    const QString path = selectedPicturePath(control);
    if (path.isEmpty())
        return;
    addApplicationEntries(menu, path, commandOf(control, command));
    menu->addSeparator();
    addOpenWithOther(menu, control);
}
