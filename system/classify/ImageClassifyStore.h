#pragma once

#include "foundation/core/SqliteStore.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// The classification codes of known picture content, "imageclassify.db", keyed by the SHA-1 of
// a file's content, so a picture keeps its code under any name or folder. The file is opened
// (and repaired when corrupt) on first use; that outcome stays, a store that did not open finds
// nothing and keeps nothing. Files that are not locally available are never read.
//
// Safe from any thread: every lookup and every store holds the store's lock.
class ImageClassifyStore
{
public:
    static const QString kTable;
    static const QString kColumns;

    explicit ImageClassifyStore(const QString &path);
    virtual ~ImageClassifyStore();

    // The codes of files offset .. offset + count - 1 (fewer at the list's end), -1 where none is
    // stored; one SELECT for the slice, each distinct content asked for once.
    virtual QList<int> lookup(const QStringList &files, int offset, int count);
    // Adds one row per file with a code of 0 or above; stops at the first failed insert.
    void store(const QStringList &files, const QList<int> &codes);

private:
    bool ensureOpen();

    const QString m_path;
    QMutex m_lock;
    SqliteStore m_store;
    bool m_tried = false;
    bool m_open = false;
};
