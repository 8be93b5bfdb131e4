#include "platform/shell/FreedesktopTrash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFreedesktopTrash : public QObject
{
    Q_OBJECT

private slots:
    // A user whose data folder does not exist yet still gets a real trash, never a "files" and
    // "info" folder in whatever the current folder is.
    void missingDataFolderIsMade()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("not-yet/data")));
        QVERIFY(QDir().mkpath(dir.filePath("cwd")));
        const QString savedCurrent = QDir::currentPath();
        QDir::setCurrent(dir.filePath("cwd"));
        const QString picture = dir.filePath("picture.jpg");
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        const bool trashed = platform::FreedesktopTrash().moveToTrash(picture);
        QDir::setCurrent(savedCurrent);
        qputenv("XDG_DATA_HOME", saved);
        QVERIFY(trashed);
        QVERIFY(QFileInfo(dir.filePath("not-yet/data/Trash/files/picture.jpg")).isFile());
        QVERIFY(QFileInfo(dir.filePath("not-yet/data/Trash/info/picture.jpg.trashinfo")).isFile());
        QCOMPARE(QDir(dir.filePath("cwd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void absentEntryIsRefused()
    {
        QVERIFY(!platform::FreedesktopTrash().moveToTrash(QStringLiteral("/nonexistent/x.jpg")));
        QVERIFY(!platform::FreedesktopTrash().moveToTrash(QString()));
    }
};

QTEST_GUILESS_MAIN(TestFreedesktopTrash)
#include "tst_freedesktoptrash.moc"
