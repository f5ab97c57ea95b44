// The router's reply, parsed as the HTTP utility parses it and read into RouterInfo: a reply that
// does not read throws a std::exception and leaves the process-wide instance as it was; one that
// reads fills the instance with only safe, newer update archives.
#include <cstdint>
#include <memory>
#include <string_view>

#include "boot/Util/SystemConfig.h"
#include "fuzz/FuzzCheck.h"
#include "resources/AppPackage/AppConst.h"

namespace {

using Assets::Plugins::Scripts::AppMgr::AppConst;

// The integer the reply holds for a required member, when it is a JSON integer within 32 bits.
bool IntegerMember(const AppConst::Json& reply, const char* key, int64_t& out) {
    const auto it = reply.find(key);
    if (it == reply.end() || !it->is_number_integer()) return false;
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
    out = it->get<int64_t>();
    return out >= INT32_MIN && out <= INT32_MAX;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const AppConst::Json reply = AppConst::Json::parse(body, nullptr, false);
    if (reply.is_discarded()) return 0;  // refused by the HTTP utility before the reader

    // A version installed between the seeds' archives, so both sides of the "newer" test run.
    Qy::SystemConfig::AppVersion = 1;
    Qy::SystemConfig::ResVersion = 1;
    Qy::SystemConfig::PatchVersion = 2;
    const int64_t installed = AppConst::GetVersionNum(1, 1, 2);

    auto before = std::make_shared<AppConst::RouterInfo>();
    before->agentName = "before";
    before->UpdateList.push_back(AppConst::ResZipVO{7, 7, "u", "u2", "s"});
    AppConst::RouterInfo::SetInstance(before);

    std::shared_ptr<AppConst::RouterInfo> info;
    try {
        info = AppConst::ExplainRouterInfo(reply);
    } catch (const std::exception&) {
        const auto now = AppConst::RouterInfo::Instance();
        FUZZ_CHECK(now == before && now->agentName == "before" && now->UpdateList.size() == 1,
                   "a refused reply leaves the instance as it was");
        return 0;
    }
    FUZZ_CHECK(info == AppConst::RouterInfo::Instance(), "the reply fills the process-wide instance");
    FUZZ_CHECK(reply.is_object(), "only an object holds the required members");
    for (const char* key : {"agentId", "pfId", "upf"}) FUZZ_CHECK(reply.contains(key), "required member present");
    int64_t number = 0;
    if (IntegerMember(reply, "agentId", number)) FUZZ_CHECK(info->agentId == number, "agentId as sent");
    if (IntegerMember(reply, "pfId", number)) FUZZ_CHECK(info->pfId == number, "pfId as sent");
    if (IntegerMember(reply, "upf", number)) FUZZ_CHECK(info->upf == number, "upf as sent");

    const auto list = reply.find("UpdateList");
    const size_t sent = list != reply.end() && list->is_array() ? list->size() : 0;
    FUZZ_CHECK(info->UpdateList.size() <= sent, "no archive beyond those sent");
    FUZZ_CHECK(info->FirstUpdateList.empty(), "the reply reader fills UpdateList only");
    for (const AppConst::ResZipVO& vo : info->UpdateList) {
        // The name becomes a path in the download folder.
        const std::string name = AppConst::GetUrlFileName(vo.url);
        FUZZ_CHECK(AppConst::IsPlainFileName(name), "archive name stays in the download folder");
        const auto version = AppConst::ParseArchiveVersion(name);
        FUZZ_CHECK(version.has_value(), "archive name reads");
        const int64_t key = int64_t{(*version)[0]} * 10000 + int64_t{(*version)[1]} * 1000 + (*version)[2];
        FUZZ_CHECK(key > installed, "only archives newer than the installed version");
        FUZZ_CHECK(!vo.url.empty(), "an archive has an address");
    }
    return 0;
}
