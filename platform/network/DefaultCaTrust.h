#pragma once

#include <QString>

namespace platform {

// Adds the certificates of a PEM file to the authorities that every TLS connection of the
// process trusts by default, beside the system's own. Call it on the GUI thread before the first
// request that needs them. False, and nothing changed, when the file holds no certificate.
bool addDefaultCaCertificates(const QString &pemFile);

} // namespace platform
