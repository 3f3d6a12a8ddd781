// Copying and merging result-buffer chains of extended data.
#include "cad/db/internal/resbuf_copy.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace standin::internal {

resbuf* copy_resbuf(const resbuf* rb) {
  resbuf* copy = acutNewRb(rb->restype);
  if (copy == nullptr) return nullptr;
  copy->resval = rb->resval;
  switch (resvalKindOf(rb->restype)) {
    case ResvalKind::kString:
      copy->resval.rstring = acutNewString(rb->resval.rstring);
      break;
    case ResvalKind::kBinary: {
      const short n = rb->resval.rbinary.clen;
      copy->resval.rbinary.buf = nullptr;
      if (n > 0 && rb->resval.rbinary.buf != nullptr) {
        copy->resval.rbinary.buf = static_cast<char*>(std::malloc(static_cast<std::size_t>(n)));
        if (copy->resval.rbinary.buf != nullptr)
          std::memcpy(copy->resval.rbinary.buf, rb->resval.rbinary.buf, static_cast<std::size_t>(n));
        else
          copy->resval.rbinary.clen = 0;
      }
      break;
    }
    default:
      break;
  }
  return copy;
}

resbuf* copy_chain(const resbuf* chain) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
    *tail = copy_resbuf(rb);
    if (*tail == nullptr) break;
    tail = &(*tail)->rbnext;
  }
  return head;
}

namespace {

bool is_app_start(const resbuf* rb) { return rb != nullptr && rb->restype == 1001; }

bool same_app(const resbuf* start, const ACHAR* name) {
  return start->resval.rstring != nullptr && name != nullptr &&
         strcasecmp(start->resval.rstring, name) == 0;
}

// Splits a chain into per-application segments (each owning its buffers).
std::vector<resbuf*> split_segments(resbuf* chain) {
  std::vector<resbuf*> segments;
  resbuf* rb = chain;
  while (rb != nullptr) {
    resbuf* start = rb;
    resbuf* last = rb;
    while (last->rbnext != nullptr && !is_app_start(last->rbnext)) last = last->rbnext;
    rb = last->rbnext;
    last->rbnext = nullptr;
    segments.push_back(start);
  }
  return segments;
}

resbuf* join_segments(const std::vector<resbuf*>& segments) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (resbuf* segment : segments) {
    *tail = segment;
    while (*tail != nullptr) tail = &(*tail)->rbnext;
  }
  return head;
}

}  // namespace

resbuf* copy_xdata_of(const resbuf* xdata, const ACHAR* regappName) {
  if (regappName == nullptr) return copy_chain(xdata);
  for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) {
    if (!is_app_start(rb) || !same_app(rb, regappName)) continue;
    resbuf* head = nullptr;
    resbuf** tail = &head;
    const resbuf* item = rb;
    do {
      *tail = copy_resbuf(item);
      if (*tail == nullptr) break;
      tail = &(*tail)->rbnext;
      item = item->rbnext;
    } while (item != nullptr && !is_app_start(item));
    return head;
  }
  return nullptr;
}

resbuf* merge_xdata(resbuf* current, const resbuf* changes) {
  std::vector<resbuf*> segments = split_segments(current);
  resbuf* changeCopy = copy_chain(changes);
  for (resbuf* change : split_segments(changeCopy)) {
    auto it = segments.begin();
    for (; it != segments.end(); ++it)
      if (same_app(*it, change->resval.rstring)) break;
    const bool removesData = change->rbnext == nullptr;
    if (it != segments.end()) {
      acutRelRb(*it);
      if (removesData) {
        segments.erase(it);
        acutRelRb(change);
      } else {
        *it = change;
      }
    } else if (removesData) {
      acutRelRb(change);
    } else {
      segments.push_back(change);
    }
  }
  return join_segments(segments);
}

bool ChainBuilder::append(const resbuf& rb) {
  resbuf* copy = copy_resbuf(&rb);
  if (copy == nullptr) return false;
  copy->rbnext = nullptr;
  if (m_tail == nullptr)
    m_head.reset(copy);
  else
    m_tail->rbnext = copy;
  m_tail = copy;
  return true;
}

resbuf* ChainBuilder::release() {
  m_tail = nullptr;
  return m_head.release();
}

}  // namespace standin::internal
