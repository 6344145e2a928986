#pragma once
// Names for the string-table ids the code refers to (texts in resources/strings_ru.inc).
// Add an id here when code starts to use it.

#include <cstdint>

namespace zeta::ids {

inline constexpr std::int32_t kNoMessages = 157;    // "\r\n \tПредупреждений и ошибок нет."
inline constexpr std::int32_t kErrorLine = 158;     // "%i.  Ошибка! \r\n\t%s\r\n"
inline constexpr std::int32_t kWarningLine = 159;   // "%i. Предупреждение! \r\n\t%s\r\n"
inline constexpr std::int32_t kInfoLine = 160;      // "%i. Информация! \r\n\t%s\r\n"
inline constexpr std::int32_t kErrorCaption = 161;  // "Ошибка!"
// "БД более поздней версии чем поддерживается приложением"
inline constexpr std::int32_t kDatabaseNewerThanProgram = 354;

inline constexpr std::int32_t kConditionsComponent = 373;      // "Компонент"
inline constexpr std::int32_t kConditionsConcentration = 374;  // "Концентрация"
inline constexpr std::int32_t kConditionsUncertainty = 375;    // "Расшир. неопр-ть"
inline constexpr std::int32_t kConditionsNewName = 376;        // "Имя компонента"

}  // namespace zeta::ids
