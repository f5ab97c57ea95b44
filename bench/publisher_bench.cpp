// The publisher SDK's entity mapping: a purchase record read from its JSON text and written back,
// beside the JSON library's own parse and dump of the same text. The desktop client's dispatch: a
// cached api broadcast over 16 adapters of which one supports it, beside the work that path cannot
// avoid, written by hand.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <utility>

#include "bench/SummaryReporter.h"
#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK/SDK/PlatformRecords.h"
#include "publisher_sdk/TQSDK/SDK/TQSDKRecordTypes.h"
#include "publisher_sdk/TQSDKPC/TQSDKPC.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace {

// Every property of the record and three members that land in its maps.
const std::string kProduct =
    R"({"price":"6","productId":"com.game.gold60","productName":"60 gold","productDesc":"A pile of gold",)"
    R"("productCount":"1","rate":"10","coinName":"gold","uid":"100234","serverId":"7","roleId":"55012",)"
    R"("roleName":"Ann","roleLevel":"32","callbackInfo":"order-20240101-0001","channel":"274",)"
    R"("extra":{"coupon":"none"},"tags":["new","sale"]})";

void BM_ProductFromToJson(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        TQSDK::Platform::ProductInfo product;
        product.fromJson(kProduct);
        const std::string text = product.toJson();
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ProductFromToJson)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void BM_JsonParseDump(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        const nlohmann::ordered_json node = nlohmann::ordered_json::parse(kProduct, nullptr, false);
        const std::string text = node.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_JsonParseDump)->Repetitions(5)->Unit(benchmark::kMicrosecond);

constexpr int kAdapters = 16;

// Adapter N answers "pay" only for N == 0; the others answer an api nobody calls.
template <int N>
class BenchAdapter : public TQPCAbsPluginAdapter {
public:
    std::string Answer(Param param) { return param->get("price").value_or(""); }
};

template <int N>
void RegisterBenchAdapter(engine::reflect::Registry& registry) {
    registry.Class<BenchAdapter<N>, TQPCAbsPluginAdapter>("TQSDKPC.BenchAdapter" + std::to_string(N))
        .Method(N == 0 ? "pay" : "share", &BenchAdapter<N>::Answer);
}

class BenchClient : public TQSDKClientPC {
public:
    using TQSDKClientPCImpl::WrapAndRegister;
};

template <int... N>
void AddBenchAdapters(BenchClient& client, std::integer_sequence<int, N...>) {
    (RegisterBenchAdapter<N>(engine::reflect::Registry::Global()), ...);
    (client.WrapAndRegister(std::make_shared<BenchAdapter<N>>()), ...);
}

void BM_DispatchBroadcast(benchmark::State& state) {
    BenchClient client;
    AddBenchAdapters(client, std::make_integer_sequence<int, kAdapters>{});
    client.invoke("pay", kProduct);  // fills the method caches
    for (auto _ : state) {
        std::optional<std::string> result = client.invoke("pay", kProduct);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_DispatchBroadcast)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// The call's param and the method's argument parsed from the same text, and one map find per adapter
// for the twin and one for the api.
void BM_DispatchByHand(benchmark::State& state) {
    std::array<std::unordered_map<std::string, const void*>, kAdapters> caches;
    for (auto& cache : caches) cache.emplace("share", nullptr);
    caches[0]["pay"] = &caches;
    for (auto _ : state) {
        TQSDK::TQParam call(kProduct);
        const std::string api = "pay";
        const std::string twin = api + "Inject";
        const void* found = nullptr;
        for (auto& cache : caches) {
            if (auto it = cache.find(twin); it != cache.end()) found = it->second;
        }
        for (auto& cache : caches) {
            if (auto it = cache.find(api); it != cache.end() && it->second) {
                TQSDK::TQParam arg(kProduct);
                benchmark::DoNotOptimize(arg.get("price"));
                found = it->second;
            }
        }
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(call);
    }
}
BENCHMARK(BM_DispatchByHand)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    TQSDK::RegisterTQSDKRecordTypes(engine::reflect::Registry::Global());
    RegisterTQSDKPCTypes(engine::reflect::Registry::Global());
    using vesk::bench::RatioLine;
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {RatioLine("ProductInfo fromJson + toJson", "mapping", "BM_ProductFromToJson", "BM_JsonParseDump", 3),
         RatioLine("desktop api broadcast over 16 adapters", "dispatch", "BM_DispatchBroadcast", "BM_DispatchByHand",
                   1.5)});
}
