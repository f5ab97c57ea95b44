#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"

#include <array>
#include <cstdint>
#include <vector>

#include "publisher_sdk/TQSDKPC_Core/TQPCDD.h"

namespace {

// In TQPCText's order, each in TQPCDD's stored form over its default alphabet.
constexpr const char* kStored[] = {
    "8VWq",
    "8bfW1qC69VX",
    "1lcg8ecgLVJ",
    "1lcg8ecgzeyPmJ",
    "1eMomXWq",
    "1eMomXC69VX",
    "1eMomXFW8eco",
    "mb6j",
    "9lyK8U6TNbk6",
    "mbmW9RJ",
    "mbmW9RkGNVKW",
    "mbmW9RkVNVFKmJ",
    "8iyR0VJ",
    "8iyR0Vkh9UJ",
    "8iyR8UyR",
    "8iyR0lcC",
    "8iyd0VJ",
    "8iyd0Vkh9UJ",
    "8iyd0VkK9eWS93",
    "8iyd8UyR",
    "8iyd0VkgNb1",
    "8iyd8UyR1eyZ",
    "1ipS0ec58TWq",
    "1ipS0ec58TWqzlFq",
    "Nl669eCW9ykk",
    "Nl669eCW9yps",
    "8iy50Uya9eco",
    "NlWq",
    "NVWq",
    "9lWq",
    "1eWq",
    "mUcl0VfWLVJ",
    "mUcl0VfWzeyPmJ",
    "mUcl0VfWciWdmJ",
    "Nbwdcecg1lWS93",
    "1lkIcecg1lWS93",
    "1lkIcecg1lWS9Wp68d",
    "1UF68ymW1RfY9lx",
    "9ZfVmbpH0VMa",
    "9ecj8lMg0jC69VX",
    "9ZwW1eyj9ZpGNVKW",
    "1lfgmVca",
    "8lx",
    "0bQ",
    "1Uy50lyRmXC69VX",
    "1lkIJRcY9UJ",
    "9ZD",
    "9ZfpmQ",
    "9ZfX2bwW",
    "NRp69eJ",
    "1ipYNlX",
    "1ipSmic58TWq",
    "1ipSmic58TC69VX",
    "1ipSmic58TkW1lD",
    "1ipSmic58TfS8VCj",
    "1eyjmJ",
    "NZcg1ecaNZWr9lkW",
    "NlMY9qC69VX",
    "NlMY9qfS8VCj",
    "Nlyo9Up6NlPp9emS",
    "Nlyo9Up6NlPc1ed",
    "bKMS1ekW1qWqbKn",
    "bKM5NVFoNey50jWameMb1eydbKn",
    "bKMamVcqJl6WNlPJNbW7bd",
    "bKMY1KkW1Zkzmbplmbp7bd",
    "bKMtNbfGmbkZ9ZpIbKn",
    "bKMH8Uyg8ykY9Vcf1KM7",
    "bKMI1ycg9yM7",
    "bKMI1ycg9ykW1Zk7bd",
    "bKMj1bfq0j6S1Zk7bd",
    "bKMj1bfq0j6S1ZkXmbfjbKn",
    "bKMj1Vyd0X6S1Zk7bd",
    "bKMj1Vyd0X6S1ZkXmbfjbKn",
    "bKMj1VfemKcg9yM7",
    "bKMY9eWjNlmRcbpobKn",
    "bKMY9eWjLVCe9Kcg9yM7",
    "bKM6mUyd8Ucg1KM7",
    "1ZkS1ecqOikW2iJ30UyHOUT31ZWPNeMoOUMK8ifYmUX38U6WOUyo1U66NecjG4Q",
    "9lyK8U6z8iO",
    "cyyJJj8o9lp69TpW0Uyl0VMK13",
    "9eyPmJ",
    "0VCjmbplNVd",
    "0bfz8UMdzlCJNbcHmJ",
    "NlMK9RJ",
    "NLwj0VKW14wSm4wj0UWHOUC69VX30bD31ecR0bfjmbpWmEw69ipWNVkCG4Q",
    "8UWPmbO39UWH8UcambO3meyY9UcqG4Q",
    "9VyY94Kj0ipWNVJ3NVfj0VMaOUm60VFWmrt3",
    "mUcoNbWWmEw6NZkY9lx3meyY9UcqG4Q",
    "cqczLKwrDrQdDrQd",
    "0bw59lCe0V13slyo9Q",
    "XU6C1lW5NVd3JVkq1ecH1d",
    "zVcq0VT3XZk68UX",
    "mUWHNlMa9ec58Ucq",
    "LcwlfEwwmUkgmbfH",
    "AywgmVmW1RpWmEq",
    "8U6WOUyqNbwjmbO39UWH8Ew59lKPNVCqOUkYmEwa9ZJ31RcaG4Q",
    "J3",
    "LjO",
    "zXO",
    "kjO",
    "2rO",
    "zXJKkeWomLweNVWomVJvOQ",
    "kUcombkWOUm60VFWmrt3",
    "JlMd2LweNVWomVJvOQ",
    "JlMd2XyamypW1UF6NlcT0bpWNZkS1Rq3meyY9UcqG4Q",
    "DrTgDHJKf51xGJ",
    "Vd",
    "8ipKmJ",
    "DJ",
    "pecx0bJ",
    "9bD",
    "1d",
    "mVx",
    "hd",
    "p3",
    "8iWdmLwa9ZJ3meMK9eJvOQ",
    "9en31Zc50EwPmVK4mbOvOQ",
    "Nlyo9EweNVWomVJvOQ",
};
static_assert(std::size(kStored) == static_cast<size_t>(TQPCText::Count));

}  // namespace

const std::string& TQPCStored::Get(TQPCText id) {
    // A coder of its own: decoding the table never goes through the shared one, whose token a caller
    // may have changed, nor logs (a decode failure would call back in here).
    static const std::array<std::string, std::size(kStored)> texts = [] {
        std::array<std::string, std::size(kStored)> plain;
        TQPCDD::DEDD coder;
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < plain.size(); ++i) {
            if (coder.TryDecode(kStored[i], bytes)) plain[i].assign(bytes.begin(), bytes.end());
        }
        return plain;
    }();
    return texts[static_cast<size_t>(id)];
}
