/*
 * Stands in for the picture controller in action tests: the getters hand out values that a test
 * sets beforehand, and the launch and tool calls append their arguments to lists that it reads
 * afterwards. Nothing is actually started.
 */
#pragma once

#include "foundation/helpers/PhotoAppInfo.h"
#include "skin/widgets/ActionController.h"

#include <QHash>
#include <QList>
#include <QObject>

// A picture controller that records what actions and shortcuts ask of it.
class FakeController : public QObject, public ActionController
{
    Q_OBJECT
    Q_INTERFACES(ActionController)

public:
    struct Launch
    {
        PhotoAppInfo entry;
        QString tag;
        QString files;
    };
    struct AppInfoRun
    {
        PhotoAppInfo entry;
        QString source;
        int kind;
        QString files;
    };

    // The image action tests expect an enabled action for 2 and a disabled one for 3, so with this
    // default such an action starts out disabled.
    int state = 3;
    QString fileList;
    QString selectedPath;
    QList<Launch> launches;
    QList<int> tools;
    // The commands stay the test's own; an unknown name yields null from commandByName().
    QHash<QString, PCommand *> commands;
    QList<AppInfoRun> appInfoRuns;

    int pictureState() const override { return state; }
    QString fileListText() const override { return fileList; }
    QString selectedImagePath() const override { return selectedPath; }
    void launchAppEntry(const PhotoAppInfo &entry, const QString &tag,
                        const QString &files) override
    {
        launches.append({ entry, tag, files });
    }
    void runTool(int tool) override { tools.append(tool); }
    PCommand *commandByName(const QString &name) const override { return commands.value(name); }
    void runAppInfoEntry(const PhotoAppInfo &entry, const QString &source, const int &kind,
                         const QString &files) override
    {
        appInfoRuns.append({ entry, source, kind, files });
    }
};

// A controller that announces when a picture is loaded.
class SignallingController : public FakeController
{
    Q_OBJECT

signals:
    // Kept out of the base class, so that tests can also use a controller without this signal.
    void imageLoaded(bool loaded);
};
