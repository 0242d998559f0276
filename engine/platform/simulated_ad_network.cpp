/*
 * Runs each ad unit through Idle, Loading, Ready and Showing, and back to Idle. Load and Show
 * start a step, and PollPlatform completes it by comparing the clock with stored times. The ad on
 * screen lives in one session shared with its view: the view records taps and closing there, and
 * StepSession turns them into reports. Initialize must come before a load, or the load is reported
 * as failed.
 */
#include "engine/platform/simulated_ad_network.h"

#include <algorithm>

#include "engine/platform/simulated_ad_view.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"

namespace engine {

namespace {

double Now() { return Time::RealtimeSinceStartup(); }

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdOptions options) : options_(options) {
  rewarded_.failuresLeft = std::max(0, options_.rewarded.failedLoads);
  interstitial_.failuresLeft = std::max(0, options_.interstitial.failedLoads);
}

void SimulatedAdNetwork::Initialize() {
  initialized_ = true;
  PostInitialized();
}

void SimulatedAdNetwork::Load(AdUnitKind kind, const std::string& adUnitId) {
  if (!initialized_) {
    PostLoadFailed(kind, AdErrorCode::SdkNotInitialized);
    return;
  }
  Unit& unit = UnitOf(kind);
  // One ad per unit: a load while one is on its way, waiting or on screen changes nothing.
  if (unit.state == UnitState::Showing) return;
  // Asking for another id replaces an ad that is loading or ready: with "a" ready, loading "b"
  // restarts the delay and "a" is no longer ready.
  if (unit.state != UnitState::Idle && unit.adUnitId == adUnitId) return;
  unit.adUnitId = adUnitId;
  unit.state = UnitState::Loading;
  // Even with a zero or negative delay the outcome waits for a poll and is never posted from
  // inside Load.
  unit.loadDoneAt = Now() + std::max(0.0f, options_.loadDelay);
}

bool SimulatedAdNetwork::IsReady(AdUnitKind kind, const std::string& adUnitId) const {
  const Unit& unit = UnitOf(kind);
  return unit.state == UnitState::Ready && unit.adUnitId == adUnitId;
}

void SimulatedAdNetwork::Show(AdUnitKind kind, const std::string& adUnitId) {
  // One session serves both kinds, so a second show is refused while either ad is up, and a ready
  // ad of the other kind stays ready.
  if (session_) {
    PostDisplayFailed(kind, AdErrorCode::FullscreenAdAlreadyShowing);
    return;
  }
  if (!IsReady(kind, adUnitId)) {
    PostDisplayFailed(kind, AdErrorCode::FullscreenAdNotReady);
    return;
  }
  Unit& unit = UnitOf(kind);
  Scene* scene = Scene::Current();
  if (OptionsOf(kind).displayFails || !scene) {
    unit.state = UnitState::Idle;  // a failed show uses the ad up, as a real network does
    PostDisplayFailed(kind, AdErrorCode::AdDisplayFailed);
    return;
  }
  unit.state = UnitState::Showing;
  session_ = std::make_shared<SimulatedAdSession>();
  // Kind and end time are set before the view is created, because binding the view reads both at
  // once.
  session_->kind = kind;
  session_->endsAt = Now() + std::max(0.0f, OptionsOf(kind).seconds);
  CreateSimulatedAdView(*scene, kViewNodeName, session_);
  if (kind == AdUnitKind::Rewarded) PostDisplayed();
}

void SimulatedAdNetwork::PollPlatform() {
  FinishLoad(AdUnitKind::Interstitial);
  FinishLoad(AdUnitKind::Rewarded);
  StepSession();
}

void SimulatedAdNetwork::FinishLoad(AdUnitKind kind) {
  Unit& unit = UnitOf(kind);
  if (unit.state != UnitState::Loading || Now() < unit.loadDoneAt) return;
  // With failedLoads at 2, the first two loads fail and the third succeeds; with ready false,
  // loads go on failing after the count reaches zero.
  if (!OptionsOf(kind).ready || unit.failuresLeft > 0) {
    if (unit.failuresLeft > 0) --unit.failuresLeft;
    unit.state = UnitState::Idle;
    PostLoadFailed(kind, options_.loadErrorCode);
    return;
  }
  unit.state = UnitState::Ready;
  PostLoaded(kind);
}

void SimulatedAdNetwork::StepSession() {
  if (!session_) return;
  SimulatedAdSession& session = *session_;
  // Interstitial units have no click report.
  for (; session.clicks > 0; --session.clicks) {
    if (session.kind == AdUnitKind::Rewarded) PostClicked();
  }
  const bool closed = session.closedAt >= 0;
  // A closed ad is judged by its closing time, not by this poll: ending at 10.0 and closed at 9.9,
  // it earns nothing even if polled at 10.1.
  const double watchedUntil = closed ? session.closedAt : Now();
  if (session.kind == AdUnitKind::Rewarded && !session.rewardReported && watchedUntil >= session.endsAt) {
    session.rewardReported = true;
    PostRewardReceived();
  }
  if (!closed) return;
  UnitOf(session.kind).state = UnitState::Idle;
  // The kind is copied because reset() may free the session. The unit and session are released
  // before the report, so whatever it sets off can load or show again.
  const AdUnitKind kind = session.kind;
  session_.reset();
  PostHidden(kind);
}

}  // namespace engine
