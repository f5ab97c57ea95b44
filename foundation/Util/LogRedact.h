#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Qy {

// What a log line may show of web traffic and of texts that carry secrets. The release log gets an
// address's shape (its path and the query's keys, never a value) and a body's size; a development
// build of the engine may show whole addresses and bodies. Values registered as secret are masked
// in either, and in every line the process log writes.
class LogRedact {
public:
    static constexpr std::string_view kMask = "***";
    using SafeKeys = std::span<const std::string_view>;

    // Whether web lines may carry whole addresses and bodies: the engine's development-build flag,
    // the same flag that opens the log file to every level. The configuration's "DebugMode" ships
    // inside the package and only picks servers, so it never decides this. False without an engine.
    static bool Verbose();

    // Registers the value of a secret setting; empty values and repeats are ignored. Any thread.
    static void AddSecret(std::string_view value);
    static bool HasSecrets();
    // The text with every registered secret replaced by kMask.
    static std::string MaskSecrets(std::string_view text);
    // As MaskSecrets, into out; false, with out untouched, when the text holds no secret.
    static bool MaskSecretsInto(std::string_view text, std::string& out);

    // "scheme://host:port/path?key1&key2": the query's keys without their values; no user
    // information, no fragment.
    static std::string UrlShape(std::string_view url);
    // An address for a log line: whole (secrets masked) when Verbose, else its shape.
    static std::string Url(std::string_view url);
    // A reply for a log line: "status:<code> size:<n> bytes", followed by a line end and the body
    // (secrets masked) when Verbose.
    static std::string Reply(int64_t status, std::string_view body);

    // A JSON text with the value of every key outside safeKeys replaced by kMask. Objects and
    // arrays are walked whatever their key (an array's items take its key); only scalars are
    // replaced. Text that is not a JSON object or array shows only its size: "<n bytes>".
    static std::string JsonAllowing(std::string_view text, SafeKeys safeKeys);
};

}  // namespace Qy
