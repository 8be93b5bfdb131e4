#include "actions/panel/PhotoSizeGetMgr.h"
#include "support/FuncGuideFakes.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The program's picture-size reader at the application's end, in its own process: the quit
// must neither abort on a thread that is still decoding nor hand the reader out afterwards.
class TestSizeReaderQuit : public QObject
{
    Q_OBJECT

private slots:
    void quitDuringDecode()
    {
        BlockingSizeSource source;
        source.blocking = true;
        QCOMPARE(PhotoSizeGetMgr::instance(), nullptr);
        PhotoSizeGetMgr::setDefaultSource(&source);
        PhotoSizeGetMgr *reader = PhotoSizeGetMgr::instance();
        QVERIFY(reader);
        QCOMPARE(PhotoSizeGetMgr::instance(), reader);

        reader->request(QStringLiteral("/slow.jpg"));
        QVERIFY(source.started.tryAcquire(1, 5000));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(PhotoSizeGetMgr::instance(), nullptr);

        // The decode that outlived the wait ends on its own; the reader's thread then stops.
        source.release.release();
        QVERIFY(reader->stop(5000));
        PhotoSizeGetMgr::setDefaultSource(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestSizeReaderQuit)
#include "tst_sizereaderquit.moc"
