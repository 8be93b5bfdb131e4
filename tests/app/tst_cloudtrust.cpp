/*
 * Writes an authority's file path into the suite settings, builds the application object and then
 * checks that Qt's default TLS configuration holds that certificate as well as the system's.
 */
#include "app/application/PvMultiApplication.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QtTest>

namespace {

const QString kCaFile = QStringLiteral(PHOTO_ACCOUNT_TLS_DIR "/ca.pem");

} // namespace

// The program trusts the album service's authority that the suite setting names, beside the
// system's own, from its start on.
class CloudTrustTest : public QObject
{
    Q_OBJECT

private slots:
    void theSettingsAuthorityIsTrustedBesideTheSystems()
    {
        const QList<QSslCertificate> trusted
            = QSslConfiguration::defaultConfiguration().caCertificates();
        const QList<QSslCertificate> named = QSslCertificate::fromPath(kCaFile);
        // An unreadable or missing file gives an empty list, so this count must hold before
        // first() is called.
        QCOMPARE(named.size(), 1);
        QVERIFY(trusted.contains(named.first()));
        for (const QSslCertificate &system : QSslConfiguration::systemCaCertificates())
            QVERIFY(trusted.contains(system));
        // Adding an authority must leave peer verification at Qt's own default mode.
        QCOMPARE(QSslConfiguration::defaultConfiguration().peerVerifyMode(),
                 QSslSocket::AutoVerifyPeer);
    }
};

int main(int argc, char **argv)
{
    {
        // The inner block destroys this object, which writes the value to disk before the
        // application is constructed.
        QSettings suite(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("talmere"),
                        QStringLiteral("Vedevu"));
        suite.setValue(QStringLiteral("6.0/Common/CloudCaFile"), kCaFile);
    }
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    CloudTrustTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cloudtrust.moc"
