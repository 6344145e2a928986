#pragma once
// A small component catalogue for tests that need result tables.

#include <string>
#include <vector>

#include "model/catalogue.h"

namespace zeta::test {

inline CBaseTable SmallCatalogue(const std::vector<std::string>& keys = {"methane", "propane",
                                                                         "n_butane"}) {
  CBaseTable catalogue;
  for (const std::string& key : keys) {
    CBaseComponent component;
    component.name = key;
    component.alias = "alias of " + key;
    catalogue.components.push_back(component);
    catalogue.references.push_back(ComponentReference{key});
  }
  return catalogue;
}

}  // namespace zeta::test
