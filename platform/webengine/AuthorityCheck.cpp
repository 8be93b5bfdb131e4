/*
 * Verifies a server's chain with OpenSSL against a store filled from the given authorities alone;
 * the system's default locations are never loaded into it. Certificates pass from Qt to OpenSSL as
 * DER, and the unique_ptr deleters free what was built on every early return. verifies() fills the
 * store, gathers the intermediates, sets purpose and host on the context and then runs the check.
 */
#include "platform/webengine/AuthorityCheck.h"

#include <QHostAddress>
#include <memory>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace {

struct X509Free
{
    void operator()(X509 *certificate) const { X509_free(certificate); }
};
struct StoreFree
{
    void operator()(X509_STORE *store) const { X509_STORE_free(store); }
};
struct ContextFree
{
    void operator()(X509_STORE_CTX *context) const { X509_STORE_CTX_free(context); }
};
struct StackFree
{
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};

using X509Ptr = std::unique_ptr<X509, X509Free>;

X509Ptr toX509(const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    // d2i_X509 moves the pointer it is given past the bytes it read, hence a separate variable.
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &bytes, der.size()));
}

// A certificate for a TLS server of that host.
bool expectServer(X509_STORE_CTX *context, const QString &host)
{
    X509_VERIFY_PARAM *parameters = X509_STORE_CTX_get0_param(context);
    if (X509_VERIFY_PARAM_set_purpose(parameters, X509_PURPOSE_SSL_SERVER) != 1)
        return false;
    const QByteArray name = host.toUtf8();
    if (QHostAddress(host).isNull())
        return X509_VERIFY_PARAM_set1_host(parameters, name.constData(), name.size()) == 1;
    return X509_VERIFY_PARAM_set1_ip_asc(parameters, name.constData()) == 1;
}

} // namespace

AuthorityCheck::AuthorityCheck(const QList<QSslCertificate> &authorities)
    : m_authorities(authorities)
{
}

AuthorityCheck AuthorityCheck::fromFile(const QString &pemFile)
{
    if (pemFile.isEmpty())
        return AuthorityCheck();
    // FixedString keeps characters such as * in the path from being read as a pattern.
    return AuthorityCheck(
        QSslCertificate::fromPath(pemFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString));
}

bool AuthorityCheck::verifies(const QList<QSslCertificate> &chain, const QString &host) const
{
    if (m_authorities.isEmpty() || chain.isEmpty() || host.isEmpty())
        return false;
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    // The store takes its own reference, so certificate still frees ours; one authority that
    // cannot be converted fails the whole check.
    for (const QSslCertificate &authority : m_authorities) {
        X509Ptr certificate = toX509(authority);
        if (!certificate || X509_STORE_add_cert(store.get(), certificate.get()) != 1)
            return false;
    }
    X509Ptr leaf = toX509(chain.first());
    std::unique_ptr<STACK_OF(X509), StackFree> intermediates(sk_X509_new_null());
    if (!leaf || !intermediates)
        return false;
    // These are passed as untrusted: they can link the leaf to an authority but not stand in for
    // one.
    for (int i = 1; i < chain.size(); ++i) {
        X509Ptr certificate = toX509(chain.at(i));
        if (!certificate || sk_X509_push(intermediates.get(), certificate.get()) == 0)
            return false;
        // The stack owns the pointer from here without a new reference, so keeping it would free
        // it twice.
        certificate.release();
    }
    // The context borrows the store, leaf and stack, so it is declared last and destroyed first.
    std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
    return context
        && X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()) == 1
        && expectServer(context.get(), host) && X509_verify_cert(context.get()) == 1;
}
