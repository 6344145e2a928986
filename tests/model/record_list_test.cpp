// RecordList: default rows cost an index entry, yet the list reads and compares like a vector of
// records, and writing to a default row gives it a record of its own.
#include "model/record_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zeta {
namespace {

struct Row {
  double value = 0.0;
  std::string text;
  bool operator==(const Row&) const = default;
};

TEST(RecordList, DefaultRowsReadAsDefaultRecordsWithoutStoringThem) {
  RecordList<Row> list;
  list.AppendDefault();
  list.push_back({1.5, "a"});
  list.AppendDefault();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.storedRecords(), 1u);
  EXPECT_EQ(list[0], Row{});
  EXPECT_EQ(list[1], (Row{1.5, "a"}));
  std::vector<Row> rows(list.begin(), list.end());
  EXPECT_EQ(rows, (std::vector<Row>{Row{}, {1.5, "a"}, Row{}}));
  // A list whose default rows are stored records compares equal.
  EXPECT_EQ(list, (RecordList<Row>{Row{}, {1.5, "a"}, Row{}}));
  EXPECT_NE(list, (RecordList<Row>{Row{}, {1.5, "a"}}));
}

TEST(RecordList, PushBackKeepsAValueThatComparesEqualToTheDefault) {
  RecordList<Row> list;
  list.push_back({-0.0, ""});
  EXPECT_EQ(list.storedRecords(), 1u);
  EXPECT_TRUE(std::signbit(list[0].value));
}

TEST(RecordList, WritingToADefaultRowGivesItARecordOfItsOwn) {
  RecordList<Row> list;
  for (int i = 0; i < 1000; ++i) list.AppendDefault();
  list[0].text = "first";
  for (std::size_t i = 1; i < list.size(); ++i) list[i].value = static_cast<double>(i);
  EXPECT_EQ(list.storedRecords(), 1000u);
  const RecordList<Row>& constList = list;
  EXPECT_EQ(constList[0], (Row{0.0, "first"}));
  EXPECT_EQ(constList[999], (Row{999.0, ""}));
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.storedRecords(), 0u);
}

}  // namespace
}  // namespace zeta
