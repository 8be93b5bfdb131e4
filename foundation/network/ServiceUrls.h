#pragma once

#include <QString>

// The addresses of the suite's web services. Each starts with the base URL that the suite's
// domain manager gives for a domain key; the program holds no server address of its own. Any
// thread may call them.
//
// The base for a key, or fallback while there is no application frame, no domain manager or no
// URL for the key.
QString domainUrl(const QString &key, const QString &fallback);

// Cached for the process once the suite knows the domain; empty until then.
QString cloudAlbumApiBase();
QString driveDomainUrl();
// The "%1" stays for the user panel to fill.
QString userPanelPageUrl();

// Asked at every call; without a domain they give the path alone or, for the feedback site,
// the empty text, which callers treat as unavailable.
QString cloudPicAgreementUrl();
QString feedbackDomainUrl();
QString helpDocumentUrl();
