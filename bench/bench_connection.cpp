// The desktop bridge's look at the machine's network interfaces: it runs on the frame's
// thread when the game asks and every 30 s after, so its cost is a frame's hitch.

#include "backends/desktop/network_connection.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_ProbeNetworkInterfaces(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(hs::desktop::probeNetworkInterfaces());
}
BENCHMARK(BM_ProbeNetworkInterfaces);

// A frame's poll between two looks: nothing to hand over.
void BM_PollAtRest(benchmark::State& state) {
    hs::desktop::NetworkConnection c(hs::desktop::NetworkConnection::Mode::Watch,
                                     [] { return std::string("wifi"); });
    c.Init("Connection");
    c.CheckConnection();
    int delivered = 0;
    const hs::platform::ConnectionDelivery deliver = [&](const std::string&, const std::string&) {
        ++delivered;
    };
    for (auto _ : state)
        c.Poll(1.0f / 60.0f, deliver);
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_PollAtRest);

} // namespace

BENCHMARK_MAIN();
