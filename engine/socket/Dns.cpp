/*
 * Turns host names into address lists and reports the device's own name. A numeric address is
 * answered without any lookup; otherwise the engine's host table decides when one is set, and the
 * system resolver when not. Either source may come back with an empty list, which the public
 * lookup turns into a HostLookupError.
 */
#include "engine/socket/Dns.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

#include "engine/core/Engine.h"

namespace engine {

namespace {

// Ignores case. The unsigned char parameters matter, since tolower on a negative char is
// undefined.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::vector<IpAddress> FromTable(const std::map<std::string, std::vector<std::string>>& table,
                                 const std::string& name) {
    std::vector<IpAddress> addresses;
    for (const auto& [entry, texts] : table) {
        if (!SameName(entry, name)) continue;
        for (const std::string& text : texts) {
            if (std::optional<IpAddress> address = IpAddress::Parse(text)) addresses.push_back(*address);
        }
        // Only the first matching entry counts, so keys that differ only in case are not merged.
        break;
    }
    return addresses;
}

std::vector<IpAddress> FromResolver(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    if (const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &found); rc != 0) {
        throw HostLookupError("host lookup of \"" + name + "\" failed: " + gai_strerror(rc));
    }
    std::vector<IpAddress> addresses;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        std::array<char, NI_MAXHOST> text{};
        if (getnameinfo(a->ai_addr, a->ai_addrlen, text.data(), text.size(), nullptr, 0, NI_NUMERICHOST) != 0) continue;
        std::optional<IpAddress> address = IpAddress::Parse(text.data());
        // The linear search drops repeats while keeping the resolver's order.
        if (address && std::find(addresses.begin(), addresses.end(), *address) == addresses.end()) {
            addresses.push_back(*address);
        }
    }
    freeaddrinfo(found);
    return addresses;
}

}  // namespace

std::string Dns::GetHostName() {
    if (Engine* engine = Engine::Current(); engine && engine->GetFacts().hostName) return *engine->GetFacts().hostName;
    std::array<char, 256> name{};
    // The last byte stays zero, so a name cut to fit is still terminated.
    if (gethostname(name.data(), name.size() - 1) != 0) return "";
    return name.data();
}

std::vector<IpAddress> Dns::GetHostAddresses(const std::string& name) {
    if (name.empty()) throw HostLookupError("host lookup of an empty name");
    if (std::optional<IpAddress> numeric = IpAddress::Parse(name)) return {*numeric};
    Engine* engine = Engine::Current();
    std::vector<IpAddress> addresses =
        engine && engine->GetFacts().hostTable ? FromTable(*engine->GetFacts().hostTable, name) : FromResolver(name);
    if (addresses.empty()) throw HostLookupError("host \"" + name + "\" is unknown");
    return addresses;
}

}  // namespace engine
