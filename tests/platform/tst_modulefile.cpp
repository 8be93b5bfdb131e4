/*
 * Checks that moduleFileOf() maps an address to the program or shared library holding it, and
 * gives an empty string for an address in neither.
 */
#include "platform/modules/ModuleFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

namespace {
// Static storage, so its address lies in the program's own image.
const int kInThisProgram = 0;
}

class TestModuleFile : public QObject
{
    Q_OBJECT

private slots:
    void addressInTheProgram()
    {
        const QString program
            = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        QCOMPARE(QFileInfo(platform::moduleFileOf(&kInThisProgram)).canonicalFilePath(), program);
    }

    void addressInASharedLibrary()
    {
        const QString module = platform::moduleFileOf(reinterpret_cast<const void *>(&qVersion));
        QVERIFY2(QFileInfo(module).isAbsolute(), qPrintable(module));
        // Only the start is compared, since a version suffix may follow.
        QVERIFY2(QFileInfo(module).fileName().startsWith(QLatin1String("libQt5Core.so")),
                 qPrintable(module));
        QVERIFY(QFileInfo::exists(module));
    }

    void addressInNoModule()
    {
        // Stack memory is mapped from no file.
        int onTheStack = 0;
        QCOMPARE(platform::moduleFileOf(&onTheStack), QString());
        QCOMPARE(platform::moduleFileOf(nullptr), QString());
    }
};

QTEST_GUILESS_MAIN(TestModuleFile)
#include "tst_modulefile.moc"
