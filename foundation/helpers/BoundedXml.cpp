#include "foundation/helpers/BoundedXml.h"

#include "foundation/core/LogFacade.h"

#include <QIODevice>
#include <QXmlStreamReader>

namespace BoundedXml {

namespace {
Verdict refuse(Verdict verdict, QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return verdict;
}
} // namespace

Verdict check(const QByteArray &content, QString *reason)
{
    if (content.size() > kMaxBytes)
        return refuse(Verdict::TooLarge, reason,
                      QStringLiteral("larger than %1 bytes").arg(kMaxBytes));
    QXmlStreamReader reader(content);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth)
            return refuse(Verdict::TooDeep, reason,
                          QStringLiteral("nested deeper than %1").arg(kMaxDepth));
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (reader.hasError())
        return refuse(Verdict::Malformed, reason,
                      QStringLiteral("line %1, column %2: %3")
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber())
                          .arg(reader.errorString()));
    return Verdict::Accepted;
}

bool accept(const QByteArray &content, const char *function, const QString &what)
{
    QString reason;
    if (check(content, &reason) == Verdict::Accepted)
        return true;
    logWriteFmt(2, "", 0, function, "photo", "xml refused%s[%s]", qUtf8Printable(what),
                qUtf8Printable(reason), kLogEnd);
    return false;
}

QByteArray readBounded(QIODevice &device)
{
    // QIODevice::read allocates all it is asked for. The byte past the size catches a file that
    // grows while it is read.
    const qint64 wanted = device.isSequential()
        ? kMaxBytes + 1
        : qBound<qint64>(0, device.size() - device.pos(), kMaxBytes) + 1;
    return device.read(wanted);
}

bool readAccepted(QIODevice &device, QByteArray *content, const char *function, const QString &what)
{
    *content = readBounded(device);
    return accept(*content, function, what);
}

} // namespace BoundedXml
