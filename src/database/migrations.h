#pragma once
// Schema versions of the reference database. Each migration is one numbered step; the table
// 'versioninfo' records every step applied, and RunMigrations applies the missing ones in order.

#include <cstdint>
#include <span>

#include "database/database.h"

namespace zeta::DataBase {

// One schema step. Migrations carry no state; they are never deleted through this interface.
class IMigration {
 public:
  // Creates and fills what this step adds.
  virtual void Up(Connection& connection) const = 0;
  // Drops what this step added. The runner never calls it.
  virtual void Down(Connection& connection) const = 0;

 protected:
  IMigration() = default;
  ~IMigration() = default;
  IMigration(const IMigration&) = default;
  IMigration& operator=(const IMigration&) = default;
};

// Version 1: components, aliases, density, fugacity, octane, senskoef with their seed rows.
class M001InitDataBase final : public IMigration {
 public:
  void Up(Connection& connection) const override;
  void Down(Connection& connection) const override;
};

// Version 2: the octane tables of GOST EN 589-2014, GOST 34858-2022 and GOST R 52087-2018.
class M002OctaneTables final : public IMigration {
 public:
  void Up(Connection& connection) const override;
  void Down(Connection& connection) const override;
};

// The known migrations in order; position + 1 is the version a migration brings the database to.
std::span<const IMigration* const> KnownMigrations();

// How the database layer shows the user a message that needs only an OK. The window toolkit
// shows a message box with the text of the string id; tests record the id.
class IUserMessage {
 public:
  virtual void ShowMessage(std::int32_t stringId) = 0;

 protected:
  IUserMessage() = default;
  ~IUserMessage() = default;
  IUserMessage(const IUserMessage&) = default;
  IUserMessage& operator=(const IUserMessage&) = default;
};

// The schema version recorded last ('versioninfo' ordered by appliedon, then id), read whole as
// a 64-bit number; 0 when nothing is recorded. Needs the table 'versioninfo'.
std::int64_t CurrentSchemaVersion(Connection& connection);

// Brings the reference database at the current location up to date: creates 'versioninfo' in a
// new file and applies each migration above the recorded version, recording it; then checks that
// every reference table has the columns its readers need, with their types. A database newer than
// this program is left unchanged and the user is shown string 354. Refused, as SqlException:
// another program's database (tables of its own and no 'versioninfo'; code SQLITE_NOTADB) and a
// reference table that is missing, lacks a column or has one of another type (SQLITE_ERROR; the
// text names the table and the column). Migration failures leave as SqlException; the connection
// is closed on every path.
void RunMigrations(IUserMessage& messages);

// The runner's steps on an open connection with a given list of migrations (RunMigrations passes
// KnownMigrations()), without the check of the reference tables; the version the database ends
// at. Tests hand it migrations that fail.
std::int64_t ApplyMigrations(Connection& connection, std::span<const IMigration* const> migrations,
                             IUserMessage& messages);

}  // namespace zeta::DataBase
