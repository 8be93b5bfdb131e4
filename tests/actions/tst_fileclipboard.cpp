#include "actions/menus/FileClipboard.h"
#include "actions/workers/CopyNames.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QByteArray uri(const QString &path)
{
    return QUrl::fromLocalFile(path).toEncoded();
}

} // namespace

class TestFileClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_a = m_dir.filePath("a.jpg");
        m_b = m_dir.filePath("b c.jpg");
        touch(m_a);
        touch(m_b);
        QVERIFY(QDir().mkdir(m_dir.filePath("folder")));
    }

    void uniqueCopyName_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList() << "x.jpg"
                              << "x.jpg";
        QTest::newRow("taken") << QStringList { "x.jpg" } << "x.jpg"
                               << "x - copy file.jpg";
        QTest::newRow("copy taken") << QStringList { "x.jpg", "x - copy file.jpg" } << "x.jpg"
                                    << "x - copy file (1).jpg";
        QTest::newRow("first counter taken")
            << QStringList { "x.jpg", "x - copy file.jpg", "x - copy file (1).jpg" } << "x.jpg"
            << "x - copy file (2).jpg";
        QTest::newRow("folder in the way")
            << QStringList { "x.jpg", "x - copy file.jpg/" } << "x.jpg"
            << "x - copy file (1).jpg";
        QTest::newRow("several dots") << QStringList { "a.b.jpg" } << "a.b.jpg"
                                      << "a - copy file.jpg";
        QTest::newRow("no suffix") << QStringList { "notes" } << "notes"
                                   << "notes - copy file";
        QTest::newRow("no suffix, copy taken")
            << QStringList { "notes", "notes - copy file" } << "notes"
            << "notes - copy file (1)";
    }
    void uniqueCopyName()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString &name : present) {
            if (name.endsWith('/'))
                QVERIFY(QDir().mkdir(dir.filePath(name)));
            else
                touch(dir.filePath(name));
        }
        const QString target = dir.filePath(fileName);
        QCOMPARE(CopyNames::uniqueCopyName(QFileInfo(target).baseName(), target),
                 dir.filePath(expected));
    }

    void reading_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("cut");
        const QByteArray list = uri(m_a) + "\r\n" + uri(m_b) + "\r\n";
        QTest::newRow("GNOME copy") << QStringList { "x-special/gnome-copied-files" }
                                    << QList<QByteArray> { "copy\n" + uri(m_a) + "\n" + uri(m_b) }
                                    << QStringList { m_a, m_b } << false;
        QTest::newRow("GNOME cut beats the URI list")
            << QStringList { "x-special/gnome-copied-files", "text/uri-list" }
            << QList<QByteArray> { "cut\n" + uri(m_b), list } << QStringList { m_b } << true;
        QTest::newRow("KDE cut") << QStringList { "text/uri-list",
                                                  "application/x-kde-cutselection" }
                                 << QList<QByteArray> { list, "1" } << QStringList { m_a, m_b }
                                 << true;
        QTest::newRow("URI list only")
            << QStringList { "text/uri-list" } << QList<QByteArray> { list }
            << QStringList { m_a, m_b } << false;
        QTest::newRow("plain text") << QStringList { "text/plain" }
                                    << QList<QByteArray> { m_a.toUtf8() } << QStringList() << false;
        QTest::newRow("https URL")
            << QStringList { "text/uri-list" }
            << QList<QByteArray> { "https://example.org/a.jpg\r\n" } << QStringList() << false;
        QTest::newRow("a folder") << QStringList { "text/uri-list" }
                                  << QList<QByteArray> { uri(m_dir.filePath("folder")) + "\r\n"
                                                         + uri(m_a) }
                                  << QStringList { m_a } << false;
        QTest::newRow("dot-dot entry")
            << QStringList { "x-special/gnome-copied-files" }
            << QList<QByteArray> { "copy\nfile://" + QFile::encodeName(m_dir.filePath("folder"))
                                   + "/.." }
            << QStringList() << false;
        // The file's own path read as host and path: "file://tmp/x/a.jpg" is a file on "tmp".
        const QString hostPart = m_a.section('/', 1, 1);
        const QByteArray elsewhere = "file://" + QFile::encodeName(hostPart)
            + QFile::encodeName(m_a.mid(hostPart.size() + 1));
        QTest::newRow("another host")
            << QStringList { "x-special/gnome-copied-files" }
            << QList<QByteArray> { "cut\n" + elsewhere } << QStringList() << true;
        QTest::newRow("another host in a URI list")
            << QStringList { "text/uri-list" } << QList<QByteArray> { elsewhere + "\r\n" }
            << QStringList() << false;
        QTest::newRow("localhost")
            << QStringList { "x-special/gnome-copied-files" }
            << QList<QByteArray> { "cut\nfile://localhost" + QFile::encodeName(m_a) }
            << QStringList { m_a } << true;
    }
    void reading()
    {
        QFETCH(QStringList, formats);
        QFETCH(QList<QByteArray>, contents);
        QFETCH(QStringList, files);
        QFETCH(bool, cut);
        QMimeData data;
        for (int i = 0; i < formats.size(); ++i)
            data.setData(formats.at(i), contents.at(i));
        const ClipboardFiles read = FileClipboard::filesIn(&data);
        QCOMPARE(read.files, files);
        if (!files.isEmpty())
            QCOMPARE(read.cut, cut);
    }

    void writingRoundTrips_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("copy") << true;
        QTest::newRow("cut") << false;
    }
    void writingRoundTrips()
    {
        QFETCH(bool, copy);
        FileClipboard clipboard(*QApplication::clipboard());
        clipboard.setFiles({ m_a, m_b }, copy);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QCOMPARE(data->data("x-special/gnome-copied-files"),
                 QByteArray(copy ? "copy" : "cut") + "\n" + uri(m_a) + "\n" + uri(m_b));
        QCOMPARE(data->urls(), QList<QUrl>({ QUrl::fromLocalFile(m_a), QUrl::fromLocalFile(m_b) }));
        QCOMPARE(data->hasFormat("application/x-kde-cutselection"), !copy);
        QCOMPARE(clipboard.files().files, QStringList({ m_a, m_b }));
        QCOMPARE(clipboard.files().cut, !copy);
        QVERIFY(clipboard.hasFiles());
    }

    void emptySelectionLeavesTheClipboard()
    {
        QApplication::clipboard()->setText("kept");
        FileClipboard clipboard(*QApplication::clipboard());
        clipboard.setFiles({}, true);
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
        QVERIFY(!clipboard.hasFiles());
    }

private:
    QTemporaryDir m_dir;
    QString m_a;
    QString m_b;
};

QTEST_MAIN(TestFileClipboard)
#include "tst_fileclipboard.moc"
