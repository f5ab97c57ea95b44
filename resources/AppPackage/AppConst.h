#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::Plugins::Scripts::AppMgr {

// The update step's constants, records and the reading of the router's reply.
class AppConst {
public:
    using Json = nlohmann::ordered_json;

    // The router's decision.
    static constexpr int32_t CODE_ENTER = 300;
    static constexpr int32_t CODE_APP = 301;
    static constexpr int32_t CODE_DIFF = 302;

    static inline const std::string PKG_TYPE_ALL = "1";
    static inline const std::string PKG_TYPE_HALF = "2";
    static inline const std::string PKG_TYPE_100 = "3";
    static inline const std::string PKG_TYPE_MULTI_LIT = "11";
    static inline const std::string PKG_TYPE_MULTI_BIG = "12";

    // An example of the router's reply, for the reader of this code.
    static const std::string agentConfigStr;

    // One update archive of the reply.
    struct ResZipVO {
        int32_t version = 0;
        int64_t size = 0;
        std::string url;
        std::string url2;
        // Lower-case hexadecimal MD5; may be empty.
        std::string sign;
    };

    // One file the update fetches into the download folder.
    struct DownVO {
        int32_t version = 0;
        std::string sign;
        int64_t size = 0;
        std::string url;
        std::string url2;
        std::string fileName;
        // Full local path.
        std::string filePath;
        // True for update archives, false for an application package.
        bool isDiffRes = false;
        bool needDownload = false;
    };

    // The parsed router reply; one process-wide instance, which the scripts also read and write.
    class RouterInfo {
    public:
        // Made at first use.
        static std::shared_ptr<RouterInfo> Instance();
        static void SetInstance(std::shared_ptr<RouterInfo> instance);

        int32_t ret = 200;
        int32_t code = 300;
        std::vector<ResZipVO> UpdateList;
        std::vector<ResZipVO> FirstUpdateList;
        std::string srcIp;
        std::string appResourceUrl;
        int32_t apkVersion = 0;
        int32_t size = 0;
        // MD5 of the new application package.
        std::string sign;
        std::string newPacket;
        std::string newPacket2;
        std::string webStatic;
        std::string resStatic;
        std::string resStatic2;
        int32_t agentId = 0;
        std::string agentName;
        int32_t pfId = 0;
        std::string pfName;
        int32_t upf = 0;
        // 1: review mode.
        int32_t inLying = 0;
        int32_t enterType = 0;
        int32_t whiteType = 0;
        int32_t downloadRemoteRes = 0;
        std::string imgUploadUrl;
        std::string imgStaticUrl;
        std::string loginInfo;
        std::string gmUrl;

        // UpdateList followed by FirstUpdateList.
        std::vector<ResZipVO> AllUpdateList() const;

    private:
        static std::shared_ptr<RouterInfo>& Slot();
    };

    // appV * 10000 + resV * 1000 + patchV.
    static int32_t GetVersionNum(int32_t appV, int32_t resV, int32_t patchV);

    // Fills RouterInfo::Instance from the reply and returns it. A reply without "agentId", "pfId"
    // or "upf", with one of them or "apkVersion"/"size" not a decimal number, or with an update
    // archive whose name does not read, throws; the instance then keeps its earlier values.
    static std::shared_ptr<RouterInfo> ExplainRouterInfo(const Json& json);
    // Appends to list the archives of array key that are newer than the installed version: not
    // marked "isReviewer" "1", with a plain file name in their address. Throws on an archive
    // whose version, size or name does not read.
    static void ExplainUpdateList(std::vector<ResZipVO>& list, const Json& json, const std::string& key);

    // The part of url after its last '/', cut before its first '?'.
    static std::string GetUrlFileName(std::string_view url);
    // A name that stays inside the folder it is joined to: not empty, no '/' or '\', no "..",
    // not ".".
    static bool IsPlainFileName(std::string_view name);
    // The app, res and patch numbers of an archive name: the file name cut at its first '.',
    // without every occurrence of its first five characters, split at '_'. Null when the name
    // is not of that form.
    static std::optional<std::array<int32_t, 3>> ParseArchiveVersion(std::string_view fileName);
};

}  // namespace Assets::Plugins::Scripts::AppMgr
