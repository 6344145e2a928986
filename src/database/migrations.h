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

// The schema version recorded last ('versioninfo' ordered by appliedon, then id); 0 when nothing
// is recorded. Needs the table 'versioninfo'.
std::int32_t CurrentSchemaVersion(Connection& connection);

// Brings the reference database at the current location up to date: creates 'versioninfo' when
// missing and applies each migration above the recorded version, recording it. A database newer
// than this program is left unchanged and the user is shown string 354. Migration failures leave
// as SqlException; the connection is closed on every path.
void RunMigrations(IUserMessage& messages);

}  // namespace zeta::DataBase
