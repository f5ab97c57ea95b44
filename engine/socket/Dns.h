#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/NetworkInterfaces.h"

namespace engine {

// A name the host lookup cannot turn into addresses.
class HostLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's host lookup. Reads the running engine's facts (host name, host table) as they
// are: from another thread only while nobody changes them.
class Dns {
public:
    // The device's host name.
    static std::string GetHostName();
    // The addresses of the name in the resolver's order, each once; a numeric address is its own
    // answer. With the facts' host table set, the table alone answers. Throws HostLookupError for
    // an empty name, a name nothing knows, or one without addresses.
    static std::vector<IpAddress> GetHostAddresses(const std::string& name);
};

}  // namespace engine
