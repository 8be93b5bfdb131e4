#include "platform/files/NoReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using platform::NoReplaceFile;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestNoReplaceFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_source = m_dir->filePath("source.jpg");
        m_target = m_dir->filePath("target.jpg");
        writeFile(m_source, QByteArray(70000, 's'));
    }

    void copyMakesTheTargetWithBytesAndMode()
    {
        QVERIFY(QFile::setPermissions(m_source, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(NoReplaceFile::copy(m_source, m_target), NoReplaceFile::Done);
        QCOMPARE(bytesOf(m_target), bytesOf(m_source));
        struct stat status
        {
        };
        QCOMPARE(::stat(QFile::encodeName(m_target).constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 0777), 0600);
    }

    // Whatever lies at the target (a file, a folder, a link that points nowhere) stays as it is.
    void takenTargetIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << "file";
        QTest::newRow("folder") << "folder";
        QTest::newRow("dangling link") << "link";
    }
    void takenTargetIsLeftAlone()
    {
        QFETCH(QString, kind);
        if (kind == "file")
            writeFile(m_target, "kept");
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(m_target));
        else
            QVERIFY(QFile::link(m_dir->filePath("nowhere.jpg"), m_target));
        QCOMPARE(NoReplaceFile::copy(m_source, m_target), NoReplaceFile::Exists);
        QCOMPARE(NoReplaceFile::move(m_source, m_target), NoReplaceFile::Exists);
        QVERIFY(QFileInfo::exists(m_source));
        if (kind == "file")
            QCOMPARE(bytesOf(m_target), QByteArray("kept"));
        QVERIFY(!QFileInfo::exists(m_dir->filePath("nowhere.jpg")));
    }

    void moveRenames()
    {
        const QByteArray before = bytesOf(m_source);
        QCOMPARE(NoReplaceFile::move(m_source, m_target), NoReplaceFile::Done);
        QVERIFY(!QFileInfo::exists(m_source));
        QCOMPARE(bytesOf(m_target), before);
    }

    void onlyRegularFilesAreCopied()
    {
        QCOMPARE(NoReplaceFile::copy(m_dir->path(), m_target), NoReplaceFile::Failed);
        QCOMPARE(NoReplaceFile::copy(m_dir->filePath("absent.jpg"), m_target),
                 NoReplaceFile::Failed);
        QVERIFY(!QFileInfo::exists(m_target));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_source;
    QString m_target;
};

QTEST_GUILESS_MAIN(TestNoReplaceFile)
#include "tst_noreplacefile.moc"
