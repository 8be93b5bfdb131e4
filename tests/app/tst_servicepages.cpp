/*
 * Checks the feedback and help addresses that ServicePages builds, what it announces about them,
 * and which programs or pages it opens. The domain manager, the program starter and the feedback
 * service are replaced by small doubles that answer from a map or record their calls. A test first
 * changes the member state it cares about, then calls pages() to build a ServicePages on the
 * doubles, and afterwards compares the recordings. QtTest runs init() ahead of every test function
 * and data row, which puts domains and recordings back to a known start.
 */
#include "app/controller/ProgramStarts.h"
#include "app/frame/FeedbackService.h"
#include "app/frame/ServicePages.h"
#include "platform/suite/KDomainMgr.h"

#include <QHash>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

class MapDomains : public KDomainMgr
{
public:
    // An unknown key gives an empty string, so removing an entry from urls is how a test takes one
    // domain away.
    QString getDomainUrl(const QString &key) const override { return urls.value(key); }
    QHash<QString, QString> urls;
};

class RecordingStarts : public ProgramStarts
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // Program and arguments go into one flat list: index 0 is the program and the arguments
        // start at index 1.
        starts << (QStringList { program } + arguments);
        return true;
    }
    bool createProcess(const QString &, const QStringList &, const QString &, int *) override
    {
        // Nothing is recorded here, so starts holds detached starts alone.
        return false;
    }
    QList<QStringList> starts;
};

class RecordingFeedback : public FeedbackService
{
public:
    void announce(const QString &productKey, const QMap<QString, QString> &values) override
    {
        // products grows with every announcement and so also shows how many there were, while last
        // keeps just the newest values.
        products << productKey;
        last = values;
    }
    QStringList products;
    QMap<QString, QString> last;
};

} // namespace

class TestServicePages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void feedbackQueryKeepsEveryValue();
    void productKeyByApplication_data();
    void productKeyByApplication();
    void noDomainManagerNoAddress();
    void feedbackStartsThePageBrowser();
    void refusedAddresses_data();
    void refusedAddresses();
    void helpOpensOnlyAFullAddress();

private:
    std::unique_ptr<ServicePages> pages(bool withDomains = true);

    MapDomains m_domains;
    RecordingStarts m_starts;
    RecordingFeedback m_feedback;
    QList<QUrl> m_opened;
    bool m_lumigrid = true;
};

void TestServicePages::init()
{
    // One test object serves the whole run, so members survive from case to case. Assigning the
    // complete map undoes the replaced "get" entry of refusedAddresses() and the removed entry of
    // helpOpensOnlyAFullAddress().
    m_domains.urls = { { "get", "https://get.example.test" },
                       { "tessaly_link", "https://docs.example.test:8443" } };
    m_starts.starts.clear();
    m_feedback = RecordingFeedback();
    m_opened.clear();
    m_lumigrid = true;
}

std::unique_ptr<ServicePages> TestServicePages::pages(bool withDomains)
{
    // The domain manager goes in as a pointer because its absence is a case of its own:
    // pages(false) passes null.
    ServicePages::Services services { withDomains ? &m_domains : nullptr, m_starts, m_feedback };
    services.launcherPath = QStringLiteral("/suite/corebin/zoalaunch");
    services.openUrl = [this](const QUrl &url) {
        m_opened << url;
        return true;
    };
    services.appId = QStringLiteral("photo-id");
    services.appTitle = QStringLiteral("Ovra Images");
    services.appName = QStringLiteral("photo_multi");
    // The leading zeros are deliberate test input; the expected address carries 12.1.0.17.
    services.version = QStringLiteral("12.01.0.017");
    // Both & and # have a meaning in an address: left unescaped, the first would begin another
    // query item and the second would cut off the rest as a fragment.
    services.distribution = QStringLiteral("a&b#c");
    // The flag is copied when the object is built, so a test has to set m_lumigrid before it calls
    // pages().
    services.lumigridApp = m_lumigrid;
    return std::make_unique<ServicePages>(services);
}

void TestServicePages::feedbackQueryKeepsEveryValue()
{
    // StrictMode makes QUrl reject a badly encoded address instead of repairing it, so the
    // isValid() check really tests the encoding.
    const QUrl url(pages()->feedbackUrl(), QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.toString(QUrl::RemoveQuery),
             QStringLiteral("https://get.example.test/feedback/pc"));
    QVERIFY(url.fragment().isEmpty());
    const QUrlQuery query(url);
    const QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    // Six named values plus the closing tofeedback make seven. An unescaped & in a&b#c would add
    // an eighth item named b.
    QCOMPARE(items.size(), 7);
    QCOMPARE(query.queryItemValue("product_id"), QStringLiteral("photo-id"));
    QCOMPARE(query.queryItemValue("product_name"), QStringLiteral("Ovra Images"));
    QCOMPARE(query.queryItemValue("app_type"), QStringLiteral("client"));
    QCOMPARE(query.queryItemValue("app_name"), QStringLiteral("photo_multi"));
    QCOMPARE(query.queryItemValue("app_version"), QStringLiteral("12.1.0.17"));
    // FullyDecoded is needed here: the default form keeps delimiters such as & and #
    // percent-encoded, and the comparison would fail on a correct address.
    QCOMPARE(query.queryItemValue("app_dist", QUrl::FullyDecoded), QStringLiteral("a&b#c"));
    QCOMPARE(items.last(), qMakePair(QStringLiteral("tofeedback"), QStringLiteral("true")));
    // The announcement has to carry the same address that the caller got back, compared in its
    // encoded form.
    QCOMPARE(m_feedback.last.value("url"), url.toString(QUrl::FullyEncoded));
    QCOMPARE(m_feedback.last.value("app_version"), QStringLiteral("12.1.0.17"));
}

void TestServicePages::productKeyByApplication_data()
{
    QTest::addColumn<bool>("lumigrid");
    QTest::addColumn<QString>("product");
    QTest::newRow("the browser") << true << "OvraPhotosAlbum";
    QTest::newRow("another photo window") << false << "OvraPhotos";
}

void TestServicePages::productKeyByApplication()
{
    QFETCH(bool, lumigrid);
    QFETCH(QString, product);
    m_lumigrid = lumigrid;
    pages()->feedbackUrl();
    // Comparing the whole list also proves that one call of feedbackUrl() makes one announcement.
    QCOMPARE(m_feedback.products, QStringList { product });
}

void TestServicePages::noDomainManagerNoAddress()
{
    QCOMPARE(pages(false)->feedbackUrl(), QString());
    // Without an address there must be no announcement either, not one with an empty url value.
    QCOMPARE(m_feedback.products, QStringList());
    pages(false)->triggerFeedback(false);
    QCOMPARE(m_starts.starts.size(), 0);
}

void TestServicePages::feedbackStartsThePageBrowser()
{
    std::unique_ptr<ServicePages> links = pages();
    const QString url = links->feedbackUrl();
    links->triggerFeedback(false);
    QCOMPARE(m_starts.starts.size(), 1);
    const QStringList start = m_starts.starts.first();
    // The program and its three arguments: the mode switch, the plug-in address and the
    // show-to-front switch.
    QCOMPARE(start.size(), 4);
    QCOMPARE(start.at(0), QStringLiteral("/suite/corebin/zoalaunch"));
    QCOMPARE(start.at(1), QStringLiteral("/orrery"));
    QVERIFY(start.at(2).startsWith("plugin://pageBrowser?"));
    // What follows the question mark is the page address as Base64 of its UTF-8 bytes. Decoding it
    // must give exactly what feedbackUrl() returned.
    const QByteArray encoded = start.at(2).mid(int(qstrlen("plugin://pageBrowser?"))).toLatin1();
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(encoded)), url);
    QCOMPARE(start.at(3), QStringLiteral("/:showtofront"));
}

void TestServicePages::refusedAddresses_data()
{
    QTest::addColumn<QString>("feedbackDomain");
    QTest::addColumn<QString>("address");
    // A row with an empty address tests the configured domain itself; the other rows keep a good
    // https domain and test an address against it.
    QTest::newRow("plain http domain") << "http://get.example.test"
                                       << "";
    QTest::newRow("another host") << "https://get.example.test"
                                  << "https://evil.example/feedback";
    // The domain names no port, which for https means 443, so the same host on 444 counts as a
    // different place.
    QTest::newRow("another port") << "https://get.example.test"
                                  << "https://get.example.test:444/x";
    QTest::newRow("a path alone") << "https://get.example.test"
                                  << "/feedback/pc";
}

void TestServicePages::refusedAddresses()
{
    QFETCH(QString, feedbackDomain);
    QFETCH(QString, address);
    m_domains.urls.insert("get", feedbackDomain);
    std::unique_ptr<ServicePages> links = pages();
    if (address.isEmpty()) {
        links->triggerFeedback(false);
        QCOMPARE(m_starts.starts.size(), 0);
        return;
    }
    QVERIFY(!links->isAllowedUrl(address, "get"));
    // The counterpart that must pass, query included; without it a check that refused everything
    // would satisfy the rows.
    QVERIFY(links->isAllowedUrl("https://get.example.test/feedback/pc?x=1", "get"));
}

void TestServicePages::helpOpensOnlyAFullAddress()
{
    pages()->triggerUseHelp(false);
    // The port of the configured domain has to survive in the opened address.
    QCOMPARE(m_opened, QList<QUrl> { QUrl("https://docs.example.test:8443/l/sboxslujmmfd") });
    m_opened.clear();
    // getDomainUrl() now answers with an empty string, and a bare path without a host must not
    // reach openUrl.
    m_domains.urls.remove("tessaly_link");
    pages()->triggerUseHelp(false);
    QCOMPARE(m_opened, QList<QUrl>());
}

QTEST_MAIN(TestServicePages)
#include "tst_servicepages.moc"
