#pragma once

#include "browser/folders/PvMoveFilesThread.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

struct BrowserServices;
class PvMultiPhotoView;

// What happens to pictures dropped on the browser: on a folder they are moved there, on the
// cloud pictures uploaded, on an album added to it, each after the user confirmed it (unless the
// move confirmation is switched off). The latest move runs on its own thread; a new folder drop
// stops the one before. GUI thread.
class PictureDropHandler : public QObject
{
    Q_OBJECT

public:
    PictureDropHandler(PvMultiPhotoView &view, const BrowserServices &services);

    // target: a folder path, "0" for the cloud pictures or a cloud album's id in decimal.
    void accecptDragFiles(const QString &target, const QStringList &files);
    // The move started by the last folder drop while it runs.
    PvMoveFilesThread *moveThread() const { return m_moveThread; }

public slots:
    void onMoveThreadFinished();

private:
    bool isConfirmed(const QString &target, const QStringList &files, qint64 albumId,
                     bool isCloud) const;
    QString confirmationText(const QStringList &files, qint64 albumId, bool isCloud) const;
    void stopRunningMove();
    void sendToCloud(qint64 albumId, const QStringList &files);
    void startMove(const QString &target, const QStringList &files);

    PvMultiPhotoView &m_view;
    const BrowserServices &m_services;
    QPointer<PvMoveFilesThread> m_moveThread;
};
