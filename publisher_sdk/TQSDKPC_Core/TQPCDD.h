#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Turns the desktop client's stored literals into text: Base64's bit layout without padding over an
// alphabet of the client's own. The alphabet hides nothing; it only keeps the literals out of plain
// sight in the binary.
class TQPCDD {
public:
    class DEDD {
    public:
        // The default alphabet: 64 distinct ASCII symbols. Every stored literal is encoded with it,
        // so it is a constant, never a setting.
        static constexpr std::string_view K = "QwErTyUiOpAsDfGhJkLzXcVbNm0918273645qWeRtYuIoPaSdFgHjKlZxCvBnM-_";

        DEDD();

        // S, or K while no token is set.
        std::string Token() const;
        // The working alphabet becomes the token's characters without repeats, then the symbols of K
        // the token does not use, in K's order, cut at 64; none gives K. Repeats would make two
        // symbols decode alike.
        void SetToken(std::optional<std::string_view> token);
        // Rebuilds the alphabet from K when it does not hold exactly 64 symbols.
        void EnsureAlphabet();
        const std::string& Alphabet() const { return T; }

        std::string Encode(std::span<const uint8_t> bytes);
        // A symbol outside the alphabet is an error line and gives no bytes; a final single symbol
        // gives nothing.
        std::vector<uint8_t> Decode(std::string_view text);
        // The same without the error line; false for a symbol outside the alphabet.
        bool TryDecode(std::string_view text, std::vector<uint8_t>& bytes);

        // Null and "" pass through.
        std::optional<std::string> DD(std::optional<std::string_view> text);
        std::optional<std::string> DE(std::optional<std::string_view> text);
        std::optional<std::vector<uint8_t>> DE(const std::optional<std::vector<uint8_t>>& bytes);
        std::optional<std::string> DD(const std::optional<std::vector<uint8_t>>& bytes);
        // Named (&amp; &lt; &gt; &quot; &apos; &nbsp;) and numeric (&#65; &#x41;) entities; anything
        // else stays as written.
        static std::string HtmlDecode(std::string_view text);

    private:
        std::optional<std::string> S;
        std::string T;
        std::array<int8_t, 256> _index{};
    };

    static std::optional<std::string> DD(std::optional<std::string_view> text) { return Instance().DD(text); }
    static std::optional<std::string> DE(std::optional<std::string_view> text) { return Instance().DE(text); }

private:
    // Main thread only; the stored literals are decoded through their own table (TQPCStored).
    static DEDD& Instance();
};
