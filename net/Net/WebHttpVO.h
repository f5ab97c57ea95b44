#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace Qy {

// One request of the HTTP utility: where it goes, what it carries and whom it tells.
struct WebHttpVO {
    using Callback = std::function<void(const nlohmann::ordered_json& document)>;
    using Error = std::function<void()>;

    std::string url;
    Callback callback;  // the reply parsed as JSON; may be empty
    Error error;        // may be empty
    std::string param;  // the body of a POST
    bool isJson = false;
};

}  // namespace Qy
