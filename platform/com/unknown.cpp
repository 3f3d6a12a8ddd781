// The count of live COM objects that leak checks read.
#include "com/unknown.h"

#include <atomic>

namespace standin {
namespace {

std::atomic<long> s_liveObjects{0};

}  // namespace

long LiveComObjects() { return s_liveObjects.load(); }

LiveComObject::LiveComObject() { ++s_liveObjects; }
LiveComObject::LiveComObject(const LiveComObject&) { ++s_liveObjects; }
LiveComObject::~LiveComObject() { --s_liveObjects; }

}  // namespace standin
