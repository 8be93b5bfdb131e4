#include "platform/thumbnails/FreedesktopThumbnailCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using platform::FreedesktopThumbnailCache;

namespace {

const QDateTime kTaken = QDateTime::fromSecsSinceEpoch(1600000000);

QString writePicture(const QString &path, QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(kTaken, QFileDevice::FileModificationTime);
    return path;
}

int modeOf(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                      : -1;
}

// An entry as any program of the store writes it, for the picture as it is now.
void plantEntry(const QString &entryPath, const QString &picture, QColor colour)
{
    QImage entry(32, 24, QImage::Format_RGB32);
    entry.fill(colour);
    entry.setText("Thumb::URI", QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded));
    entry.setText("Thumb::MTime", QString::number(kTaken.toSecsSinceEpoch()));
    entry.setText("Thumb::Size", QString::number(QFileInfo(picture).size()));
    QDir().mkpath(QFileInfo(entryPath).absolutePath());
    entry.save(entryPath, "PNG");
}

} // namespace

class TestThumbnailCache : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->filePath("thumbnails");
        m_picture = writePicture(m_dir->filePath("picture.png"), Qt::green);
    }

    // An entry the store wrote reads back, through the PNG decoder every program uses, as the
    // very pixels of the picture, translucent ones included.
    void entryKeepsThePicturesPixels_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::newRow("opaque") << false;
        QTest::newRow("translucent") << true;
    }

    void entryKeepsThePicturesPixels()
    {
        QFETCH(bool, translucent);
        QImage picture(67, 41, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(x * 3, y * 5, 255 - x, translucent ? y * 6 : 255));
        }
        const QString path = m_dir->filePath("gradient.png");
        QVERIFY(picture.save(path, "PNG"));
        FreedesktopThumbnailCache cache(m_root);
        QVERIFY(!cache.thumbnail(path, 256, nullptr).isNull());

        const QImage entry(cache.largeEntryPath(path));
        QCOMPARE(entry.size(), picture.size());
        QCOMPARE(entry.hasAlphaChannel(), translucent);
        QCOMPARE(entry.convertToFormat(QImage::Format_ARGB32),
                 picture.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(entry.text("Thumb::URI"), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    }

    // The store's folders are the user's alone, whether made now or found wider.
    void foldersArePrivate_data()
    {
        QTest::addColumn<int>("rootBefore");
        QTest::newRow("made now") << -1;
        QTest::newRow("found open to all") << 0777;
        QTest::newRow("found readable") << 0755;
    }
    void foldersArePrivate()
    {
        QFETCH(int, rootBefore);
        if (rootBefore >= 0) {
            QVERIFY(QDir().mkpath(m_root));
            QCOMPARE(::chmod(QFile::encodeName(m_root).constData(), mode_t(rootBefore)), 0);
        }
        FreedesktopThumbnailCache cache(m_root);
        QVERIFY(!cache.thumbnail(m_picture, 100, nullptr).isNull());
        QCOMPARE(modeOf(m_root), 0700);
        QCOMPARE(modeOf(m_root + "/large"), 0700);
        QCOMPARE(modeOf(QFileInfo(cache.largeEntryPath(m_picture)).absolutePath()), 0700);
    }

    // Nothing under the store leads elsewhere: a linked folder is neither read (someone else's
    // planted entries) nor changed (the folder it points at keeps its mode), a linked entry is
    // not read, and the picture is decoded instead.
    void linksAreNotFollowed_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("large folder") << "large";
        QTest::newRow("root") << "";
        QTest::newRow("entry") << "entry";
    }
    void linksAreNotFollowed()
    {
        QFETCH(QString, link);
        FreedesktopThumbnailCache cache(m_root);
        const QString planted = m_dir->filePath("planted");
        QVERIFY(QDir().mkpath(planted));
        QCOMPARE(::chmod(QFile::encodeName(planted).constData(), 0755), 0);
        const QString entryName = QFileInfo(cache.largeEntryPath(m_picture)).fileName();
        plantEntry(planted + "/" + entryName, m_picture, Qt::red);
        QVERIFY(QDir().mkpath(m_root + "/large"));
        if (link == "large") {
            QVERIFY(QDir(m_root + "/large").removeRecursively());
            QVERIFY(QFile::link(planted, m_root + "/large"));
        } else if (link.isEmpty()) {
            QVERIFY(QDir(m_root).removeRecursively());
            QVERIFY(QDir().mkpath(planted + "/large"));
            plantEntry(planted + "/large/" + entryName, m_picture, Qt::red);
            QVERIFY(QFile::link(planted, m_root));
        } else {
            QVERIFY(QFile::link(planted + "/" + entryName, cache.largeEntryPath(m_picture)));
        }

        const QImage image = cache.thumbnail(m_picture, 100, nullptr);
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::green));
        QCOMPARE(cache.decodeCount(), 1);
        QCOMPARE(modeOf(planted), 0755);
    }

    // An entry larger than any thumbnail is not read, and its picture decoded instead.
    void oversizedEntryIsNotRead()
    {
        FreedesktopThumbnailCache cache(m_root);
        plantEntry(cache.largeEntryPath(m_picture), m_picture, Qt::red);
        QFile entry(cache.largeEntryPath(m_picture));
        QVERIFY(entry.open(QIODevice::Append));
        QVERIFY(entry.write(QByteArray(5 << 20, '\0')) == 5 << 20);
        entry.close();
        QCOMPARE(cache.thumbnail(m_picture, 100, nullptr).pixelColor(5, 5), QColor(Qt::green));
        QCOMPARE(cache.decodeCount(), 1);
    }

    // A folder of the store that another user owns is not the user's store.
    void anotherUsersFolderIsNotUsed()
    {
        FreedesktopThumbnailCache cache(m_root);
        plantEntry(cache.largeEntryPath(m_picture), m_picture, Qt::red);
        if (::chown(QFile::encodeName(m_root + "/large").constData(), ::getuid() + 4242, -1) != 0)
            QSKIP("this user cannot give a folder to another user");
        QCOMPARE(cache.thumbnail(m_picture, 100, nullptr).pixelColor(5, 5), QColor(Qt::green));
    }

    // A picture finished within the same second as its failed entry differs in size from what
    // the entry recorded: it is decoded, not taken for the broken file it was.
    void entryOfAnotherSizeIsStale()
    {
        QFile broken(m_picture);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("\x89PNG not yet");
        QVERIFY(broken.flush());
        QVERIFY(broken.setFileTime(kTaken, QFileDevice::FileModificationTime));
        broken.close();
        FreedesktopThumbnailCache cache(m_root);
        QVERIFY(cache.thumbnail(m_picture, 100, nullptr).isNull());
        QVERIFY(QFileInfo::exists(cache.failEntryPath(m_picture)));

        writePicture(m_picture, Qt::green);
        QCOMPARE(QFileInfo(m_picture).lastModified(), kTaken);
        QCOMPARE(cache.thumbnail(m_picture, 100, nullptr).pixelColor(5, 5), QColor(Qt::green));
    }

    // A header may claim any size; the store decodes within the same limit as the viewer, and a
    // picture above it gets a failed entry without being decoded.
    void pictureClaimingAHugeSizeIsNotDecoded()
    {
        const QString tga = m_dir->filePath("huge.tga");
        QFile file(tga);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("000002000000000000000000825a825a1820")
                   + QByteArray(40, '\x7f'));
        file.close();
        FreedesktopThumbnailCache cache(m_root);
        QSize size;
        QVERIFY(cache.thumbnail(tga, 128, &size).isNull());
        QVERIFY(QFileInfo::exists(cache.failEntryPath(tga)));
        QCOMPARE(cache.pictureSize(tga), QSize(23170, 23170));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_picture;
};

QTEST_GUILESS_MAIN(TestThumbnailCache)
#include "tst_thumbnailcache.moc"
