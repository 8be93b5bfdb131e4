/*
 * Checks that uiLanguages() reports the process's locale settings as underscore names with zh_CN
 * in front. main() puts the languages into the environment before it constructs the application,
 * and the one test then reads the list back.
 */
#include "platform/suite/UiLanguages.h"

#include <QCoreApplication>
#include <QTest>

class TestUiLanguages : public QObject
{
    Q_OBJECT

private slots:
    void userListInUnderscoreForm()
    {
        const QStringList languages = uiLanguages();
        QVERIFY(languages.size() >= 2);
        QCOMPARE(languages.first(), QStringLiteral("zh_CN"));
        QVERIFY(languages.contains(QStringLiteral("en_GB")));
        // A hyphenated tag such as en-GB fails, and the message names it.
        for (const QString &language : languages)
            QVERIFY2(!language.contains(QLatin1Char('-')), qPrintable(language));
    }
};

// The system locale reads the environment once, before the application exists.
int main(int argc, char **argv)
{
    qputenv("LANGUAGE", "zh_CN:en_GB");
    qputenv("LC_ALL", "zh_CN.UTF-8");
    QCoreApplication app(argc, argv);
    TestUiLanguages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_uilanguages.moc"
