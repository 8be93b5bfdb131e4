/*
 * Launches the suite's editor host on one picture. start is the way in: it reads the editor
 * plug-in's action list once, lets arguments turn picture, source, actions and skin into the
 * argument list, and hands that to the sandboxed process start. A failed read of the action list
 * doesn't stop the launch; it only makes the editor open on cropping.
 */
#include "browser/view/PictureEditorLaunch.h"

#include "foundation/core/PhotoLog.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/SelfRestart.h"
#include "foundation/settings/DarkSkinName.h"
#include "foundation/settings/PSettings.h"
#include "platform/process/CommandLine.h"
#include "platform/suite/SuiteFileName.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kEditorPlugin = QStringLiteral("velumra");
const QString kPhotoPlugin = QStringLiteral("photo");
const QString kActionsFile = QStringLiteral("supported_actions.json");
const QString kAiEdit = QStringLiteral("aiedit");
} // namespace

QSet<QString> PictureEditorLaunch::loadSupportedEditActions(const QString &folder)
{
    // Tests can name a folder of their own; start passes an empty one and so gets the plug-in's.
    const QString place = folder.isEmpty() ? getPluginPath(kEditorPlugin) : folder;
    if (place.isEmpty())
        return {};
    QFile file(QDir(place).filePath(kActionsFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        photoLog(2, "PictureEditorLaunch::loadSupportedEditActions", "photo",
                 "supported actions unreadable[file:%s][error:%s]", file.fileName(),
                 error.errorString());
        return {};
    }
    QSet<QString> actions;
    // If the document is no object, or the key is absent or no array, Qt yields an empty array and
    // the set stays empty. An element that is no string goes in as an empty string.
    for (const QJsonValue &action :
         document.object().value(QStringLiteral("supportedActions")).toArray())
        actions.insert(action.toString());
    return actions;
}

QStringList PictureEditorLaunch::arguments(const QString &path, const QString &source,
                                           const QSet<QString> &supportedActions,
                                           const PSettings *settings)
{
    const QString library = getPluginPath(kPhotoPlugin) + QDir::separator()
        + platform::suiteFileName(kPhotoPlugin + QStringLiteral(".dll"));
    // A set holding "aiedit" gives "-action=aiedit"; an empty set or one without it gives
    // "-action=adjust_crop".
    QStringList arguments {
        QStringLiteral("Run"),
        platform::quoteCommandLineArgument(library),
        QStringLiteral("/photo"),
        QStringLiteral("/edit"),
        QStringLiteral("-src=") + source,
        QStringLiteral("-defaultmainpage=2"),
        QStringLiteral("-action=%1")
            .arg(supportedActions.contains(kAiEdit) ? kAiEdit : QStringLiteral("adjust_crop"))
    };
    if (settings)
        arguments << QStringLiteral("-skin=%1")
                         .arg(settings->skin() == kDarkSkinName ? QStringLiteral("dark")
                                                                : QStringLiteral("white"));
    arguments << platform::quoteCommandLineArgument(path);
    return arguments;
}

bool PictureEditorLaunch::start(const QString &path, const QString &source,
                                const PSettings *settings)
{
    // Initialised by the first call only, so an empty result from a failed read also stays until
    // the program ends.
    static const QSet<QString> supportedActions = loadSupportedEditActions(QString());
    const bool started = corvolite::startProcessSandboxed(
        editorHostPath(), arguments(path, source, supportedActions, settings));
    if (!started)
        photoLog(1, "PictureEditorLaunch::start", "photo", "editor start refused[path:%s]", path);
    return started;
}
