// DescriberTable: owns the built-in protocol objects, one per described
// class, created in table order and destroyed in reverse.
#pragma once

#include <array>
#include <memory>

#include "describe/vistamere_px.h"

namespace vistamere {

class DescriberTable {
 public:
  static constexpr std::size_t kSize = 29;

  DescriberTable() = default;
  ~DescriberTable();
  DescriberTable(const DescriberTable&) = delete;
  DescriberTable& operator=(const DescriberTable&) = delete;

  // Builds every protocol object; false when memory for one could not be
  // allocated (those built stay).
  [[nodiscard]] bool Create();
  // Destroys the protocol objects in the reverse order of the table.
  void Destroy();

  // The protocol object of row index (0-based), or nullptr.
  VistamerePX* At(std::size_t index) const { return m_objects[index].get(); }

 private:
  std::array<std::unique_ptr<VistamerePX>, kSize> m_objects;
};

}  // namespace vistamere
