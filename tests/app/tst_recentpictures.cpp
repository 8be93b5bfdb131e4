// The recent-pictures store behind the real controller, across a restart.
#include "browser/recent/PvRecentlyFilesList.h"
#include "tests/app/support/ControlWorld.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class RecentPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void handOverSurvivesARestart()
    {
        QTemporaryDir data;
        QTemporaryDir pictures;
        const QString a = pictures.filePath("a.jpg");
        const QString b = pictures.filePath("b.jpg");
        for (const QString &path : { a, b }) {
            QFile file(path);
            // Opening for writing creates an empty file, which is enough: the recent list needs no
            // real picture data here.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Both worlds get the same folder, which is what makes the second one a restart of the
        // first.
        auto sameDataFolder
            = [&](ControlServices &services) { services.recentDataFolder = data.path(); };
        {
            ControlWorld world(sameDataFolder);
            world.control->onDelayInit();
            // Paths are joined with a bar; a is handed over first, so b is the newer one and leads
            // the list.
            emit world.control->updatePhotoByToken(a + "|" + b);
            QCOMPARE(world.control->recentFilesList()->todayFiles(), QStringList({ b, a }));
        }
        QVERIFY(
            QFileInfo(data.filePath(
                          "zudidizor+/photo_recent/cec00bb707d6945e95b22a1d68178a78200fa1a1.dat"))
                .isFile());

        // The first world has been destroyed by now, so the list can only come from disk, read by
        // loadFiles.
        ControlWorld restarted(sameDataFolder);
        PvRecentlyFilesList *list = restarted.control->recentFilesList();
        list->loadFiles();
        QVERIFY(!list->isEmpty());
        QCOMPARE(list->todayFiles(), QStringList({ b, a }));
    }
};

QTEST_MAIN(RecentPicturesTest)
#include "tst_recentpictures.moc"
