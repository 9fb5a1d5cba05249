// Web request overhead of the loop-pumped transfers, and the frame rate while requests are in flight.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/net/web_request.h"
#include "engine/player_loop.h"
#include "engine/testing/virtual_loop.h"
#include "testing_peers/loopback_http_server.h"

using namespace std::chrono;
using Engine::Net::WebRequest;
using Engine::Net::WebRequestResult;
using Engine::Testing::HttpReply;
using Engine::Testing::LoopbackHttpServer;

namespace {

// Returning the full byte count tells curl that the chunk was consumed; any smaller number would
// make it abort the transfer with a write error.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// The fixture's own time: the same request by a blocking curl handle that keeps its connection.
class BlockingClient {
  public:
    explicit BlockingClient(const std::string& url) : _easy(curl_easy_init()) {
        curl_easy_setopt(_easy, CURLOPT_URL, url.c_str());
        // Without a write callback curl would print each body to standard output, and the printing
        // would be timed too.
        curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &Discard);
    }
    ~BlockingClient() { curl_easy_cleanup(_easy); }
    void Get() {
        // Blocks until the transfer has ended. Reusing the one handle is what lets curl keep the
        // connection between calls.
        if (curl_easy_perform(_easy) != CURLE_OK) throw std::runtime_error("baseline request failed");
    }

  private:
    // Owned by this object; the cleanup in the destructor also closes the kept connection.
    CURL* _easy;
};

// Frames back to back on the virtual clock until the request is done.
WebRequestResult Pumped(Engine::Testing::VirtualLoop& loop, const std::string& url) {
    // The request stays alive in this scope until its task is done. The loop below never sleeps,
    // and it has no frame limit: it ends only when the task completes.
    WebRequest request = WebRequest::Get(url);
    auto task = request.Send();
    while (!task.IsCompleted()) loop.RunFrame();
    return task.GetResult();
}

void BM_RoundTripOverFixtureTime(benchmark::State& state) {
    LoopbackHttpServer server;
    server.Route("/ping", HttpReply::Text(200, std::string(256, 'x')));
    Engine::Testing::VirtualLoop loop;
    BlockingClient baseline(server.Url("/ping"));
    baseline.Get();
    Pumped(loop, server.Url("/ping"));  // warm both connections

    double baselineSeconds = 0, pumpedSeconds = 0;
    // Each iteration makes both requests back to back, so the server and loopback time is about
    // the same in both and drops out of the difference.
    for (auto _ : state) {
        auto start = steady_clock::now();
        baseline.Get();
        auto middle = steady_clock::now();
        if (!Pumped(loop, server.Url("/ping")).IsSuccess()) state.SkipWithError("request failed");
        auto end = steady_clock::now();
        baselineSeconds += duration<double>(middle - start).count();
        pumpedSeconds += duration<double>(end - middle).count();
        // Only the pumped request counts as the iteration's time, which needs UseManualTime at the
        // registration; otherwise the baseline request would be included.
        state.SetIterationTime(duration<double>(end - middle).count());
    }
    // Turns the summed seconds into a mean in microseconds: 0.03 s pumped and 0.02 s baseline over
    // 100 iterations give 300 and 200, so an overhead of 100.
    double n = static_cast<double>(state.iterations());
    state.counters["fixture_us"] = baselineSeconds / n * 1e6;
    state.counters["pumped_us"] = pumpedSeconds / n * 1e6;
    state.counters["overhead_us"] = (pumpedSeconds - baselineSeconds) / n * 1e6;
}
BENCHMARK(BM_RoundTripOverFixtureTime)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Cost of one frame while `range(0)` requests wait for their (late) replies.
void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    LoopbackHttpServer server;
    HttpReply slow = HttpReply::Stream({"a", "b"}, seconds(30));
    server.Route("/slow", slow);
    Engine::Testing::VirtualLoop loop;
    std::vector<WebRequest> requests;
    std::vector<Async::Task<WebRequestResult>> tasks;
    for (int i = 0; i < state.range(0); ++i) requests.push_back(WebRequest::Get(server.Url("/slow")));
    for (auto& request : requests) tasks.push_back(request.Send());
    for (int i = 0; i < 100; ++i) loop.RunFrame();  // connected and waiting
    // With an argument of 0 this times an idle frame. Subtracting it from the result for 20 and
    // dividing by 20 gives the cost per waiting request.
    for (auto _ : state) loop.RunFrame();
    state.counters["in_flight"] = static_cast<double>(Engine::Net::ActiveRequestCount());
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

// A real-clock loop paced to 60 frames a second for one second while 20 streams deliver a chunk
// every 10 ms.
void BM_PacedFrameRateWith20Streams(benchmark::State& state) {
    LoopbackHttpServer server;
    // 200 chunks at 10 ms apart last about 2 s, twice the measured second, so the streams are
    // still running when it ends. At that pace 20 streams deliver roughly 2,000 kB in the second.
    server.Route("/stream",
                 HttpReply::Stream(std::vector<std::string>(200, std::string(1024, 's')), milliseconds(10)));
    for (auto _ : state) {
        Engine::PlayerLoop loop(std::make_shared<Engine::RealClock>());
        std::vector<WebRequest> requests;
        std::vector<Async::Task<WebRequestResult>> tasks;
        std::size_t bytes = 0;
        for (int i = 0; i < 20; ++i) {
            requests.push_back(WebRequest::Get(server.Url("/stream")));
            // Set before Send, so the count starts with the first chunk.
            requests.back().SetStreamHandler([&bytes](std::string_view chunk) { bytes += chunk.size(); });
            tasks.push_back(requests.back().Send());
        }
        auto start = steady_clock::now();
        std::int64_t firstFrame = loop.State().frameCount;
        // The predicate says whether to go on, so the loop stops at the first check after a full
        // second.
        loop.Run([&] { return steady_clock::now() - start < seconds(1); });
        // Measured again because the last frame may run past the second: 61 frames in 1.0167 s is
        // still 60 a second.
        double elapsed = duration<double>(steady_clock::now() - start).count();
        state.counters["fps"] = static_cast<double>(loop.State().frameCount - firstFrame) / elapsed;
        state.counters["in_flight_at_end"] = static_cast<double>(Engine::Net::ActiveRequestCount());
        state.counters["streamed_kB"] = static_cast<double>(bytes) / 1024;
    }
}
// One iteration already lasts a fixed second, so the counters carry the result, not the time.
BENCHMARK(BM_PacedFrameRateWith20Streams)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
