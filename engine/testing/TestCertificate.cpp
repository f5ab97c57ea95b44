/*
 * Makes a P-256 key and an X.509 certificate signed with that same key, then writes both as PEM.
 * Owning pointers hold the OpenSSL objects, so an exception from Check frees what was made before
 * it. Names, public key and extensions must be set before signing, because the signature covers
 * them.
 */
#include "engine/testing/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace engine::testing {

namespace {

constexpr long kValidSeconds = 24L * 60 * 60;

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Freer<X509_EXTENSION, X509_EXTENSION_free>>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what + " failed");
}

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject here. The "hash" key identifier is computed from
    // its public key, so the key must be set before this runs.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    ExtensionPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    // X509_add_ext adds a copy, so the pointer still frees its own extension; -1 appends at the
    // end.
    Check(extension && X509_add_ext(cert, extension.get(), -1) == 1, "adding an extension");
}

void WritePem(const std::string& path, const std::function<int(FILE*)>& write) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // A file that could not be opened fails the check before the callback would use it.
    Check(file && write(file.get()) == 1, ("writing " + path).c_str());
}

}  // namespace

void WriteTestCertificate(const std::string& certificatePath, const std::string& privateKeyPath) {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "making a key");
    CertPtr cert(X509_new());
    Check(cert != nullptr, "making a certificate");
    X509_set_version(cert.get(), 2);  // v3, for the extensions
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starts a minute in the past, so a client whose clock runs slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    // X509_sign returns the signature's length, or zero on failure, so success is not simply 1.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");

    WritePem(certificatePath, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
    WritePem(privateKeyPath,
             [&](FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

}  // namespace engine::testing
