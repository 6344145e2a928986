// Compiles the Russian string table (strings_ru.inc) into the program.
#include "platform/string_table.h"

namespace zeta {
namespace {

constexpr StringEntry kRussianStrings[] = {
#define ZETA_STRING(id, text) {id, text},
#include "strings_ru.inc"
#undef ZETA_STRING
};

}  // namespace

std::span<const StringEntry> BuiltInStrings() { return kRussianStrings; }

}  // namespace zeta
