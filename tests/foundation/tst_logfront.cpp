#include "foundation/core/PhotoLog.h"

#include <QTest>
#include <cstdarg>

namespace {

// What one call handed to the writer: the site and the arguments up to the end marker, each as
// text ("s:" for text, "d:" for an int).
struct Recorded
{
    QByteArray file;
    int line = 0;
    int level = 0;
    QByteArray function;
    QByteArray module;
    QByteArray format;
    QStringList arguments;
    bool ended = false;
};

Recorded g_recorded;

// Reads the arguments the way the format names them: "%s" text, "%d" an int.
void recordingWriter(int level, const char *file, int line, const char *function,
                     const char *module, const char *format, ...)
{
    g_recorded = Recorded();
    g_recorded.file = file;
    g_recorded.line = line;
    g_recorded.level = level;
    g_recorded.function = function;
    g_recorded.module = module;
    g_recorded.format = format;
    va_list args;
    va_start(args, format);
    for (const char *at = format; *at; ++at) {
        if (at[0] != '%' || !at[1])
            continue;
        ++at;
        if (*at == 's')
            g_recorded.arguments << "s:" + QString::fromUtf8(va_arg(args, const char *));
        else if (*at == 'd')
            g_recorded.arguments << "d:" + QString::number(va_arg(args, int));
    }
    g_recorded.ended = va_arg(args, int) == kLogEnd;
    va_end(args);
}

} // namespace

// The compile-time side: only text and numbers may be passed.
static_assert(logfront::isLoggable<QString>);
static_assert(logfront::isLoggable<const char (&)[4]>);
static_assert(logfront::isLoggable<int>);
static_assert(logfront::isLoggable<qint64>);
static_assert(!logfront::isLoggable<QStringList>);
static_assert(!logfront::isLoggable<bool>);
static_assert(!logfront::isLoggable<QObject *>);

class TestLogFront : public QObject
{
    Q_OBJECT

private slots:
    void textAndNumbersReachTheWriterWithSiteAndEnd()
    {
        const QString path = QString::fromUtf8("/bilder/sommer \xC3\xA4.jpg");
        logfront::write(&recordingWriter, { "a/b.cpp", 42 }, 2, "Test::open", "photo",
                        "open fail[path:%s][code:%d][raw:%s][name:%s]", path, 7,
                        QByteArray("bytes"), "plain");
        QCOMPARE(g_recorded.level, 2);
        QCOMPARE(g_recorded.file, QByteArray("a/b.cpp"));
        QCOMPARE(g_recorded.line, 42);
        QCOMPARE(g_recorded.function, QByteArray("Test::open"));
        QCOMPARE(g_recorded.module, QByteArray("photo"));
        QCOMPARE(g_recorded.arguments, QStringList({ "s:" + path, "d:7", "s:bytes", "s:plain" }));
        QVERIFY(g_recorded.ended);
    }

    void noArgumentsStillEnds()
    {
        logfront::write(&recordingWriter, { "", 0 }, 3, "Test::plain", "photo", "done");
        QVERIFY(g_recorded.arguments.isEmpty());
        QVERIFY(g_recorded.ended);
    }
};

QTEST_APPLESS_MAIN(TestLogFront)
#include "tst_logfront.moc"
