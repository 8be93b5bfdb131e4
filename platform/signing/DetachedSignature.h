#pragma once

#include <QString>

namespace platform {

// The outcome of checking one file against its detached signature. The signer's name is only
// ever filled from a signature that verified in the same check, so a caller can never pair a
// trusted name with an untrusted file.
struct SignatureCheck
{
    bool valid = false;
    QString signerName; // the signer certificate's common name (its organisation when it has none)
};

// Checks the DER-encoded CMS signature in signaturePath over the bytes of filePath. It is valid
// when the signature covers exactly those bytes and its first signer's certificate chains to one
// of the PEM certificates in trustedCertificatesPath and allows code signing. Never throws.
SignatureCheck verifyDetachedSignature(const QString &filePath, const QString &signaturePath,
                                       const QString &trustedCertificatesPath);

} // namespace platform
