/*
 * Maps each octane-number method to the name of its octane table, and each octane-number type to
 * its value column. Any value that no case lists throws std::invalid_argument, whose message
 * carries that value's number.
 */
#include "physprops/octane_tables.h"

#include <stdexcept>
#include <string>

namespace zeta::physprops {

DataBase::SqlName OctaneTableFor(OctaneMethod method) {
  switch (method) {
    case OctaneMethod::GostEN589_2014: return DataBase::kOctaneTableGost589_2014;
    case OctaneMethod::GostR52087_2018: return DataBase::kOctaneTableGost52087_2018;
    case OctaneMethod::Gost34858_2022: return DataBase::kOctaneTableGost34858_2022;
  }
  // Reached only when method holds a value that no case lists, because every case returns.
  throw std::invalid_argument("octGost " + std::to_string(ToInt(method)) +
                              " names no octane-number method");
}

DataBase::SqlName OctaneColumnFor(OctaneType type) {
  switch (type) {
    case OctaneType::Mass: return kOctaneMassColumn;
    case OctaneType::Molar: return kOctaneMolarColumn;
  }
  throw std::invalid_argument("octType " + std::to_string(ToInt(type)) +
                              " names no octane-number type");
}

}  // namespace zeta::physprops
