#pragma once

#include "foundation/helpers/PhotoAppInfo.h"
#include "skin/widgets/ActionController.h"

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

    int state = 3;
    QString fileList;
    QString selectedPath;
    QList<Launch> launches;
    QList<int> tools;

    int pictureState() const override { return state; }
    QString fileListText() const override { return fileList; }
    QString selectedImagePath() const override { return selectedPath; }
    void launchAppEntry(const PhotoAppInfo &entry, const QString &tag,
                        const QString &files) override
    {
        launches.append({ entry, tag, files });
    }
    void runTool(int tool) override { tools.append(tool); }
};

// A controller that announces when a picture is loaded.
class SignallingController : public FakeController
{
    Q_OBJECT

signals:
    void imageLoaded(bool loaded);
};
