/*
 * Maps chromatogram roles and mixture types to the string-table ids of their display texts, with 0
 * for None, Undetermined and any value outside the named ones.
 */
#include "model/enums.h"

namespace zeta {

std::int32_t RoleTextId(ChromatogramRole role) {
  switch (role) {
    case ChromatogramRole::Analysis: return 305;     // "Расчетная"
    case ChromatogramRole::Calibration: return 306;  // "Градуировочная"
    case ChromatogramRole::Check: return 307;        // "Новая"
    case ChromatogramRole::None: break;
  }
  // Values outside the named enumerators skip the switch and also return 0.
  return 0;
}

std::int32_t MixtureTypeTextId(MixtureType type) {
  switch (type) {
    case MixtureType::Gs: return 343;  // "ГС"
    case MixtureType::Gd: return 344;  // "ГД"
    case MixtureType::Dk: return 345;  // "ДК"
    case MixtureType::Undetermined: break;
  }
  return 0;
}

}  // namespace zeta
