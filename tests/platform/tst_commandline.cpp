#include "platform/process/CommandLine.h"

#include <QTest>

// The expected texts follow the splitting rules of the suite's programs: blanks and quotes
// need a quoted argument; inside it, a quote is escaped by a backslash, and a run of
// backslashes is doubled only where a quote follows it.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void quoting_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "-src=desktop"
                               << "-src=desktop";
        QTest::newRow("empty") << ""
                               << "\"\"";
        QTest::newRow("blank") << "two words"
                               << "\"two words\"";
        QTest::newRow("leading blank") << " -User=x"
                                       << "\" -User=x\"";
        QTest::newRow("tab") << "a\tb"
                             << "\"a\tb\"";
        QTest::newRow("quote") << "quo\"te"
                               << "\"quo\\\"te\"";
        QTest::newRow("backslashes without quote stay") << "C:\\dir\\file"
                                                        << "C:\\dir\\file";
        QTest::newRow("backslash before a quote") << "a\\\"b"
                                                  << "\"a\\\\\\\"b\"";
        QTest::newRow("trailing backslash inside quotes") << "dir name\\"
                                                          << "\"dir name\\\\\"";
        QTest::newRow("backslashes in quoted text stay single") << "a b\\c"
                                                                << "\"a b\\c\"";
    }
    void quoting()
    {
        QFETCH(QString, argument);
        QTEST(platform::quoteCommandLineArgument(argument), "quoted");
    }

    void joining()
    {
        QCOMPARE(platform::commandLineFromArguments(
                     { QStringLiteral("-a"), QString(), QStringLiteral("b c") }),
                 QStringLiteral("-a \"\" \"b c\""));
        QCOMPARE(platform::commandLineFromArguments({}), QString());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
