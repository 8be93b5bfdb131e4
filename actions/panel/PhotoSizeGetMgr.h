#pragma once

#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>

class PictureSizeSource;
class QThread;

// Reads the pixel size of pictures whose size the grid does not know yet, on its own thread.
// Requests coalesce: besides the picture being read, only the newest request waits; older
// waiting requests are dropped. A picture that does not decode is answered by no signal.
class PhotoSizeGetMgr : public QObject
{
    Q_OBJECT

public:
    // Starts the reader's thread and moves the reader onto it.
    explicit PhotoSizeGetMgr(PictureSizeSource &source);
    ~PhotoSizeGetMgr() override;

    // The process-wide reader, made on the first call from the source the application set with
    // setDefaultSource. Null before that, and from the application's aboutToQuit on.
    static PhotoSizeGetMgr *instance();
    // The source must outlive the program's reader.
    static void setDefaultSource(PictureSizeSource *source);

    // Any thread.
    void request(const QString &path);
    // Asks the thread to end and waits up to waitMs for it; false when a read still runs.
    bool stop(int waitMs);

signals:
    // Emitted on the reader's thread.
    void sigFinished(const QString &path, const QSize &size);

public slots:
    void doPendding();

private:
    static void onApplicationQuit();
    void queueNextRead();

    PictureSizeSource &m_source;
    QString m_current;
    QString m_pending;
    QMutex m_lock;
    QThread *m_thread = nullptr;
};
