/*
 * Checks the SQL functions and the NOCASE collation that the database layer registers on a
 * connection: case mapping, folding, title case, accent stripping, a Unicode-aware LIKE with
 * ESCAPE, and NOCASE ordering in UTF-8 and UTF-16 databases. Most tests put expression cases
 * through one fixture helper that compares each query's text result with the expected string. The
 * collation test runs once per encoding. The last two tests call detail functions directly, one of
 * them on a connection opened with plain sqlite3_open.
 */
#include "database/unicode_functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "database_fixture.h"
#include "platform/utf.h"

namespace zeta::DataBase::test {
namespace {

// Each case is one SQL expression and the text it must give on a connection of the layer.
struct ExpressionCase {
  // A SqlTemplate, so the string literals in the case tables convert to it, and its text() is what
  // a failure message prints.
  SqlTemplate sql;
  std::string expected;
};

class UnicodeFunctionsTest : public DatabaseTest {
 protected:
  void SetUp() override { db = OpenDatabase(":memory:"); }
  // Uses EXPECT rather than ASSERT, so a failing case does not stop the remaining ones, and each
  // failure is tagged with its SQL.
  void ExpectAll(std::span<const ExpressionCase> cases) {
    for (const ExpressionCase& c : cases)
      EXPECT_EQ(QueryText(db, c.sql), c.expected) << c.sql.text();
  }
  // The connection opened in SetUp and used by every test of this fixture and of
  // NoCaseCollationTest.
  Connection db;
};

// The expected strings show that ß becomes SS under upper and ss under fold, so a mapping can
// change the length. NULL stays NULL, and a number comes back as its own text.
TEST_F(UnicodeFunctionsTest, CaseMappingCoversCyrillicAndBeyond) {
  const ExpressionCase cases[] = {
      {"SELECT lower('ПРОПАН');", "пропан"},
      {"SELECT lower('Н-БУТАН Ё');", "н-бутан ё"},
      {"SELECT upper('изобутен ё');", "ИЗОБУТЕН Ё"},
      {"SELECT upper('straße');", "STRASSE"},
      {"SELECT fold('ПрОпАн');", "пропан"},
      {"SELECT fold('Straße');", "strasse"},
      {"SELECT title('транс бутен 2');", "Транс Бутен 2"},
      {"SELECT title('ПРОПАН');", "Пропан"},
      {"SELECT unaccent('é');", "e"},
      {"SELECT unaccent('Crème Brûlée');", "Creme Brulee"},
      {"SELECT unaccent('метан');", "метан"},
      {"SELECT unicode_version();", "5.1.0.12"},
      {"SELECT lower(NULL) IS NULL AND unaccent(NULL) IS NULL AND title(NULL) IS NULL;", "1"},
      {"SELECT lower(12.5);", "12.5"},
  };
  ExpectAll(cases);
}

TEST_F(UnicodeFunctionsTest, LikeIgnoresCaseForAllOfUnicode) {
  const ExpressionCase cases[] = {
      {"SELECT 'ПРОПАН' LIKE 'пропан';", "1"},
      {"SELECT 'пропан' LIKE 'ПРО%';", "1"},
      {"SELECT 'н-бутан' LIKE '%БУТ_Н';", "1"},
      {"SELECT 'Ёлка' LIKE 'ё___';", "1"},  // '_' is one character, not one byte
      {"SELECT 'Ёлка' LIKE 'ё__';", "0"},
      {"SELECT 'пропан' LIKE 'пропен';", "0"},
      {"SELECT 'abcabd' LIKE '%abd';", "1"},  // needs to retry after a partial match
      {"SELECT 'a1b2c3' LIKE '%1%2%3';", "1"},
      {"SELECT 'a1b2c' LIKE '%1%2%3';", "0"},
      {"SELECT '' LIKE '%';", "1"},
      {"SELECT 'x' LIKE '';", "0"},
      {"SELECT '50%' LIKE '50!%' ESCAPE '!';", "1"},
      {"SELECT '500' LIKE '50!%' ESCAPE '!';", "0"},
      {"SELECT 'A_B' LIKE 'a!_b' ESCAPE '!';", "1"},
      {"SELECT 'ab' LIKE 'ab!' ESCAPE '!';", "0"},  // a trailing escape matches nothing
      {"SELECT 'П%' LIKE 'пЖ%' ESCAPE 'Ж';", "1"},  // a Cyrillic escape character
      {"SELECT 'Пх' LIKE 'пЖ%' ESCAPE 'Ж';", "0"},
      {"SELECT ('a' LIKE NULL) IS NULL AND (NULL LIKE 'a') IS NULL;", "1"},
      {"SELECT ('a' LIKE 'a' ESCAPE NULL) IS NULL;", "1"},
  };
  ExpectAll(cases);
}

// An ESCAPE argument that is empty or longer than one character must fail the statement with
// SQLITE_ERROR, and the thrown SqlException must carry the statement text.
TEST_F(UnicodeFunctionsTest, LikeEscapeMustBeOneCharacter) {
  for (const SqlTemplate sql : {SqlTemplate("SELECT 'a' LIKE 'a' ESCAPE 'ab';"),
                                SqlTemplate("SELECT 'a' LIKE 'a' ESCAPE '';")}) {
    try {
      QueryText(db, sql);
      // Reached only when the query did not throw.
      ADD_FAILURE() << sql.text();
    } catch (const SqlException& error) {
      EXPECT_EQ(error.code(), SQLITE_ERROR) << sql.text();
      EXPECT_EQ(error.sql(), std::string(sql.text()));
    }
  }
}

// The collation is registered for both text encodings of a database.
class NoCaseCollationTest : public UnicodeFunctionsTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(NoCaseCollationTest, OrdersWithoutCaseShorterFirst) {
  // Only the UTF-8 run sets the encoding, and it does so before the first table exists, because
  // SQLite fixes the encoding once the database has content. The other run keeps the connection's
  // default, which the check below expects to be UTF-16.
  if (std::string(GetParam()) == "UTF-8") Prepare(db, "PRAGMA encoding = 'UTF-8';").Execute();
  Prepare(db, "CREATE TABLE word (text TEXT);").Execute();
  for (const char* word : {"пропан", "Бутан", "ПРО", "бутан", "Этан", "а", "Пропан"}) {
    Prepare(db, "INSERT INTO word VALUES (?);").Bind(word).Execute();
  }
  std::string order;
  // Ties under NOCASE fall back to plain text order, so 'Бутан' (U+0411) comes before 'бутан'
  // (U+0431). 'ПРО' comes before 'Пропан' because it matches their common part and is shorter.
  Prepare(db, "SELECT text FROM word ORDER BY text COLLATE NOCASE, text;")
      .ForEachRow([&order](const Statement& row) { order += row.ColumnText(0) + " "; });
  EXPECT_EQ(order, "а Бутан бутан ПРО Пропан пропан Этан ");
  // Only five characters are compared, so a reported "UTF-16le" or "UTF-16be" matches the
  // parameter "UTF-16".
  EXPECT_EQ(QueryText(db, "PRAGMA encoding;").substr(0, 5), std::string(GetParam()).substr(0, 5));
  // 'Пропан' and 'пропан' equal 'ПРОПАН' under NOCASE while 'ПРО' does not, giving 2.
  EXPECT_EQ(QueryText(db, "SELECT count(*) FROM word WHERE text = 'ПРОПАН' COLLATE NOCASE;"), "2");
}

INSTANTIATE_TEST_SUITE_P(Encodings, NoCaseCollationTest, ::testing::Values("UTF-8", "UTF-16"));

TEST(CompareNoCase, ComparesTheCommonPartThenTheLength) {
  struct Case {
    std::u16string a, b;
    int expected;
  };
  const Case cases[] = {
      {u"ПРОПАН", u"пропан", 0},
      {u"про", u"ПРОПАН", -1},
      {u"пропан", u"ПРО", 1},
      {u"бутан", u"АЗОТ", 1},
      {u"", u"", 0},
      {u"", u"a", -1},
      {u"\U0001D11E", u"\U0001D11E", 0},  // a surrogate pair is one character
      {u"Σ", u"ς", 0},                    // final sigma folds like sigma
  };
  for (const Case& c : cases) {
    // Exact -1 and 1 are expected, so CompareNoCase must return those values and not just any
    // number of the right sign. For example, 'бутан' against 'АЗОТ' gives 1 because б folds after
    // а.
    EXPECT_EQ(detail::CompareNoCase(c.a, c.b), c.expected)
        << Utf16ToUtf8(c.a) << " vs " << Utf16ToUtf8(c.b);
  }
}

TEST(RegisterFunctions, AFailedFunctionIsReportedAndTheCollationsStillRegistered) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
  Connection db(raw);
  // Entries 0 and 4 are copied from the real table. The middle entry reuses entry 0's function
  // with 1000 arguments, which is beyond SQLite's argument limit, so its registration fails.
  const detail::SqlFunctionEntry entries[] = {
      detail::UnicodeFunctionEntries()[0],
      {"broken", 1000, detail::UnicodeFunctionEntries()[0].function},  // too many arguments
      detail::UnicodeFunctionEntries()[4],
  };
  EXPECT_NE(detail::RegisterFunctionsAndCollations(raw, entries), SQLITE_OK);
  EXPECT_EQ(QueryText(db, "SELECT unicode_version();"), "5.1.0.12");
  // The expected results show that entry 0 provides unicode_version and that lower is not among
  // the registered entries, so the built-in lower is still in place.
  EXPECT_EQ(QueryText(db, "SELECT lower('ПРОПАН');"), "ПРОПАН");  // still SQLite's ASCII lower
  // The result is 1 only because the NOCASE collation was still replaced after the failed entry:
  // SQLite's own NOCASE folds ASCII only and would give 0.
  EXPECT_EQ(QueryText(db, "SELECT 'ПРОПАН' = 'пропан' COLLATE NOCASE;"), "1");
}

}  // namespace
}  // namespace zeta::DataBase::test
