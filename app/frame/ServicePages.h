#pragma once

#include <QObject>
#include <QString>
#include <functional>

class FeedbackService;
class KDomainMgr;
class ProgramStarts;
class QUrl;

// The main window's links to the suite's web pages: the feedback page, opened in the suite's
// page browser, and the help document, opened in the desktop's browser. An address opens only
// when it is an absolute https address on the host the suite's domain manager names for it.
// GUI thread.
class ServicePages : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        // Null: no address can be built.
        const KDomainMgr *domains = nullptr;
        ProgramStarts &starts;
        FeedbackService &feedback;
        QString launcherPath {};
        // Opens an address in the desktop's browser.
        std::function<bool(const QUrl &)> openUrl {};
        // Tells the user that a page cannot be opened (its address is missing or not the
        // suite's).
        std::function<void(const QString &)> showFailure {};
        // The query's product facts: the app id, the window's title, the app name
        // ("photo_inside", "photo_multi" or "photo_outside"), the program's version and the
        // suite's distribution source, as they are read.
        QString appId {};
        QString appTitle {};
        QString appName {};
        QString version {};
        QString distribution {};
        // The browser of this program announces itself as the album product.
        bool lumigridApp = false;
    };

    explicit ServicePages(const Services &services, QObject *parent = nullptr);

    // Empty without a domain manager or a feedback domain.
    QString feedbackUrl();
    QString helpUrl() const;
    // Whether the address may be opened as the page of that domain key.
    bool isAllowedUrl(const QString &url, const QString &domainKey) const;

public slots:
    void triggerFeedback(bool);
    void triggerUseHelp(bool);

private:
    void refuse(const char *function, const QString &url);

    Services m_services;
};
