// The attribution client in one run: how many events a frame can track into the outbox per second
// (the cost the game pays, with delivery held back), and how many reach the development server's
// collector per second once delivery runs (batches over loopback HTTP, the server keeping them in
// its store, the acknowledgement, the removal from the outbox).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/devserver.h"
#include "app/devserver_store.h"
#include "engine/platform/desktop/collector_attribution_sdk.h"

namespace {

std::filesystem::path FreshFile(const char* name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tavrin-bench-" + std::string(name));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir / "store.db";
}

// The development server's collector, in process: every batch is parsed, its events kept in the
// server's SQLite store (ids it already has ignored) and acknowledged.
class Collector {
 public:
  Collector() {
    std::string error;
    store_ = tavrin::app::DevServerStore::Open(FreshFile("devserver"), error);
    server_ = std::make_unique<tavrin::app::DevServer>(*store_, tavrin::app::EventNames{});
    port_ = server_->Bind("127.0.0.1", 0);
    thread_ = std::thread([this] { server_->Listen(); });
    while (!server_->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Collector() {
    server_->Stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  std::unique_ptr<tavrin::app::DevServerStore> store_;
  std::unique_ptr<tavrin::app::DevServer> server_;
  int port_ = 0;
  std::thread thread_;
};

engine::AttributionEvent DiceEvent(int i) {
  engine::AttributionEvent event("ybd5mx");
  for (const char* key : {"value", "new_value", "stage_id", "id", "other_int1", "other_int2", "other_str1", "other_str2"}) {
    event.AddCallbackParameter(key, std::to_string(i));
  }
  return event;
}

void BM_TrackIntoOutbox(benchmark::State& state) {
  Collector collector;
  engine::CollectorOptions options;
  options.collectorUrl = collector.Url();
  options.outboxPath = FreshFile("track");
  std::string error;
  auto sdk = engine::CollectorAttributionSdk::Create(options, error);
  sdk->Start(engine::AttributionConfig("app", engine::AttributionEnvironment::Production));
  // No advertising id yet: nothing is delivered, so only the outbox write is timed.
  int i = 0;
  for (auto _ : state) sdk->TrackEvent(DiceEvent(i++));
  state.SetItemsProcessed(state.iterations());
}
// Wall time, as the frame that tracks the event pays it (the write waits on the file system too).
BENCHMARK(BM_TrackIntoOutbox)->UseRealTime();

void BM_DeliverToCollector(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  Collector collector;
  for (auto _ : state) {
    state.PauseTiming();
    engine::CollectorOptions options;
    options.collectorUrl = collector.Url();
    options.outboxPath = FreshFile("deliver");
    std::string error;
    auto sdk = engine::CollectorAttributionSdk::Create(options, error);
    sdk->Start(engine::AttributionConfig("app", engine::AttributionEnvironment::Production));
    for (int i = 0; i < events; ++i) sdk->TrackEvent(DiceEvent(i));
    state.ResumeTiming();
    sdk->SetAdvertisingId("bench");
    if (!sdk->Drain(std::chrono::seconds(60))) state.SkipWithError("delivery did not finish");
  }
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_DeliverToCollector)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
