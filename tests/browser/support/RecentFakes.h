#pragma once

#include "browser/recent/RecentDayClock.h"
#include "browser/recent/RecentHost.h"
#include "foundation/services/PictureClassifier.h"
#include "foundation/services/UploadCheck.h"

#include <QDate>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QStringList>

// The recent page's neighbours as its tests need them: a browsing view with settable filters
// and rubber band, and a classifier and upload records that record each request under a key
// and answer only when the test emits their signal.

// The day the recent pages' tests take for today.
inline const QDate kRecentToday(2024, 6, 20);

// A clock that stays on the day set.
class FixedClock : public RecentDayClock
{
public:
    QDate today() const override { return day; }
    QDate day = kRecentToday;
};

class FakeRecentHost : public RecentHost
{
public:
    QSize mainWindowSize() const override { return windowSize; }
    int sourcePaneWidth() const override { return 0; }
    int filterIndex(int which) const override { return filters[which]; }
    bool hasActiveFilter() const override { return filters[0] != 0 || filters[1] != 0; }
    bool isRubberBandActive() const override { return rubberBand; }
    void showSelectionLimitTip() override { ++limitTips; }
    bool isFuncGuideAreaShown() const override { return panelShown; }
    void showFuncGuideArea() override { panelShown = true; }

    QSize windowSize { 560, 514 };
    int filters[3] = { 0, 0, 1 };
    bool rubberBand = false;
    int limitTips = 0;
    bool panelShown = false;
};

struct RecordedRequest
{
    QString key;
    QStringList paths;
    QString userId;
    bool uploadedOnly = false;
};

class FakeClassifier : public PictureClassifier
{
public:
    QString classifyFolderAsync(const QStringList &paths, bool uploadedOnly,
                                const QString &userId) override
    {
        const QString key = QStringLiteral("classify-%1").arg(requests.size());
        requests.append({ key, paths, userId, uploadedOnly });
        return key;
    }
    // The classifier's folding of codes into the toolbar's picture types.
    int classifyCodeToGroup(int code) const override
    {
        if (code >= 1 && code <= 3)
            return 1;
        if (code == 4)
            return 2;
        if (code >= 9 && code <= 13)
            return 3;
        if (code >= 6 && code <= 8)
            return 4;
        return code == 14 ? 5 : code == 15 ? 6 : 0;
    }

    QList<RecordedRequest> requests;
};

class FakeUploadCheck : public UploadCheck
{
public:
    QString checkUploadedAsync(const QString &userId, const QStringList &paths) override
    {
        if (userId.isEmpty() || paths.isEmpty())
            return QString();
        const QString key = QStringLiteral("upload-%1").arg(requests.size());
        requests.append({ key, paths, userId, false });
        return key;
    }
    // The browser never asks the cache itself.
    QList<bool> uploadCachedFlags(const QString &, const QStringList &) override { return {}; }
    // The thumbnail workers ask for one file at a time.
    QList<bool> checkFilesOnCloud(const QString &userId, const QStringList &paths) override
    {
        QMutexLocker locker(&mutex);
        asked << qMakePair(userId, paths);
        QList<bool> flags;
        for (const QString &path : paths)
            flags << onCloud.contains(path);
        return flags;
    }

    QMutex mutex;
    QStringList onCloud;
    QList<QPair<QString, QStringList>> asked;

    QList<RecordedRequest> requests;
};
