/*
 * Looks up texts by number in two arrays sorted by id, the satellite override first and the
 * built-in table second. SetOverride builds the sorted copy that Load then searches.
 */
#include "platform/string_table.h"

#include <algorithm>

namespace zeta {
namespace {

// Binary search that needs sorted ascending by id. A matching entry whose text is null counts as
// absent, so Load falls through to the built-in table.
const char* FindIn(std::span<const StringEntry> sorted, std::int32_t id) {
  const auto it =
      std::lower_bound(sorted.begin(), sorted.end(), id,
                       [](const StringEntry& e, std::int32_t key) { return e.id < key; });
  if (it == sorted.end() || it->id != id || it->text == nullptr) return nullptr;
  return it->text;
}

}  // namespace

StringTable::StringTable() = default;

void StringTable::SetOverride(std::span<const StringEntry> entries) {
  override_.clear();
  // Keep the last entry of each id: reverse, stable-sort, then drop later duplicates.
  override_.assign(entries.rbegin(), entries.rend());
  // Example: {5,a},{3,b},{5,c} reversed gives 5c,3b,5a. The stable sort gives 3b,5c,5a, and unique
  // keeps 5c, the last one given.
  std::stable_sort(override_.begin(), override_.end(),
                   [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
  const auto last =
      std::unique(override_.begin(), override_.end(),
                  [](const StringEntry& a, const StringEntry& b) { return a.id == b.id; });
  override_.erase(last, override_.end());
}

void StringTable::ClearOverride() { override_.clear(); }

std::string StringTable::Load(std::int32_t id) const {
  if (const char* text = FindIn(override_, id)) return text;
  if (const char* text = FindIn(BuiltInStrings(), id)) return text;
  return {};
}

}  // namespace zeta
