// Writes one of the suite's digest lists: a line "<file name>;<lower-case hex SHA-1>" per file,
// as plain text (--plain) or wrapped as the launch verification reads encoded lists (--encoded:
// a 4-byte little-endian length, then that many characters of base64).
//
//   photo_hashlist --plain|--encoded <list file> <file>...

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cstdio>

namespace {
QByteArray digestLine(const QString &path, bool *ok)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    *ok = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    return QFileInfo(path).fileName().toUtf8() + ';' + hash.result().toHex() + '\n';
}

QByteArray encoded(const QByteArray &plain)
{
    const QByteArray text = plain.toBase64();
    QByteArray prefix(4, '\0');
    qToLittleEndian<quint32>(quint32(text.size()), prefix.data());
    return prefix + text;
}
} // namespace

int main(int argc, char **argv)
{
    const QByteArray form = argc > 2 ? QByteArray(argv[1]) : QByteArray();
    if (form != "--plain" && form != "--encoded") {
        std::fprintf(stderr, "usage: %s --plain|--encoded <list file> <file>...\n", argv[0]);
        return 2;
    }
    QByteArray plain;
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        plain += digestLine(QFile::decodeName(argv[i]), &ok);
        if (!ok) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
    }
    QSaveFile list(QFile::decodeName(argv[2]));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    list.write(form == "--plain" ? plain : encoded(plain));
    return list.commit() ? 0 : 1;
}
