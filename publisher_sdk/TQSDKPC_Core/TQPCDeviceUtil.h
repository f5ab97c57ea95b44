#pragma once

#include <optional>
#include <string>

// The Windows check and the MAC-address device id of the desktop client.
class TQPCDeviceUtil {
public:
    // The Windows player or the Windows editor.
    static bool IsWindows();
    // Off Windows the stored fallback id; else the interfaces' address, else the adapter list's.
    static std::string GetMacAddr();
    // The first interface (in the system's order) with a non-zero hardware address, as hex digits
    // without separators; "" off Windows or when none has one.
    static std::string GetMacByNetworkInterface();
    // The address the shell's adapter list shows for the adapter in use; none off Windows, when the
    // list shows none, or when the shell cannot start (logged).
    static std::optional<std::string> GetMacByIpConfig();
};
