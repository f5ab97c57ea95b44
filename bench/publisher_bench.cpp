// The publisher SDK's entity mapping: a purchase record read from its JSON text and written back,
// beside the JSON library's own parse and dump of the same text.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/SummaryReporter.h"
#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK/SDK/PlatformRecords.h"
#include "publisher_sdk/TQSDK/SDK/TQSDKRecordTypes.h"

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

}  // namespace

int main(int argc, char** argv) {
    TQSDK::RegisterTQSDKRecordTypes(engine::reflect::Registry::Global());
    using vesk::bench::RatioLine;
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {RatioLine("ProductInfo fromJson + toJson", "mapping", "BM_ProductFromToJson", "BM_JsonParseDump", 3)});
}
