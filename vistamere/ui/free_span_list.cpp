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
  // The preferred offset may come from the registry: the sums are taken in
  // 64 bits so that an offset near either end of the int range compares as
  // the far-off position it is instead of wrapping.
  using Wide = std::int64_t;
  const Wide p = request.preferred;
  const Wide width = request.width;
  const Wide gap = request.gap;
  const Wide need = width + 2 * gap;
  auto end = [](const Span& span) { return Wide{span.start} + span.length; };

  std::size_t first = 0;
  while (first < spans.size() && spans[first].length < need) ++first;
  if (first == spans.size()) return 0;
  const Span& s = spans[first];
  if (request.automatic) return static_cast<std::int32_t>(s.start + gap);
  if (s.start + gap >= p) return static_cast<std::int32_t>(s.start + gap);
  if (end(s) >= p + width + gap) return request.preferred;

  // The wide-enough spans further left: q, the first that reaches past the
  // preferred position, and last, the one before it.
  const Span* last = &s;
  const Span* q = nullptr;
  for (std::size_t i = first + 1; i < spans.size(); ++i) {
    if (spans[i].length < need) continue;
    if (end(spans[i]) >= p + width + gap) {
      q = &spans[i];
      break;
    }
    last = &spans[i];
  }
  const Wide leftmostInLast = end(*last) - width - gap;
  if (q == nullptr) return static_cast<std::int32_t>(leftmostInLast);
  if (q->start <= p - gap) return request.preferred;
  const Wide rightmostInQ = q->start + gap;
  return static_cast<std::int32_t>(p - leftmostInLast > rightmostInQ - p ? rightmostInQ : leftmostInLast);
}

}  // namespace vistamere
