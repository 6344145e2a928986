#pragma once
// The reference-table lookups of the physical-property calculations, on one connection to the
// reference database at the current location. The connection is opened at the first lookup and
// closed with the reader, so one calculation (a page refresh, a density table) reads everything
// it needs on a single connection. Component keys are bound values; table and column names come
// from the fixed lists of database/reference_tables.h and octane_tables.h.

#include <atomic>
#include <cstdint>
#include <string_view>
#include <utility>

#include "database/database.h"
#include "database/sql_text.h"

namespace zeta::physprops {

class ReferenceReader {
 public:
  ReferenceReader() = default;
  ReferenceReader(const ReferenceReader&) = delete;
  ReferenceReader& operator=(const ReferenceReader&) = delete;

  // Rows of [density] for the key.
  std::int32_t DensityRowCount(std::string_view key);
  // One or two density columns of the key's row; 0 where no row or NULL.
  double DensityValue(std::string_view key, DataBase::SqlName column);
  std::pair<double, double> DensityValues(std::string_view key, DataBase::SqlName first,
                                          DataBase::SqlName second);
  // One or two fugacity columns of the key's row; 0 where no row or NULL.
  double FugacityValue(std::string_view key, DataBase::SqlName column);
  std::pair<double, double> FugacityValues(std::string_view key, DataBase::SqlName first,
                                           DataBase::SqlName second);
  // The molar mass (column mm of [fugacity]); -1 when the key has no row.
  double MolarMass(std::string_view key);
  // The value of an octane column of an octane table; preset when the key has no row, 0 for NULL.
  double OctaneValue(DataBase::SqlName table, DataBase::SqlName column, std::string_view key,
                     double preset);
  // The id of the key's row in [density] or [fugacity]; -1 when none.
  std::int32_t DensityRowId(std::string_view key);
  std::int32_t FugacityRowId(std::string_view key);

  // Connections opened by all readers of the process so far (for the benchmark's closing note).
  static std::uint64_t ConnectionsOpened() { return opened_.load(std::memory_order_relaxed); }

 private:
  DataBase::Connection& Db();

  DataBase::Connection db_;
  static inline std::atomic<std::uint64_t> opened_{0};
};

}  // namespace zeta::physprops
