#pragma once
// A sequence of records in which a row known to hold a default-constructed record costs one index
// entry (4 bytes) instead of a full record. The chromatogram file's peak tables and column
// descriptions are kept in it: an `item` or `column` element without values is 7 to 9 bytes of XML,
// and kept as a full record it would cost 15 to 30 times its size in memory.
//
// To its users it reads like a std::vector of records: size, indexing, const iteration, push_back,
// copying and comparison by value, and moving never throws (a vector of channels moves its
// channels when it grows, instead of copying their samples). Only AppendDefault() stores a row
// compactly; push_back always keeps the record it is given, so a value such as -0.0, which compares
// equal to 0.0, is never replaced by the default. Writing through the non-const operator[] gives a
// compact row a record of its own. As with a vector, a reference to a record lasts until the next
// push_back or write to a compact row, either of which may move the records. An empty list
// allocates nothing.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zeta {

template <typename Record>
class RecordList {
 public:
  using value_type = Record;
  using size_type = std::size_t;
  using reference = const Record&;
  using const_reference = const Record&;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    using pointer = const Record*;
    using reference = const Record&;

    const_iterator() = default;
    reference operator*() const { return (*list_)[index_]; }
    pointer operator->() const { return &(*list_)[index_]; }
    reference operator[](difference_type offset) const { return *(*this + offset); }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++index_;
      return old;
    }
    const_iterator& operator--() {
      --index_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator old = *this;
      --index_;
      return old;
    }
    const_iterator& operator+=(difference_type offset) {
      index_ = static_cast<size_type>(static_cast<difference_type>(index_) + offset);
      return *this;
    }
    const_iterator& operator-=(difference_type offset) { return *this += -offset; }
    friend const_iterator operator+(const_iterator it, difference_type offset) {
      return it += offset;
    }
    friend const_iterator operator+(difference_type offset, const_iterator it) {
      return it += offset;
    }
    friend const_iterator operator-(const_iterator it, difference_type offset) {
      return it -= offset;
    }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

   private:
    friend class RecordList;
    const_iterator(const RecordList* list, size_type index) : list_(list), index_(index) {}
    const RecordList* list_ = nullptr;
    size_type index_ = 0;
  };
  using iterator = const_iterator;

  RecordList() = default;
  RecordList(std::initializer_list<Record> records) {
    reserve(records.size());
    for (const Record& record : records) push_back(record);
  }

  size_type size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  void reserve(size_type rows) { rows_.reserve(rows); }
  void clear() {
    rows_.clear();
    records_.clear();
  }

  void push_back(const Record& record) { Append(record); }
  void push_back(Record&& record) { Append(std::move(record)); }
  // Appends a row holding Record{} without storing a record for it.
  void AppendDefault() {
    CheckRoom();
    rows_.push_back(kDefaultRow);
  }

  const Record& operator[](size_type index) const {
    const std::uint32_t row = rows_[index];
    return row == kDefaultRow ? DefaultRecord() : records_[row];
  }
  Record& operator[](size_type index) {
    std::uint32_t& row = rows_[index];
    if (row == kDefaultRow) {
      records_.emplace_back();
      row = static_cast<std::uint32_t>(records_.size() - 1);
    }
    return records_[row];
  }
  const Record& front() const { return (*this)[0]; }
  const Record& back() const { return (*this)[size() - 1]; }

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Rows that hold a record of their own (the rest are default rows).
  size_type storedRecords() const { return records_.size(); }

  friend bool operator==(const RecordList& a, const RecordList& b) {
    if (a.size() != b.size()) return false;
    for (size_type i = 0; i < a.size(); ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  static constexpr std::uint32_t kDefaultRow = std::numeric_limits<std::uint32_t>::max();

  static const Record& DefaultRecord() {
    static const Record record{};
    return record;
  }

  // Rows index the records with 32 bits; a list cannot hold 4 Gi rows (the files it reads are far
  // from it: each row is an element of at least 7 bytes).
  void CheckRoom() const {
    if (rows_.size() >= kDefaultRow) throw std::length_error("RecordList: too many rows");
  }

  template <typename Value>
  void Append(Value&& record) {
    CheckRoom();
    records_.push_back(std::forward<Value>(record));
    rows_.push_back(static_cast<std::uint32_t>(records_.size() - 1));
  }

  std::vector<std::uint32_t> rows_;  // per row: its index in records_, or kDefaultRow
  std::vector<Record> records_;
};

}  // namespace zeta
