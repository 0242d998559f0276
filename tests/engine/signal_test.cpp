#include "engine/scene/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Recorder {
  Signal<int> signal;
  std::vector<std::string> calls;
  Connection Listen(const std::string& name) {
    return signal.Connect([this, name](int value) { calls.push_back(name + std::to_string(value)); });
  }
};

TEST(SignalTest, DroppingOneConnectionRemovesThatListenerOnly) {
  Recorder r;
  Connection a = r.Listen("a");
  std::optional<Connection> b = r.Listen("b");
  Connection c = r.Listen("c");
  r.signal.Emit(1);
  b.reset();
  r.signal.Emit(2);
  c.Disconnect();
  r.signal.Emit(3);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2", "a3"}));
  EXPECT_EQ(r.signal.ListenerCount(), 1u);
  EXPECT_TRUE(a.Connected());
  EXPECT_FALSE(c.Connected());
}

TEST(SignalTest, MovedConnectionKeepsTheListenerAndAssignmentDropsTheOldOne) {
  Recorder r;
  Connection held = r.Listen("a");
  Connection moved = std::move(held);
  EXPECT_FALSE(held.Connected());
  r.signal.Emit(1);
  moved = r.Listen("b");  // the listener "a" goes with the connection it replaced
  r.signal.Emit(2);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"a1", "b2"}));
  EXPECT_EQ(r.signal.ListenerCount(), 1u);
}

// A screen closed by an earlier listener must not be called while the same emit carries on, and a
// listener connected during an emit waits for the next one.
TEST(SignalTest, ChangesDuringAnEmitFollowTheListenersNotTheSnapshot) {
  Signal<> signal;
  std::vector<std::string> calls;
  Connection second;
  Connection late;
  Connection first = signal.Connect([&] {
    calls.push_back("first");
    second.Disconnect();
    if (!late.Connected()) late = signal.Connect([&] { calls.push_back("late"); });
  });
  second = signal.Connect([&] { calls.push_back("second"); });
  signal.Emit();
  signal.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

// A widget's handlers: added without a connection, dropped all at once, also from inside a click
// (a panel rebinding its button), after which the dropped ones are not called by that click.
TEST(SignalTest, AddedListenersStayUntilAllAreDisconnected) {
  Recorder r;
  r.signal.Add([&](int value) {
    r.calls.push_back("added" + std::to_string(value));
    if (value == 2) r.signal.DisconnectAll();
  });
  Connection held = r.Listen("held");
  r.signal.Emit(1);
  r.signal.Emit(2);
  r.signal.Emit(3);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"added1", "held1", "added2"}));
  EXPECT_FALSE(held.Connected());
  EXPECT_EQ(r.signal.ListenerCount(), 0u);
  r.signal.Add([&](int value) { r.calls.push_back("again" + std::to_string(value)); });
  r.signal.Emit(4);
  EXPECT_EQ(r.calls.back(), "again4");
}

TEST(SignalTest, EitherSideMayGoFirst) {
  Connection outlives;
  {
    Signal<int> signal;
    outlives = signal.Connect([](int) {});
    EXPECT_TRUE(outlives.Connected());
  }
  EXPECT_FALSE(outlives.Connected());
  outlives.Disconnect();  // nothing left to disconnect from

  auto signal = std::make_unique<Signal<int>>();
  int heard = 0;
  { Connection scoped = signal->Connect([&](int value) { heard += value; }); }
  signal->Emit(5);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(signal->ListenerCount(), 0u);
}

}  // namespace
}  // namespace engine
