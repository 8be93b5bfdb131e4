#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// Judges a server's certificate chain against a fixed set of authorities instead of the
// system's: the chain must lead to one of them, be valid now, and name the host (a name or an
// IP address). Nothing else is trusted, and an empty set trusts nothing.
class AuthorityCheck
{
public:
    AuthorityCheck() = default;
    explicit AuthorityCheck(const QList<QSslCertificate> &authorities);
    // The certificates of a PEM file; none when the path is empty or the file holds none.
    static AuthorityCheck fromFile(const QString &pemFile);

    bool isEmpty() const { return m_authorities.isEmpty(); }
    // chain starts with the server's own certificate, followed by any intermediates.
    bool verifies(const QList<QSslCertificate> &chain, const QString &host) const;

private:
    QList<QSslCertificate> m_authorities;
};
