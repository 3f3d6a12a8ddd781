// AcArray<T>, the host's growable array of values: the element lists of the
// geometry library (points, vectors, knots, curve pointers) and of the
// database's getters.
//
//   AcGePoint3dArray points;
//   points.append(AcGePoint3d(1, 2, 3));        // returns the new index, 0
//   for (const AcGePoint3d& p : points) ...
//   int at = points.find(AcGePoint3d(1, 2, 3));  // 0, or -1 when absent
//
// Elements are values (copied in, copied out). An index outside
// [0, logicalLength()) is a programming error: the stand-in stops the process
// with a message rather than reading or writing outside the array.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

namespace standin::internal {

[[noreturn]] inline void ac_array_index_fault(int index, int length) {
  std::fprintf(stderr, "FATAL ERROR: AcArray index %d outside [0, %d)\n", index, length);
  std::abort();
}

}  // namespace standin::internal

template <class T>
class AcArray {
  static_assert(!std::is_same_v<T, bool>, "AcArray<bool> is not supported; use AcArray<int>");

 public:
  // An empty array with room for physicalLength elements; growLength is the
  // smallest step by which a full array grows.
  explicit AcArray(int physicalLength = 0, int growLength = 8)
      : m_growLength(growLength > 0 ? growLength : 8) {
    if (physicalLength > 0) m_data.reserve(static_cast<size_t>(physicalLength));
  }
  AcArray(const AcArray&) = default;
  AcArray(AcArray&&) noexcept = default;
  AcArray& operator=(const AcArray&) = default;
  AcArray& operator=(AcArray&&) noexcept = default;
  ~AcArray() = default;

  bool operator==(const AcArray& other) const { return m_data == other.m_data; }

  // Element access; the index must lie in [0, length()).
  T& operator[](int index) { return m_data[checked(index)]; }
  const T& operator[](int index) const { return m_data[checked(index)]; }
  T& at(int index) { return m_data[checked(index)]; }
  const T& at(int index) const { return m_data[checked(index)]; }
  AcArray& setAt(int index, const T& value) {
    m_data[checked(index)] = value;
    return *this;
  }
  AcArray& setAll(const T& value) {
    for (T& element : m_data) element = value;
    return *this;
  }
  // First and last element; the array must not be empty.
  T& first() { return at(0); }
  const T& first() const { return at(0); }
  T& last() { return at(length() - 1); }
  const T& last() const { return at(length() - 1); }

  // Appends value and returns its index.
  int append(const T& value) {
    T copy = value;  // value may be an element of this array
    reserveForOneMore();
    m_data.push_back(std::move(copy));
    return length() - 1;
  }
  // Appends every element of other (other may be this array).
  AcArray& append(const AcArray& other) {
    if (&other == this) {
      const std::vector<T> copy = m_data;
      m_data.insert(m_data.end(), copy.begin(), copy.end());
    } else {
      m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
    }
    return *this;
  }
  // Inserts value before index; index may equal length() (an append).
  AcArray& insertAt(int index, const T& value) {
    if (index < 0 || index > length()) standin::internal::ac_array_index_fault(index, length());
    T copy = value;  // value may be an element of this array
    reserveForOneMore();
    m_data.insert(m_data.begin() + index, std::move(copy));
    return *this;
  }
  AcArray& removeAt(int index) {
    m_data.erase(m_data.begin() + static_cast<std::ptrdiff_t>(checked(index)));
    return *this;
  }
  // Removes the elements from startIndex to endIndex, both included.
  AcArray& removeSubArray(int startIndex, int endIndex) {
    checked(startIndex);
    checked(endIndex);
    if (endIndex < startIndex) standin::internal::ac_array_index_fault(endIndex, length());
    m_data.erase(m_data.begin() + startIndex, m_data.begin() + endIndex + 1);
    return *this;
  }
  AcArray& removeFirst() { return removeAt(0); }
  AcArray& removeLast() { return removeAt(length() - 1); }
  // Removes the first element equal to value at or after startIndex; false
  // when there is none.
  bool remove(const T& value, int startIndex = 0) {
    int foundAt = -1;
    if (!find(value, foundAt, startIndex)) return false;
    removeAt(foundAt);
    return true;
  }
  AcArray& removeAll() {
    m_data.clear();
    return *this;
  }

  bool contains(const T& value, int startIndex = 0) const {
    int foundAt = -1;
    return find(value, foundAt, startIndex);
  }
  // Looks for value at or after startIndex; on success writes its index to
  // foundAt, otherwise leaves foundAt untouched.
  bool find(const T& value, int& foundAt, int startIndex = 0) const {
    for (int i = startIndex < 0 ? 0 : startIndex; i < length(); ++i) {
      if (m_data[static_cast<size_t>(i)] == value) {
        foundAt = i;
        return true;
      }
    }
    return false;
  }
  // The index of the first element equal to value, or -1.
  int find(const T& value) const {
    int foundAt = -1;
    find(value, foundAt, 0);
    return foundAt;
  }

  int length() const { return static_cast<int>(m_data.size()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return m_data.empty(); }
  // Grows with value-initialised elements or drops elements at the end.
  AcArray& setLogicalLength(int count) {
    m_data.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return *this;
  }
  int physicalLength() const { return static_cast<int>(m_data.capacity()); }
  // Makes room for count elements; a count below the logical length drops
  // the elements beyond it.
  AcArray& setPhysicalLength(int count) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (n < m_data.size()) m_data.resize(n);
    if (n > m_data.capacity()) {
      m_data.reserve(n);
    } else {
      m_data.shrink_to_fit();
      m_data.reserve(n);
    }
    return *this;
  }
  int growLength() const { return m_growLength; }
  AcArray& setGrowLength(int growLength) {
    if (growLength > 0) m_growLength = growLength;
    return *this;
  }

  AcArray& reverse() {
    for (size_t i = 0, j = m_data.size(); i + 1 < j; ++i, --j) std::swap(m_data[i], m_data[j - 1]);
    return *this;
  }
  AcArray& swap(int i1, int i2) {
    std::swap(m_data[checked(i1)], m_data[checked(i2)]);
    return *this;
  }

  // The elements as a contiguous block; nullptr when the array is empty.
  T* asArrayPtr() { return m_data.empty() ? nullptr : m_data.data(); }
  const T* asArrayPtr() const { return m_data.empty() ? nullptr : m_data.data(); }

  T* begin() { return m_data.data(); }
  T* end() { return m_data.data() + m_data.size(); }
  const T* begin() const { return m_data.data(); }
  const T* end() const { return m_data.data() + m_data.size(); }

 private:
  size_t checked(int index) const {
    if (index < 0 || index >= length()) standin::internal::ac_array_index_fault(index, length());
    return static_cast<size_t>(index);
  }
  void reserveForOneMore() {
    if (m_data.size() < m_data.capacity()) return;
    const size_t step = static_cast<size_t>(m_growLength);
    const size_t grown = m_data.size() + (m_data.size() > step ? m_data.size() : step);
    m_data.reserve(grown);
  }

  std::vector<T> m_data;
  int m_growLength;
};
