/*
 * Builds a small certificate hierarchy in a temporary directory by running the openssl tool, then
 * signs files with its keys. create() has to succeed before sign() or caCertificate() is of use,
 * because both refer to files it writes. A name such as "maker" is the stem of the files belonging
 * to one certificate: maker.key, maker.pem and so on. The directory, private keys included, is
 * removed when the fixture is destroyed.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Certificates made at test time with the openssl tool: a test CA that the fake install tree
// trusts, the maker's code-signing certificate, a third party's, one whose name differs from
// the maker's only in letter case, and a maker-named one from a CA nobody trusts.
class SigningFixture
{
public:
    // The values index the names array in sign(), so the two orders must match: Maker is 0 and
    // picks "maker", UntrustedMaker is 3 and picks "untrusted".
    enum Signer { Maker, ThirdParty, MakerInOtherCase, UntrustedMaker };

    bool create()
    {
        // The chain stops at the first step that fails. Both CAs come first because makeSigner
        // needs the .pem and .key of the CA that issues the certificate.
        return makeCa(QStringLiteral("ca"), QStringLiteral("/CN=Photo Test Root"))
            && makeCa(QStringLiteral("rogue"), QStringLiteral("/CN=Rogue Root"))
            && makeSigner(QStringLiteral("maker"), QStringLiteral("ca"),
                          QStringLiteral("/O=Talmere Software Ltd./CN=Talmere Software Ltd."))
            && makeSigner(QStringLiteral("third"), QStringLiteral("ca"),
                          QStringLiteral("/CN=Example Tools Inc."))
            && makeSigner(QStringLiteral("lower"), QStringLiteral("ca"),
                          QStringLiteral("/CN=talmere software ltd."))
            && makeSigner(QStringLiteral("untrusted"), QStringLiteral("rogue"),
                          QStringLiteral("/CN=Talmere Software Ltd."));
    }

    // The certificate the fake install tree trusts.
    QString caCertificate() const { return file(QStringLiteral("ca.pem")); }

    // Writes "<path>.p7s", a detached signature of the file by the signer.
    bool sign(const QString &path, Signer signer) const
    {
        static const char *const names[] = { "maker", "third", "lower", "untrusted" };
        const QString name = QString::fromLatin1(names[signer]);
        // -binary keeps openssl from converting line ends, so the signature covers the exact bytes
        // of the file. The content stays out of the output because -nodetach is not given.
        return run({ QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
                     QStringLiteral("-in"), path, QStringLiteral("-signer"),
                     file(name + QStringLiteral(".pem")), QStringLiteral("-inkey"),
                     file(name + QStringLiteral(".key")), QStringLiteral("-outform"),
                     QStringLiteral("DER"), QStringLiteral("-out"),
                     path + QStringLiteral(".p7s") });
    }

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }

    bool run(const QStringList &arguments) const
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), arguments);
        // waitForFinished is false when openssl could not be started or runs past 30 seconds. The
        // exit code has a meaning just after a normal exit, so that is checked first.
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit
            && openssl.exitCode() == 0;
    }

    QStringList newKey(const QString &name) const
    {
        // -nodes leaves the private key unencrypted; otherwise openssl would ask for a passphrase
        // that nobody is there to type.
        return { QStringLiteral("-newkey"),          QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"),         QStringLiteral("ec_paramgen_curve:prime256v1"),
                 QStringLiteral("-nodes"),           QStringLiteral("-keyout"),
                 file(name + QStringLiteral(".key")) };
    }

    bool makeCa(const QString &name, const QString &subject) const
    {
        // With -x509, req writes a self-signed certificate in one step instead of a request.
        return run(QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + newKey(name)
                   + QStringList { QStringLiteral("-days"), QStringLiteral("30"),
                                   QStringLiteral("-subj"), subject, QStringLiteral("-addext"),
                                   QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                   QStringLiteral("-addext"),
                                   QStringLiteral("keyUsage=critical,keyCertSign"),
                                   QStringLiteral("-out"), file(name + QStringLiteral(".pem")) });
    }

    bool makeSigner(const QString &name, const QString &ca, const QString &subject) const
    {
        QFile extensions(file(name + QStringLiteral(".ext")));
        if (!extensions.open(QIODevice::WriteOnly))
            return false;
        extensions.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                         "extendedKeyUsage=codeSigning\n");
        // Closing flushes the buffered text to disk, which has to happen before openssl reads the
        // file through -extfile.
        extensions.close();
        // The first run makes the key and a request, the second lets the CA turn the request into
        // a certificate. The serial comes from a hash of the name, so no serial file is needed
        // beside the CA.
        return run(QStringList { QStringLiteral("req") } + newKey(name)
                   + QStringList { QStringLiteral("-subj"), subject, QStringLiteral("-out"),
                                   file(name + QStringLiteral(".csr")) })
            && run({ QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-days"),
                     QStringLiteral("30"), QStringLiteral("-in"),
                     file(name + QStringLiteral(".csr")), QStringLiteral("-CA"),
                     file(ca + QStringLiteral(".pem")), QStringLiteral("-CAkey"),
                     file(ca + QStringLiteral(".key")), QStringLiteral("-set_serial"),
                     QString::number(qHash(name)), QStringLiteral("-extfile"),
                     extensions.fileName(), QStringLiteral("-out"),
                     file(name + QStringLiteral(".pem")) });
    }

    QTemporaryDir m_dir;
};
