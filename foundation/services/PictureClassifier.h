#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The picture classifier as the grid and the recent page use it: it answers asynchronously, one
// classification code per picture, under the key it returned, on the thread it lives on. The
// classification service implements it.
class PictureClassifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A new key, or empty when nothing was started. uploadedOnly is true for the backup filter
    // "has backup".
    virtual QString classifyFolderAsync(const QStringList &paths, bool uploadedOnly,
                                        const QString &userId)
        = 0;
    // The toolbar's picture-type index (1 to 6) of a classification code; 0 for none.
    virtual int classifyCodeToGroup(int code) const = 0;

signals:
    void sigClassified(const QString &key, const QStringList &paths, const QList<int> &codes);
};
