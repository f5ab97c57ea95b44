#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

namespace TQSDK {
class TQParam;
}

// The desktop client's static helpers: hashing, time, random text, URL coding, queries, list and
// dictionary parsing, the shell-command runner and byte order.
class TQPCUtil {
public:
    // 52 letters as the client has always drawn from: "g" twice and no "j" in either case.
    static constexpr std::string_view _letters = "abcdefghigklmnopqrstuvwxyzABCDEFGHIGKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view _cmdPath = "C:\\Windows\\System32\\cmd.exe";

    // Lower-case hex MD5 of the UTF-8 bytes.
    static std::string MD5(std::string_view text);
    // Two hex digits a byte in the stored digit format.
    static std::string ToHex(std::span<const uint8_t> bytes);

    // Since 1970-01-01 UTC on the engine's wall clock.
    static int64_t GetSeconds();
    static int64_t GetMilliseconds();
    static int64_t GetMilliseconds(std::chrono::system_clock::time_point time);
    // "350ms" below a second, else seconds with two decimals ("1.25s").
    static std::string GetConsumeTimeStr(int64_t startMs);
    // Local engine time in a format of yyyy, MM, dd, HH, mm, ss and fff; other characters are copied.
    static std::string GetDateTimeNowStr(std::string_view format);
    static std::string FormatDateTime(const engine::LocalDateTime& time, std::string_view format);
    // The system language's code; the stored default when the system names none.
    static std::string GetLangCode();

    // `len` characters drawn uniformly from _letters, the ten digits before them when hasNum.
    static std::string RandomChars(int32_t len, bool hasNum);

    static std::string UrlEncode(std::optional<std::string_view> text);
    // `encoding` is accepted for the callers' sake; texts are UTF-8.
    static std::string UrlDecode(std::optional<std::string_view> text, std::string_view encoding = "utf-8");
    // The string map's pairs, then the object map's, with a non-empty key and a value, escaped and
    // joined by "&"; an empty value is kept ("b=").
    static std::string ToUrlQuery(const TQSDK::TQParam* param);
    static void AppendQueryPair(std::string& out, std::string_view key, std::string_view value);
    // url + "?" + query, or "&" when the url holds "?" already; the url alone for an empty query.
    static std::optional<std::string> ToUrlFull(std::optional<std::string_view> url, const TQSDK::TQParam* query);

    // Without white space at either end.
    static std::string_view Trim(std::string_view text);
    static bool IsEmpty(std::optional<std::string_view> text) { return !text || text->empty(); }
    // "true" in any case, or "1".
    static bool IsBool(std::optional<std::string_view> text);
    // A trimmed text starting with "[" is a JSON array of strings; else pieces between "|", trimmed,
    // empty ones dropped.
    static std::vector<std::string> ParseList(std::optional<std::string_view> text);
    static std::vector<std::string> GetListFromParam(const TQSDK::TQParam* param, std::string_view key);
    // A JSON object's string members (other values as their JSON); empty for anything else.
    static std::map<std::string, std::string> ParseDictionary(std::optional<std::string_view> text);
    static std::map<std::string, std::string> GetDictionaryFromParam(const TQSDK::TQParam* param, std::string_view key);
    static std::string DictToJsonStr(const std::map<std::string, std::string>& map);
    static std::string ListToJsonStr(const std::vector<std::string>& list);

    // The first non-empty value among the keys, in order; "" when none.
    static std::string GetParamGuessKV(const TQSDK::TQParam* param, const std::vector<std::string>& keys);
    // Drops the call model's reserved keys from the string map.
    static void RemoveTQParamInnerKey(TQSDK::TQParam* param);
    static std::string TQCodeToTag(int32_t code);

    // Big-endian.
    static std::array<uint8_t, 4> IntToByte(int32_t value);
    // -1 for fewer than four bytes (none included).
    static int32_t ByteToInt(std::span<const uint8_t> bytes);

    // Runs the client's own fixed command in _cmdPath: the command trimmed of blanks and trailing
    // "&", then the stored ending, written as one line to the shell's input; gives its whole output.
    // Throws engine::HostProgramError when the shell cannot start. Never given outside text.
    static std::string RunCmd(std::string_view command);

    // The one generator of RandomChars; main thread only.
    static engine::RandomGenerator& _random();
};
