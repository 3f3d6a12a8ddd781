// The vtable positions of the automation interfaces: other modules call
// them by position, so each member must sit at the slot its type library
// gives, whatever runs of reserved slots come before it.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>

#include "arch/aec_interfaces.h"
#include "cad/ax/ax_object.h"
#include "civil/aecc_interfaces.h"

namespace {

// The vtable slot of a virtual member function. In the Itanium C++ ABI (the
// one this platform builds with) a pointer to a virtual member holds one
// plus the member's byte offset in the vtable.
template <typename Function, typename Class>
std::size_t SlotOf(Function Class::*member) {
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  const auto representation = std::bit_cast<Representation>(member);
  EXPECT_EQ(representation.pointer & 1u, 1u) << "not a virtual member";
  return (representation.pointer - 1) / sizeof(void*);
}

TEST(AutomationSlotTest, MembersSitAtTheirTypeLibrarySlots) {
  struct Row {
    const char* name;
    std::size_t slot;
    std::size_t expected;
  };
  const Row rows[] = {
      {"IAcadObject::get_Handle", SlotOf(&IAcadObject::get_Handle), 7},
      {"IAcadObject::get_ObjectName", SlotOf(&IAcadObject::get_ObjectName), 8},
      {"IAcadObject::get_ObjectID", SlotOf(&IAcadObject::get_ObjectID), 12},
      {"IAcadObject::get_Application", SlotOf(&IAcadObject::get_Application), 13},
      {"IAcadApplication first reserved", SlotOf(&IAcadApplication::Reserved7_0), 7},
      {"IAcadApplication::GetInterfaceObject", SlotOf(&IAcadApplication::GetInterfaceObject), 30},
      {"IAecEntity first reserved", SlotOf(&IAecEntity::Reserved20_0), 20},
      {"IAecEntity::get_DisplayName", SlotOf(&IAecEntity::get_DisplayName), 53},
      {"IAecEntity last reserved", SlotOf(&IAecEntity::Reserved54_9), 63},
      {"IAecWall::get_StyleName", SlotOf(&IAecWall::get_StyleName), 64},
      {"IAecWall::get_Width", SlotOf(&IAecWall::get_Width), 66},
      {"IAecWall::get_BaseHeight", SlotOf(&IAecWall::get_BaseHeight), 68},
      {"IAecOpeningBase::get_Width", SlotOf(&IAecOpeningBase::get_Width), 64},
      {"IAecOpeningBase::get_Height", SlotOf(&IAecOpeningBase::get_Height), 66},
      {"IAecOpeningBase::get_Rise", SlotOf(&IAecOpeningBase::get_Rise), 68},
      {"IAecStair::get_StyleName", SlotOf(&IAecStair::get_StyleName), 66},
      {"IAecStair::get_Width", SlotOf(&IAecStair::get_Width), 68},
      {"IAecStair::get_Height", SlotOf(&IAecStair::get_Height), 70},
      {"IAecStair::get_RiserCount", SlotOf(&IAecStair::get_RiserCount), 74},
      {"IAecStair::get_Open", SlotOf(&IAecStair::get_Open), 97},
      {"IAecRailing::get_RailingHeight", SlotOf(&IAecRailing::get_RailingHeight), 82},
      {"IAecRoof::get_Thickness", SlotOf(&IAecRoof::get_Thickness), 64},
      {"IAecOpenFillerStyle::get_StyleName", SlotOf(&IAecOpenFillerStyle::get_StyleName), 76},
      {"IAeccPoint::get_Easting", SlotOf(&IAeccPoint::get_Easting), 53},
      {"IAeccPoint::get_Northing", SlotOf(&IAeccPoint::get_Northing), 55},
      {"IAeccPoint::get_Elevation", SlotOf(&IAeccPoint::get_Elevation), 57},
      {"IAeccPoint::get_Number", SlotOf(&IAeccPoint::get_Number), 59},
      {"IAeccPoint::get_Name", SlotOf(&IAeccPoint::get_Name), 61},
      {"IAeccApplication::get_ActiveDocument", SlotOf(&IAeccApplication::get_ActiveDocument), 55},
      {"IAeccDocument::get_Points", SlotOf(&IAeccDocument::get_Points), 28},
      {"IAeccPoints::Find", SlotOf(&IAeccPoints::Find), 19},
      {"IAeccPointRecord::get_FullName", SlotOf(&IAeccPointRecord::get_FullName), 35},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.slot, row.expected);
  }
}

}  // namespace
