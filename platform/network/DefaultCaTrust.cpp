#include "platform/network/DefaultCaTrust.h"

#include <QSslCertificate>
#include <QSslConfiguration>

namespace platform {

bool addDefaultCaCertificates(const QString &pemFile)
{
    const QList<QSslCertificate> added = QSslCertificate::fromPath(pemFile, QSsl::Pem);
    if (pemFile.isEmpty() || added.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Setting the list ends the loading of system roots on demand, so they are named too.
    QList<QSslCertificate> trusted = configuration.caCertificates();
    if (trusted.isEmpty())
        trusted = QSslConfiguration::systemCaCertificates();
    configuration.setCaCertificates(trusted + added);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

} // namespace platform
