/*
 * Builds slash-separated automation names from an app entry or a command, with no state of its
 * own.
 */
#include "foundation/helpers/ControlNames.h"

#include "foundation/core/PCommand.h"
#include "foundation/helpers/PhotoAppInfo.h"

QString appControlName(const PhotoAppInfo &app)
{
    if (app.pluginName == QLatin1String("photo"))
        return QStringLiteral("photo/%1").arg(app.name);
    if (app.type == QLatin1String("pluginApp")) {
        QString params = app.params;
        // "/action=crop" is cut to "crop", giving "app/<plugin>/crop"; when nothing remains, the
        // last part and its slash are dropped.
        params.remove(QStringLiteral("/action="), Qt::CaseSensitive);
        if (params.isEmpty())
            return QStringLiteral("app/%1").arg(app.pluginName);
        // One arg() call fills both places, so a "%2" inside pluginName stays literal text.
        return QStringLiteral("app/%1/%2").arg(app.pluginName, params);
    }
    return QStringLiteral("photo/%1/%2").arg(app.type, app.params);
}

QString commandControlName(const PCommand *command)
{
    if (command == nullptr)
        return QString();
    const QString name = command->name();
    if (name.isEmpty())
        return QString();
    return QStringLiteral("photo/cmd/%1").arg(name);
}
