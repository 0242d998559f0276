#pragma once
// What every HTTP client does in Poll(): hands out the answers that have arrived, in the order they
// finished, each to its callback once. A client keeps its transfers by id (`url`, `callback` and
// `response` at least) and the ids of the finished ones in `finished`.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/http_client.h"
#include "engine/platform/log.h"

namespace engine {

template <class Transfer>
void DeliverFinished(std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>>& transfers,
                     std::vector<HttpRequestId>& finished) {
  std::vector<HttpRequestId> due;
  due.swap(finished);
  for (HttpRequestId id : due) {
    // Looked up one at a time: an earlier callback may have cancelled a later request.
    auto found = transfers.find(id);
    if (found == transfers.end()) continue;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers.erase(found);
    if (!transfer->response.error.empty()) Log::Warning("HTTP GET " + transfer->url + " Error : " + transfer->response.error);
    if (transfer->callback) transfer->callback(transfer->response);
  }
}

}  // namespace engine
