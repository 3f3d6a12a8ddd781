// The listener list: retained on adding, released on removing, and told of
// the source's end newest first.
#include "core/listener_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vistamere {
namespace {

// Writes every call it receives into a shared log.
class LoggingListener : public Listener {
 public:
  LoggingListener(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void Retain() override { m_log.push_back(m_name + " retain"); }
  void Release() override { m_log.push_back(m_name + " release"); }
  void SourceDestroyed(ListenerSource* source) override {
    m_log.push_back(m_name + (source == expectedSource ? " told" : " told of another source"));
  }
  ListenerSource* expectedSource = nullptr;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

TEST(ListenerSource, ListenersAreRetainedAndToldNewestFirstThenReleased) {
  std::vector<std::string> log;
  LoggingListener a("a", log), b("b", log), c("c", log);
  {
    ListenerSource source;
    for (LoggingListener* l : {&a, &b, &c}) l->expectedSource = &source;
    source.AddListener(&a);
    source.AddListener(&b);
    source.AddListener(&c);
    source.RemoveListener(&b);
    source.RemoveListener(&b);  // not in the list any more: nothing
  }
  const std::vector<std::string> expected = {"a retain",  "b retain", "c retain", "b release",
                                             "c told",    "c release", "a told",  "a release"};
  EXPECT_EQ(log, expected);
}

// A listener that leaves while it is being told does not disturb the walk.
class LeavingListener : public Listener {
 public:
  void Retain() override { ++retained; }
  void Release() override { --retained; }
  void SourceDestroyed(ListenerSource* source) override {
    source->RemoveListener(this);
    source->RemoveListener(other);
    ++told;
  }
  Listener* other = nullptr;
  int retained = 0;
  int told = 0;
};

TEST(ListenerSource, ListenersThatLeaveWhileToldAreReleasedOnce) {
  LeavingListener first, second;
  // The newest, told first, takes the other one with it: that one is
  // released without being told.
  second.other = &first;
  {
    ListenerSource source;
    source.AddListener(&first);
    source.AddListener(&second);
  }
  EXPECT_EQ(second.told, 1);
  EXPECT_EQ(first.told, 0);
  EXPECT_EQ(first.retained, 0);
  EXPECT_EQ(second.retained, 0);
}

}  // namespace
}  // namespace vistamere
