#pragma once

#include <string>

namespace engine::testing {

// Writes a fresh self-signed certificate for 127.0.0.1 and localhost, and its private key, as
// PEM files. The certificate is its own CA: a client that trusts the file trusts the server.
// Throws std::runtime_error when OpenSSL fails.
void WriteTestCertificate(const std::string& certificatePath, const std::string& privateKeyPath);

}  // namespace engine::testing
