#pragma once

#include "platform/search/KSearchResultInfo.h"

#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariantList>

// An engine as the search add-on makes them, recording what is asked of it; the test emits its
// signals. createEngine and destroyEngine stand for the add-on's entry points.
class FakeSearchEngine : public QObject
{
    Q_OBJECT

public:
    static inline FakeSearchEngine *last = nullptr;
    static inline int destroyed = 0;

    static QObject *createEngine()
    {
        last = new FakeSearchEngine;
        return last;
    }
    static void destroyEngine(QObject *engine)
    {
        ++destroyed;
        delete engine;
    }

    QList<QVariantList> inits;
    QStringList searches;
    QList<QPair<int, int>> pages;
    int count = 0;

    Q_INVOKABLE void init(bool cloud, const QString &instance, int mode)
    {
        inits.append({ cloud, instance, mode });
    }
    Q_INVOKABLE void search(const QString &text) { searches.append(text); }
    Q_INVOKABLE int resultCount() const { return count; }
    Q_INVOKABLE void getSearchResults(int offset, int count)
    {
        pages.append(qMakePair(offset, count));
    }

signals:
    void initialized();
    void initializedError(int code);
    void searchFinished();
    void getSearchResultsFinished(int offset, int count, const QList<KSearchResultInfo> &hits);
};
