/*
 * Checks a file against a detached CMS signature with OpenSSL and names the signer. The result
 * starts out invalid and each failed step returns it unchanged; valid and signerName are set only
 * after both the CMS verification and the code-signing test on the first signer have passed.
 * OpenSSL objects are held in owning pointers, so the early returns release them.
 */
#include "platform/signing/DetachedSignature.h"

#include <QFile>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace platform {

namespace {
struct OpenSslFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(CMS_ContentInfo *cms) const { CMS_ContentInfo_free(cms); }
    void operator()(X509_STORE *store) const { X509_STORE_free(store); }
    // Frees the stack alone: CMS_get0_signers lends certificates that still belong to the CMS
    // structure.
    void operator()(STACK_OF(X509) * certificates) const { sk_X509_free(certificates); }
};
template<typename T> using OpenSslPtr = std::unique_ptr<T, OpenSslFree>;

// A failed check leaves its reasons on the thread's error queue; they must not surface in some
// later, unrelated OpenSSL call of the same thread.
struct ErrorQueueReset
{
    ~ErrorQueueReset() { ERR_clear_error(); }
};

BIO *openFileBio(const QString &path)
{
    return BIO_new_file(QFile::encodeName(path).constData(), "rb");
}

OpenSslPtr<X509_STORE> trustStore(const QString &trustedCertificatesPath)
{
    OpenSslPtr<X509_STORE> store(X509_STORE_new());
    if (!store
        || X509_STORE_load_file(store.get(), QFile::encodeName(trustedCertificatesPath).constData())
            != 1)
        return nullptr;
    // The key usage that matters is code signing, checked on the signer below; the chain itself
    // is checked for any purpose because the e-mail purpose would refuse code-signing keys.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);
    return store;
}

// Returns the first entry of that kind as UTF-8 text, or an empty string when the name has none or
// it cannot be converted. The search starts after index -1, that is, at the first entry.
QString nameEntry(X509_NAME *name, int nid)
{
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return QString();
    unsigned char *utf8 = nullptr;
    const int length
        = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    if (length < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), length);
    // ASN1_STRING_to_UTF8 allocated this buffer, and the QString holds its own copy.
    OPENSSL_free(utf8);
    return text;
}

QString displayName(X509 *certificate)
{
    X509_NAME *subject = X509_get_subject_name(certificate);
    const QString common = nameEntry(subject, NID_commonName);
    return common.isEmpty() ? nameEntry(subject, NID_organizationName) : common;
}

// The flag must be tested first: without the extended key usage extension OpenSSL reports every
// usage bit as set, so the second test alone would accept such a certificate.
bool allowsCodeSigning(X509 *certificate)
{
    return (X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE)
        && (X509_get_extended_key_usage(certificate) & XKU_CODE_SIGN);
}
} // namespace

SignatureCheck verifyDetachedSignature(const QString &filePath, const QString &signaturePath,
                                       const QString &trustedCertificatesPath)
{
    // Declared first so that it is destroyed last, after the owning pointers below, and clears the
    // queue on every return path.
    const ErrorQueueReset reset;
    SignatureCheck check;
    OpenSslPtr<BIO> signatureBio(openFileBio(signaturePath));
    OpenSslPtr<BIO> contentBio(openFileBio(filePath));
    if (!signatureBio || !contentBio)
        return check;
    OpenSslPtr<CMS_ContentInfo> cms(d2i_CMS_bio(signatureBio.get(), nullptr));
    OpenSslPtr<X509_STORE> store = trustStore(trustedCertificatesPath);
    if (!cms || !store)
        return check;
    // CMS_BINARY keeps OpenSSL from translating line endings, which would change the digest of a
    // binary file. No extra certificates are passed, so the signer's must be inside the signature.
    if (CMS_verify(cms.get(), nullptr, store.get(), contentBio.get(), nullptr, CMS_BINARY) != 1)
        return check;
    // Filled in only by a successful CMS_verify, so this has to come after it.
    OpenSslPtr<STACK_OF(X509)> signers(CMS_get0_signers(cms.get()));
    X509 *first
        = signers && sk_X509_num(signers.get()) > 0 ? sk_X509_value(signers.get(), 0) : nullptr;
    if (!first || !allowsCodeSigning(first))
        return check;
    check.valid = true;
    check.signerName = displayName(first);
    return check;
}

} // namespace platform
