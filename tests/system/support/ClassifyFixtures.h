#pragma once

#include "foundation/services/UploadCheck.h"
#include "system/classify/ClassifyPluginHost.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// A one-colour JPEG of the given hue (degrees), fully saturated and bright; a negative hue
// draws a mid grey.
inline bool drawHuePicture(const QString &path, int hue, int width = 160, int height = 120)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(hue < 0 ? QColor(128, 128, 128) : QColor::fromHsv(hue, 255, 230));
    return picture.save(path, "JPEG", 95);
}

// The plug-in manager as the classification client sees it: requests are recorded, reports are
// sent by the test.
class FakeClassifyPluginHost : public ClassifyPluginHost
{
    Q_OBJECT

public:
    void requestPlugin(const QString &pluginName, int flag) override
    {
        requests.append(QStringLiteral("%1 %2").arg(pluginName).arg(flag));
        if (loadsAtOnce)
            report(pluginName, kPluginLoaded);
    }
    void report(const QString &pluginName, int state)
    {
        emit pluginStatusChanged(pluginName, state);
    }

    QStringList requests;
    // Every request is reported loaded before it returns.
    bool loadsAtOnce = false;
};

// Upload records that hold the files the test names; the asynchronous check is not asked here.
class FakeUploadCache : public UploadCheck
{
    Q_OBJECT

public:
    QString checkUploadedAsync(const QString &, const QStringList &) override { return QString(); }
    QList<bool> checkFilesOnCloud(const QString &, const QStringList &) override { return {}; }
    QList<bool> uploadCachedFlags(const QString &userId, const QStringList &paths) override
    {
        askedUser = userId;
        QList<bool> flags;
        for (const QString &path : paths)
            flags.append(cached.contains(path));
        if (dropOne && !flags.isEmpty())
            flags.removeLast();
        return flags;
    }

    QStringList cached;
    bool dropOne = false;
    QString askedUser;
};
