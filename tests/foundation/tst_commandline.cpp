/*
 * Checks how a command line is cut into tokens and how the tokens are sorted into switches and
 * files. The first token is the program and follows simpler quoting rules than the arguments after
 * it. Lines with awkward content are built with platform::commandLineFromArguments, which must be
 * the exact inverse of the splitting. The parsing tests create real files in a temporary
 * directory, because a path counts as a file only if one exists there.
 */
#include "foundation/settings/CommandLineParsing.h"
#include "platform/process/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using MultiHelper::parseCommandLine;
using MultiHelper::splitCommandLine;

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString makeFile(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // Opening for writing creates the empty file, and the destructor closes it.
        file.open(QIODevice::WriteOnly);
        return path;
    }

private slots:
    void splitting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("empty text has no tokens") << QString() << QStringList();
        QTest::newRow("blanks and tabs separate")
            << QStringLiteral("prog a\t b   c") << QStringList { "prog", "a", "b", "c" };
        QTest::newRow("trailing blanks add nothing")
            << QStringLiteral("prog a  \t") << QStringList { "prog", "a" };
        // The program ends at the first blank even if nothing came before it; the other blanks add
        // no tokens.
        QTest::newRow("only blanks give one empty program")
            << QStringLiteral("   ") << QStringList { "" };
        QTest::newRow("leading blank gives an empty program")
            << QStringLiteral(" a b") << QStringList { "", "a", "b" };
        QTest::newRow("quoted blank stays in the token")
            << QStringLiteral("prog \"a b\" c") << QStringList { "prog", "a b", "c" };
        QTest::newRow("quotes join parts of one token")
            << QStringLiteral("prog a\"b c\"d") << QStringList { "prog", "ab cd" };
        QTest::newRow("empty quotes are an empty token")
            << QStringLiteral("prog \"\" x") << QStringList { "prog", "", "x" };
        QTest::newRow("unclosed quote runs to the end")
            << QStringLiteral("prog \"a b") << QStringList { "prog", "a b" };
        QTest::newRow("backslashes not before a quote are literal")
            << QStringLiteral("prog a\\\\b\\c\\") << QStringList { "prog", "a\\\\b\\c\\" };
        QTest::newRow("escaped quote")
            << QStringLiteral("prog a\\\"b") << QStringList { "prog", "a\"b" };
        // The line holds a\\"b c": the pair becomes one backslash and the quote still opens, so
        // the blank stays inside the token.
        QTest::newRow("even backslashes before a quote halve and open it")
            << QStringLiteral("prog a\\\\\"b c\"") << QStringList { "prog", "a\\b c" };
        // Of three backslashes, two become one and the third makes the quote an ordinary
        // character.
        QTest::newRow("odd run of three before a quote")
            << QStringLiteral("prog a\\\\\\\"b") << QStringList { "prog", "a\\\"b" };
        QTest::newRow("trailing backslash pair before the closing quote")
            << QStringLiteral("prog \"C:\\dir\\\\\" next")
            << QStringList { "prog", "C:\\dir\\", "next" };
        // The doubled quote gives one quote and ends the quoted part, so the blank after b
        // separates. The last quote then opens an empty part that runs to the end, leaving c.
        QTest::newRow("doubled quote inside quotes gives a quote and closes")
            << QStringLiteral("prog \"a\"\"b c\"") << QStringList { "prog", "a\"b", "c" };
        // The first quote opens, and the next two give one quote and close.
        QTest::newRow("three quotes outside give one quote")
            << QStringLiteral("prog \"\"\"a") << QStringList { "prog", "\"a" };
        // The pattern of three runs twice: open, then a quote and close, each time adding one
        // quote.
        QTest::newRow("six quotes give two")
            << QStringLiteral("prog \"\"\"\"\"\"") << QStringList { "prog", "\"\"" };
        // The closing quote ends the program at once, so x starts the next token without a blank
        // between them.
        QTest::newRow("quoted program ends at its quote")
            << QStringLiteral("\"my prog\"x y") << QStringList { "my prog", "x", "y" };
        // In an argument the backslash would escape the quote; in the program it is kept and the
        // quote closes.
        QTest::newRow("program knows no backslash escapes")
            << QStringLiteral("\"C:\\a\\\" b") << QStringList { "C:\\a\\", "b" };
        // The program stops inside its quote as pr"o. The rest, g" x, is read by the argument
        // rules, where the quote opens and keeps the blank up to the end.
        QTest::newRow("unquoted program ends at a blank, even inside its quote")
            << QStringLiteral("pr\"o g\" x") << QStringList { "pr\"o", "g x" };
        QTest::newRow("unclosed quoted program takes everything")
            << QStringLiteral("\"a b c") << QStringList { "a b c" };
    }
    void splitting()
    {
        QFETCH(QString, line);
        QTEST(splitCommandLine(line), "tokens");
    }

    void quotedArgumentsReadBack_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << QStringList { "a", "bc" };
        QTest::newRow("blanks and empties") << QStringList { "a b", "", "\t" };
        QTest::newRow("quotes") << QStringList { "say \"hi\"", "\"", "\"\"" };
        // A backslash at the end of a quoted argument has to be doubled when written, or it would
        // escape the closing quote.
        QTest::newRow("backslash runs")
            << QStringList { "a\\", "a\\\\", "\\\"", "dir with space\\", "\\\\\"x" };
    }
    void quotedArgumentsReadBack()
    {
        QFETCH(QStringList, arguments);
        // A program name goes in front because the first token is split by other rules; mid(1)
        // drops it again.
        const QString line
            = QStringLiteral("prog ") + platform::commandLineFromArguments(arguments);
        QCOMPARE(splitCommandLine(line).mid(1), arguments);
    }

    void switchesAndFiles()
    {
        const QString picture = makeFile(QStringLiteral("a picture.jpg"));
        const QString missing = m_dir.filePath(QStringLiteral("missing.jpg"));
        // The leading /x is skipped as the first token. -novalue has no equals sign and -=y has no
        // name, so both are dropped, while -k= is kept with an empty value. The blank in the
        // picture's name tests the quoting as well.
        const QString line = platform::commandLineFromArguments(
            { QStringLiteral("/x"), QStringLiteral("-src=desktop"), QStringLiteral("-tab=photo"),
              picture, QStringLiteral("-novalue"), QStringLiteral("-=y"), QStringLiteral("-k="),
              missing });
        QHash<QString, QString> switches;
        QStringList files;
        parseCommandLine(line, &switches, &files);
        const QHash<QString, QString> expected { { "src", "desktop" },
                                                 { "tab", "photo" },
                                                 { "k", "" } };
        QCOMPARE(switches, expected);
        // The missing path is left out because no such file exists.
        QCOMPARE(files, QStringList { picture });
    }

    void switchValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        // Only the first equals sign separates the name from the value.
        QTest::newRow("value keeps further equals") << QStringLiteral("/p -a=b=c") << "b=c";
        QTest::newRow("later switch overwrites") << QStringLiteral("/p -a=1 -a=2") << "2";
        QTest::newRow("quoted value") << QStringLiteral("/p \"-a=x y\"") << "x y";
        // -A is a different switch, so it does not overwrite -a.
        QTest::newRow("name is case-sensitive") << QStringLiteral("/p -a=1 -A=2") << "1";
    }
    void switchValues()
    {
        QFETCH(QString, line);
        QHash<QString, QString> switches;
        QStringList files;
        parseCommandLine(line, &switches, &files);
        QTEST(switches.value(QStringLiteral("a")), "value");
    }

    void firstTokenIsSkippedOnlyWhenItIsASwitch()
    {
        const QString picture = makeFile(QStringLiteral("first.png"));
        const QString other = makeFile(QStringLiteral("second.png"));
        QHash<QString, QString> switches;
        QStringList files;
        // An absolute path is a token beginning with "/": as the first token it is skipped,
        // later it is a file like any other.
        parseCommandLine(platform::commandLineFromArguments({ picture, other }), &switches, &files);
        QCOMPARE(files, QStringList { other });

        files.clear();
        // A relative path does not begin with a slash, so it is kept even as the first token, and
        // it is returned as written, not made absolute.
        const QString relative = QDir::current().relativeFilePath(picture);
        parseCommandLine(platform::commandLineFromArguments({ relative, other }), &switches,
                         &files);
        QCOMPARE(files, (QStringList { relative, other }));
    }

    void outputsAreOnlyAddedTo()
    {
        // Both outputs start filled to show that parsing adds to them: "keep" and the earlier file
        // survive, and only "a" is replaced.
        QHash<QString, QString> switches { { "keep", "1" }, { "a", "old" } };
        QStringList files { QStringLiteral("earlier") };
        parseCommandLine(QStringLiteral("/p -a=new"), &switches, &files);
        const QHash<QString, QString> expected { { "keep", "1" }, { "a", "new" } };
        QCOMPARE(switches, expected);
        QCOMPARE(files, QStringList { QStringLiteral("earlier") });

        // An empty line has no tokens, not even a program, and must change nothing.
        parseCommandLine(QString(), &switches, &files);
        QCOMPARE(switches, expected);
    }

    void foldersAreNoFiles()
    {
        QHash<QString, QString> switches;
        QStringList files;
        // The path exists but is a directory, so existence alone does not make a token a file.
        parseCommandLine(QStringLiteral("/p ") + platform::quoteCommandLineArgument(m_dir.path()),
                         &switches, &files);
        QVERIFY(files.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
