/*
 * Lists the dynamic symbols the built library defines with nm, demands that EntryPoint is the only
 * one, then loads the library and looks that symbol up.
 */
#include <QProcess>
#include <QtTest>
#include <dlfcn.h>

// The library offers the host exactly one entry point and nothing else.
class ExportsTest : public QObject
{
    Q_OBJECT

private slots:
    void exportsOnlyTheEntryPoint();
};

void ExportsTest::exportsOnlyTheEntryPoint()
{
    QProcess nm;
    nm.start("nm", { "-D", "--defined-only", QStringLiteral(PHOTO_LIBRARY) });
    QVERIFY(nm.waitForFinished(30000));
    QCOMPARE(nm.exitCode(), 0);
    QStringList exports;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A defined symbol prints as address, type and name. The address is left out of the
        // comparison, and the empty piece after the last newline gives one field and is skipped.
        if (fields.size() == 3)
            exports << QString::fromLatin1(fields.at(1) + ' ' + fields.at(2));
    }
    QCOMPARE(exports, QStringList { "T EntryPoint" });

    void *library = dlopen(PHOTO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
    QVERIFY(dlsym(library, "EntryPoint"));
}

QTEST_GUILESS_MAIN(ExportsTest)
#include "tst_exports.moc"
