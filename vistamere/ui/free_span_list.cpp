// FreeSpanList: subtraction of occupied stretches, and FindPosition.
#include "ui/free_span_list.h"

namespace vistamere {

void FreeSpanList::Subtract(std::int32_t from, std::int32_t extent) {
  if (extent <= 0) return;
  const std::int32_t to = from + extent;
  std::vector<Span> kept;
  kept.reserve(m_spans.size() + 1);
  for (const Span& span : m_spans) {
    if (span.end() <= from || span.start >= to) {
      kept.push_back(span);
      continue;
    }
    if (span.start < from) kept.push_back(Span{span.start, from - span.start});
    if (span.end() > to) kept.push_back(Span{to, span.end() - to});
  }
  m_spans = std::move(kept);
}

std::int32_t FindPosition(const FreeSpanList& list, const PositionRequest& request) {
  const std::vector<Span>& spans = list.Spans();
  const std::int32_t p = request.preferred;
  const std::int32_t width = request.width;
  const std::int32_t gap = request.gap;
  const std::int32_t need = width + 2 * gap;

  std::size_t first = 0;
  while (first < spans.size() && spans[first].length < need) ++first;
  if (first == spans.size()) return 0;
  const Span& s = spans[first];
  if (request.automatic) return s.start + gap;
  if (s.start + gap >= p) return s.start + gap;
  if (s.end() >= p + width + gap) return p;

  // The wide-enough spans further left: q, the first that reaches past the
  // preferred position, and last, the one before it.
  const Span* last = &s;
  const Span* q = nullptr;
  for (std::size_t i = first + 1; i < spans.size(); ++i) {
    if (spans[i].length < need) continue;
    if (spans[i].end() >= p + width + gap) {
      q = &spans[i];
      break;
    }
    last = &spans[i];
  }
  if (q == nullptr) return last->end() - width - gap;
  if (q->start <= p - gap) return p;
  const std::int32_t rightmostInQ = q->start + gap;
  const std::int32_t leftmostInLast = last->end() - width - gap;
  return p - leftmostInLast > rightmostInQ - p ? rightmostInQ : leftmostInLast;
}

}  // namespace vistamere
