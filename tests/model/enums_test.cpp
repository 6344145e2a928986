/*
 * Pins the integers that ToInt gives each enumerator and the text ids that RoleTextId and
 * MixtureTypeTextId give each role and mixture type. ToInt passes a number outside the named
 * enumerators through unchanged, while RoleTextId answers 0 for one, just as it does for None.
 */
#include "model/enums.h"

#include <gtest/gtest.h>

namespace zeta {
namespace {

TEST(Enums, StoredNumbersAreFixed) {
  EXPECT_EQ(ToInt(CalcMethod::GostR54484Relative), 0);
  EXPECT_EQ(ToInt(CalcMethod::Gost33012MethodB), 3);
  EXPECT_EQ(ToInt(CalcMethod::Gost10679_76), 4);
  EXPECT_EQ(ToInt(CalcMethod::Gost10679_2019Absolute), 6);
  EXPECT_EQ(ToInt(DetectorType::Fid), 1);
  EXPECT_EQ(ToInt(CalibUnits::MolePercent), 1);
  EXPECT_EQ(ToInt(OctaneMethod::Gost34858_2022), 2);
  EXPECT_EQ(ToInt(OctaneType::Molar), 1);
  EXPECT_EQ(ToInt(ChromatogramRole::Check), 3);
  EXPECT_EQ(ToInt(MixtureType::Dk), 3);
  // A value read from a profile outside the named ones is kept as it was.
  EXPECT_EQ(ToInt(static_cast<CalcMethod>(9)), 9);
}

TEST(Enums, TextIdsOfRolesAndMixtureTypes) {
  EXPECT_EQ(RoleTextId(ChromatogramRole::None), 0);
  EXPECT_EQ(RoleTextId(ChromatogramRole::Analysis), 305);
  EXPECT_EQ(RoleTextId(ChromatogramRole::Calibration), 306);
  EXPECT_EQ(RoleTextId(ChromatogramRole::Check), 307);
  // 8 is no named role, so it falls back to 0, like None.
  EXPECT_EQ(RoleTextId(static_cast<ChromatogramRole>(8)), 0);
  EXPECT_EQ(MixtureTypeTextId(MixtureType::Undetermined), 0);
  EXPECT_EQ(MixtureTypeTextId(MixtureType::Gs), 343);
  EXPECT_EQ(MixtureTypeTextId(MixtureType::Gd), 344);
  EXPECT_EQ(MixtureTypeTextId(MixtureType::Dk), 345);
}

}  // namespace
}  // namespace zeta
