/*
 * Checks that checkUrl accepts one exact form of URL: the fixed scheme and type, a file id in
 * digits and a closing slash. Most refused rows change a single part of that form, so a failing
 * row points to the part that is checked too loosely.
 */
#include "foundation/launch/CheckUrl.h"

#include <QtTest>

// Which URLs the program hands to the desktop: only the cloud client's open request for one file.
class CheckUrlTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheOpenRequestPasses_data();
    void onlyTheOpenRequestPasses();
};

void CheckUrlTest::onlyTheOpenRequestPasses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("file 42") << "zoasorrel:////type=open&fileid=42/" << true;
    // This is the largest signed 64-bit number.
    QTest::newRow("largest id") << "zoasorrel:////type=open&fileid=9223372036854775807/" << true;
    QTest::newRow("negative id") << "zoasorrel:////type=open&fileid=-5/" << false;
    QTest::newRow("no id") << "zoasorrel:////type=open&fileid=/" << false;
    QTest::newRow("no closing slash") << "zoasorrel:////type=open&fileid=42" << false;
    QTest::newRow("more after the id") << "zoasorrel:////type=open&fileid=42&cmd=x/" << false;
    // In many regular expression dialects "$" also matches before a final line break, so the end
    // must be matched strictly.
    QTest::newRow("line break after") << "zoasorrel:////type=open&fileid=42/\n" << false;
    QTest::newRow("other scheme") << "https:////type=open&fileid=42/" << false;
    // The scheme is compared with its letter case, although URL schemes normally ignore it.
    QTest::newRow("capital scheme") << "ZOASORREL:////type=open&fileid=42/" << false;
    QTest::newRow("other type") << "zoasorrel:////type=delete&fileid=42/" << false;
    QTest::newRow("file url") << "file:///etc/passwd" << false;
    QTest::newRow("empty") << QString() << false;
}

void CheckUrlTest::onlyTheOpenRequestPasses()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(corvolite::checkUrl(url), allowed);
}

QTEST_GUILESS_MAIN(CheckUrlTest)
#include "tst_checkurl.moc"
