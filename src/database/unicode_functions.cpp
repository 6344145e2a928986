/*
 * Registers on an SQLite connection a set of Unicode-aware scalar functions and a NOCASE
 * collation, built on ICU or, on Windows, on the win32 text helpers. Each text function reads its
 * argument as UTF-16 through TextArgument, converts it, and returns it through ResultText. The
 * collation and LIKE both walk texts one code point at a time with NextCodePoint and compare code
 * points after Fold, a one-to-one simple fold, so they agree on which characters are equal.
 * kUnicodeFunctions lists the functions, and RegisterFunctionsAndCollations installs them and then
 * the two collations.
 */
#include "database/unicode_functions.h"

#include <sqlite3.h>
#ifndef _WIN32
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>
#endif

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/utf.h"
#ifdef _WIN32
#include "platform/win32_text.h"
#endif

namespace zeta::DataBase {
namespace {

constexpr char kUnicodeVersion[] = "5.1.0.12";
#ifndef _WIN32
constexpr char kRootLocale[] = "";  // case mapping by the root locale's rules, the same everywhere
#endif

// Decodes the code point at text[pos] and advances pos; an unpaired surrogate stands for itself.
char32_t NextCodePoint(std::u16string_view text, std::size_t& pos) {
  // A high surrogate joins the next unit only when that unit is a low surrogate; a lone high
  // surrogate, one at the end, or a lone low surrogate is returned as itself, and pos moves by one
  // unit.
  const char16_t unit = text[pos++];
  if (unit >= 0xD800 && unit <= 0xDBFF && pos < text.size() && text[pos] >= 0xDC00 &&
      text[pos] <= 0xDFFF) {
    const char16_t low = text[pos++];
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x10000 + 0xF400 + 0x200 =
    // U+1F600.
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
           (static_cast<char32_t>(low) - 0xDC00);
  }
  return unit;
}

#ifdef _WIN32
char32_t Fold(char32_t c) { return win32::SimpleFold(c); }
#else
char32_t Fold(char32_t c) {
  // u_foldCase maps one code point to one code point, so the collation and LIKE never see a fold
  // that changes length, unlike fold(x), which uses the full string fold.
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}
#endif

// ---- reading arguments and giving results --------------------------------------------------

// The argument as UTF-16 text; none for NULL, and none with the out-of-memory error set on the
// context when SQLite cannot convert it (the function then returns without a result of its own).
std::optional<std::u16string_view> TextArgument(sqlite3_context* context, sqlite3_value* value) {
  // NULL is tested before conversion, so it gives a NULL result instead of the out-of-memory error
  // below.
  if (sqlite3_value_type(value) == SQLITE_NULL) return std::nullopt;
  const void* text = sqlite3_value_text16(value);
  // The byte count is taken after sqlite3_value_text16, so it measures the UTF-16 form; halving it
  // gives the number of code units.
  const auto units = static_cast<std::size_t>(sqlite3_value_bytes16(value)) / sizeof(char16_t);
  if (text == nullptr) {
    sqlite3_result_error_nomem(context);
    return std::nullopt;
  }
  return std::u16string_view(static_cast<const char16_t*>(text), units);
}

void ResultText(sqlite3_context* context, std::u16string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because every caller passes a
  // local string that dies when the function returns.
  sqlite3_result_text16(context, text.data(), static_cast<int>(text.size() * sizeof(char16_t)),
                        SQLITE_TRANSIENT);
}

#ifndef _WIN32
// Runs an ICU conversion that writes into a buffer, growing the buffer once when ICU asks for
// more. convert(destination, capacity, error) returns the length the result needs.
template <typename Convert>
std::optional<std::u16string> ConvertText(std::u16string_view source, Convert convert,
                                          UErrorCode& error) {
  // Case mapping can lengthen a text (ß uppercases to SS), so the first attempt leaves 16 units of
  // room over the source length.
  std::u16string result(source.size() + 16, u'\0');
  std::int32_t length = convert(result.data(), static_cast<std::int32_t>(result.size()), &error);
  // On overflow ICU has returned the length it needs; error must be reset, because an ICU call
  // entered with a failure code does nothing.
  if (error == U_BUFFER_OVERFLOW_ERROR) {
    error = U_ZERO_ERROR;
    result.assign(static_cast<std::size_t>(length), u'\0');
    length = convert(result.data(), length, &error);
  }
  // Any other failure, including a second overflow, gives none, and error keeps its code for the
  // caller's message.
  if (U_FAILURE(error)) return std::nullopt;
  result.resize(static_cast<std::size_t>(length));
  return result;
}

// A one-argument text function: NULL gives NULL, an ICU failure an SQL error naming it.
template <typename Convert>
void ApplyTextConversion(sqlite3_context* context, sqlite3_value* argument, Convert convert) {
  const std::optional<std::u16string_view> text = TextArgument(context, argument);
  if (!text) return;  // NULL result
  UErrorCode error = U_ZERO_ERROR;
  // convert(*text) builds a writer bound to this source text; ConvertText may call it twice.
  const std::optional<std::u16string> result = ConvertText(*text, convert(*text), error);
  if (!result) {
    // u_errorName gives a constant name, and -1 lets SQLite measure it up to its terminator.
    sqlite3_result_error(context, u_errorName(error), -1);
    return;
  }
  ResultText(context, *result);
}

std::int32_t Length(std::u16string_view text) { return static_cast<std::int32_t>(text.size()); }
#endif

// ---- the SQL functions -------------------------------------------------------------------------

void UnicodeVersionFunction(sqlite3_context* context, int, sqlite3_value**) {
  // SQLITE_STATIC is possible because the constant outlives every call.
  sqlite3_result_text(context, kUnicodeVersion, -1, SQLITE_STATIC);
}

#ifdef _WIN32

// A one-argument text function: NULL gives NULL, a failure of the system an SQL error naming it.
// convert(text, error) gives the result, or none with the reason in error.
template <typename Convert>
void ApplyTextConversion(sqlite3_context* context, sqlite3_value* argument, Convert convert) {
  const std::optional<std::u16string_view> text = TextArgument(context, argument);
  if (!text) return;  // NULL result
  std::string error;
  const std::optional<std::u16string> result = convert(*text, &error);
  if (!result) {
    sqlite3_result_error(context, error.c_str(), -1);
    return;
  }
  ResultText(context, *result);
}

// Case mapping by the invariant locale's rules, the same on every machine.
template <win32::CaseMapping mapping>
void CaseMappingFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  // The mapping is a template argument, so the lambda captures nothing and one instance exists per
  // mapping.
  ApplyTextConversion(context, arguments[0], [](std::u16string_view text, std::string* error) {
    return win32::MapCase(text, mapping, L"", false, error);
  });
}

void LowerFunction(sqlite3_context* context, int count, sqlite3_value** arguments) {
  CaseMappingFunction<win32::CaseMapping::Lower>(context, count, arguments);
}

void UpperFunction(sqlite3_context* context, int count, sqlite3_value** arguments) {
  CaseMappingFunction<win32::CaseMapping::Upper>(context, count, arguments);
}

void TitleFunction(sqlite3_context* context, int count, sqlite3_value** arguments) {
  CaseMappingFunction<win32::CaseMapping::Title>(context, count, arguments);
}

void FoldFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  ApplyTextConversion(context, arguments[0], [](std::u16string_view text, std::string*) {
    // FullFold reports no failure, so error is never filled on this path.
    return std::optional<std::u16string>(win32::FullFold(text));
  });
}

// Canonical decomposition, then every non-spacing mark dropped, then composition again, so that
// "é" becomes "e" and "й" becomes "и".
void UnaccentFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  ApplyTextConversion(context, arguments[0], [](std::u16string_view text, std::string* error) {
    const std::optional<std::u16string> decomposed = win32::Normalize(text, false, error);
    if (!decomposed) return decomposed;
    std::u16string bare;
    // The loop steps by code point, so a surrogate pair is kept or dropped whole; start..pos spans
    // the units of one code point.
    for (std::size_t pos = 0; pos < decomposed->size();) {
      const std::size_t start = pos;
      const char32_t c = NextCodePoint(*decomposed, pos);
      if (!win32::IsNonSpacingMark(c)) bare.append(*decomposed, start, pos - start);
    }
    return win32::Normalize(bare, true, error);
  });
}

#else

void LowerFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  ApplyTextConversion(context, arguments[0], [](std::u16string_view text) {
    // The writer captures a view into SQLite's argument, which stays valid for the whole function
    // call.
    return [text](UChar* out, std::int32_t capacity, UErrorCode* error) {
      return u_strToLower(out, capacity, text.data(), Length(text), kRootLocale, error);
    };
  });
}

void UpperFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  ApplyTextConversion(context, arguments[0], [](std::u16string_view text) {
    return [text](UChar* out, std::int32_t capacity, UErrorCode* error) {
      return u_strToUpper(out, capacity, text.data(), Length(text), kRootLocale, error);
    };
  });
}

void FoldFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  ApplyTextConversion(context, arguments[0], [](std::u16string_view text) {
    return [text](UChar* out, std::int32_t capacity, UErrorCode* error) {
      return u_strFoldCase(out, capacity, text.data(), Length(text), U_FOLD_CASE_DEFAULT, error);
    };
  });
}

void TitleFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  ApplyTextConversion(context, arguments[0], [](std::u16string_view text) {
    return [text](UChar* out, std::int32_t capacity, UErrorCode* error) {
      // With a null break iterator ICU uses its default word breaking to find where each
      // title-cased word begins.
      return u_strToTitle(out, capacity, text.data(), Length(text), nullptr, kRootLocale, error);
    };
  });
}

// Canonical decomposition, then every non-spacing mark dropped, then composition again, so that
// "é" becomes "e" and "й" becomes "и".
std::optional<std::u16string> RemoveAccents(std::u16string_view text, UErrorCode& error) {
  // Both getters share one error; an ICU getter entered with a failure returns at once, so the
  // single check below covers both.
  const UNormalizer2* decompose = unorm2_getNFDInstance(&error);
  const UNormalizer2* compose = unorm2_getNFCInstance(&error);
  if (U_FAILURE(error)) return std::nullopt;
  // normalize writes into the outer error, so a failure's name reaches UnaccentFunction's message.
  const auto normalize = [&error](const UNormalizer2* normalizer, std::u16string_view source) {
    return ConvertText(
        source,
        [normalizer, source](UChar* out, std::int32_t capacity, UErrorCode* status) {
          return unorm2_normalize(normalizer, source.data(), Length(source), out, capacity, status);
        },
        error);
  };
  const std::optional<std::u16string> decomposed = normalize(decompose, text);
  if (!decomposed) return std::nullopt;
  std::u16string bare;
  for (std::size_t pos = 0; pos < decomposed->size();) {
    const std::size_t start = pos;
    const char32_t c = NextCodePoint(*decomposed, pos);
    // Only general category Mn is dropped; spacing marks (Mc) and enclosing marks (Me) stay.
    if (u_charType(static_cast<UChar32>(c)) != U_NON_SPACING_MARK) {
      bare.append(*decomposed, start, pos - start);
    }
  }
  return normalize(compose, bare);
}

void UnaccentFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  // A NULL argument gives NULL; a failed conversion has already set the out-of-memory error.
  const std::optional<std::u16string_view> text = TextArgument(context, arguments[0]);
  if (!text) return;
  UErrorCode error = U_ZERO_ERROR;
  const std::optional<std::u16string> result = RemoveAccents(*text, error);
  if (!result) {
    sqlite3_result_error(context, u_errorName(error), -1);
    return;
  }
  ResultText(context, *result);
}

#endif

void LikeFunction(sqlite3_context* context, int argumentCount, sqlite3_value** arguments) {
  const std::optional<std::u16string_view> pattern = TextArgument(context, arguments[0]);
  const std::optional<std::u16string_view> text = TextArgument(context, arguments[1]);
  // Zero stands for no escape character, so U+0000 itself cannot serve as one.
  char32_t escape = 0;
  if (argumentCount == 3) {
    const std::optional<std::u16string_view> escapeText = TextArgument(context, arguments[2]);
    // The escape is checked before the pattern and text, so like('a', 'a', 'xy') and like(NULL,
    // 'a', 'xy') both give the error below.
    if (!escapeText) return;  // NULL result, as SQLite's own LIKE gives
    std::size_t pos = 0;
    if (!escapeText->empty()) escape = NextCodePoint(*escapeText, pos);
    // Exactly one code point is required: a surrogate pair counts as one character, while an empty
    // text or two characters fail.
    if (escapeText->empty() || pos != escapeText->size()) {
      sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
      return;
    }
  }
  if (!pattern || !text) return;
  // SQLite turns X LIKE Y into like(Y, X), so the pattern comes first here.
  sqlite3_result_int(context, detail::LikeNoCase(*pattern, *text, escape) ? 1 : 0);
}

// ---- the collation -----------------------------------------------------------------------------

// SQLite hands a collation the texts where they lie in the record, which need not be aligned for
// char16_t; such a text is copied into storage first.
std::u16string_view Utf16Text(const void* data, int bytes, std::u16string& storage) {
  // An odd trailing byte is dropped by the division.
  const std::size_t units = static_cast<std::size_t>(bytes) / sizeof(char16_t);
  if (reinterpret_cast<std::uintptr_t>(data) % alignof(char16_t) == 0) {
    return std::u16string_view(static_cast<const char16_t*>(data), units);
  }
  storage.resize(units);
  std::memcpy(storage.data(), data, units * sizeof(char16_t));
  return storage;
}

int CollateUtf16(void*, int bytesA, const void* a, int bytesB, const void* b) {
  // The storage strings may own the text the views point to, so they must live until CompareNoCase
  // returns.
  std::u16string storageA;
  std::u16string storageB;
  return detail::CompareNoCase(Utf16Text(a, bytesA, storageA), Utf16Text(b, bytesB, storageB));
}

int CollateUtf8(void*, int bytesA, const void* a, int bytesB, const void* b) {
  // UTF-8 texts are converted to UTF-16 so that both collations share CompareNoCase and sort
  // alike.
  const std::u16string textA =
      Utf8ToUtf16(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(bytesA)));
  const std::u16string textB =
      Utf8ToUtf16(std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(bytesB)));
  return detail::CompareNoCase(textA, textB);
}

// SQLite finds a function by name and argument count, so like needs one entry for the two-argument
// form and one for the ESCAPE form.
constexpr detail::SqlFunctionEntry kUnicodeFunctions[] = {
    {"unicode_version", 0, UnicodeVersionFunction},
    {"like", 2, LikeFunction},
    {"like", 3, LikeFunction},
    {"fold", 1, FoldFunction},
    {"lower", 1, LowerFunction},
    {"upper", 1, UpperFunction},
    {"title", 1, TitleFunction},
    {"unaccent", 1, UnaccentFunction},
};

// ---- LIKE matching -----------------------------------------------------------------------------

struct LikeToken {
  enum class Kind { Character, AnyOne, AnySequence } kind;
  // folded is meaningful only for Character tokens; wildcard tokens leave it zero.
  char32_t folded = 0;
};

// The pattern as tokens; none when it ends in a lone escape character (which matches nothing).
std::optional<std::vector<LikeToken>> ParseLikePattern(std::u16string_view pattern,
                                                       char32_t escape) {
  std::vector<LikeToken> tokens;
  for (std::size_t pos = 0; pos < pattern.size();) {
    const char32_t c = NextCodePoint(pattern, pos);
    // The character after an escape becomes a literal even when it is % or _; with escape '\',
    // "50\%" parses as '5', '0' and a literal '%'.
    if (escape != 0 && c == escape) {
      // A pattern ending in a lone escape makes LikeNoCase return false for every text.
      if (pos == pattern.size()) return std::nullopt;
      tokens.push_back({LikeToken::Kind::Character, Fold(NextCodePoint(pattern, pos))});
    } else if (c == U'%') {
      tokens.push_back({LikeToken::Kind::AnySequence});
    } else if (c == U'_') {
      tokens.push_back({LikeToken::Kind::AnyOne});
    } else {
      tokens.push_back({LikeToken::Kind::Character, Fold(c)});
    }
  }
  return tokens;
}

}  // namespace

namespace detail {

// Example: "ABc" against "abcd" folds equal for three characters, then only b has more left,
// giving 0 - 1 = -1.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  std::size_t posA = 0;
  std::size_t posB = 0;
  // Folded code points compare numerically, so the order is code point order after folding, not a
  // language's alphabetical order.
  while (posA < a.size() && posB < b.size()) {
    const char32_t foldedA = Fold(NextCodePoint(a, posA));
    const char32_t foldedB = Fold(NextCodePoint(b, posB));
    if (foldedA != foldedB) return foldedA < foldedB ? -1 : 1;
  }
  const bool restA = posA < a.size();
  const bool restB = posB < b.size();
  return static_cast<int>(restA) - static_cast<int>(restB);
}

bool LikeNoCase(std::u16string_view pattern, std::u16string_view text, char32_t escape) {
  const std::optional<std::vector<LikeToken>> tokens = ParseLikePattern(pattern, escape);
  if (!tokens) return false;
  std::vector<char32_t> folded;
  // The text is folded once up front, so backtracking never folds a character twice.
  for (std::size_t pos = 0; pos < text.size();) folded.push_back(Fold(NextCodePoint(text, pos)));

  // Greedy matching that backtracks only to the last '%': a later '%' can absorb whatever an
  // earlier one would have, so no earlier choice needs revisiting.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // p indexes tokens and t folded characters; resumeText is the text position from which the last
  // % began absorbing.
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t lastAnySequence = kNone;
  std::size_t resumeText = 0;
  const std::vector<LikeToken>& pat = *tokens;
  // Example: pattern "a%c", text "abxc": 'a' matches, % records p=1 and resume 1, 'c' fails on b
  // and x with resume moved to 2 and 3, then matches c at t=3, leaving p=3, the pattern's end.
  while (t < folded.size()) {
    if (p < pat.size() &&
        (pat[p].kind == LikeToken::Kind::AnyOne ||
         (pat[p].kind == LikeToken::Kind::Character && pat[p].folded == folded[t]))) {
      ++p;
      ++t;
    } else if (p < pat.size() && pat[p].kind == LikeToken::Kind::AnySequence) {
      lastAnySequence = p++;
      resumeText = t;
    } else if (lastAnySequence != kNone) {
      // On a mismatch the last % absorbs one more character and matching restarts just after it.
      p = lastAnySequence + 1;
      t = ++resumeText;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p].kind == LikeToken::Kind::AnySequence) ++p;
  // A trailing % may match nothing, so an empty text matches "%" but not "_".
  return p == pat.size();
}

std::span<const SqlFunctionEntry> UnicodeFunctionEntries() { return kUnicodeFunctions; }

int RegisterFunctionsAndCollations(sqlite3* db, std::span<const SqlFunctionEntry> functions) {
  int functionResult = SQLITE_OK;
  for (const SqlFunctionEntry& entry : functions) {
    // SQLITE_ANY registers the function for every text encoding; SQLITE_DETERMINISTIC lets SQLite
    // use it in index expressions and evaluate it once for constant arguments.
    functionResult = sqlite3_create_function_v2(db, entry.name, entry.argumentCount,
                                                SQLITE_ANY | SQLITE_DETERMINISTIC, nullptr,
                                                entry.function, nullptr, nullptr, nullptr);
    if (functionResult != SQLITE_OK) break;
  }
  // Both collations are attempted even after a function failed; SQLite uses the one whose encoding
  // matches the text it compares and converts otherwise.
  const int utf8Result =
      sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, CollateUtf8, nullptr);
  const int utf16Result =
      sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF16, nullptr, CollateUtf16, nullptr);
  // Failures are reported in this order: functions, then the UTF-8 collation, then the UTF-16 one.
  if (functionResult != SQLITE_OK) return functionResult;
  if (utf8Result != SQLITE_OK) return utf8Result;
  return utf16Result;
}

}  // namespace detail

int RegisterUnicodeFunctions(sqlite3* db) {
  return detail::RegisterFunctionsAndCollations(db, kUnicodeFunctions);
}

}  // namespace zeta::DataBase
