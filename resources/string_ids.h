#pragma once
// Names for the string-table ids the code refers to (texts in resources/strings_ru.inc, the
// same ids in every language). Add an id here when code starts to use it; code names a text only
// through these names, never by its number.

#include <cstdint>

namespace zeta::ids {

inline constexpr std::int32_t kNoMessages = 157;  // "\r\n \tПредупреждений и ошибок нет."
inline constexpr std::int32_t kErrorLine = 158;    // "%i.  Ошибка! \r\n\t%s\r\n"
inline constexpr std::int32_t kWarningLine = 159;  // "%i. Предупреждение! \r\n\t%s\r\n"
inline constexpr std::int32_t kInfoLine = 160;     // "%i. Информация! \r\n\t%s\r\n"
inline constexpr std::int32_t kErrorCaption = 161;  // "Ошибка!"
inline constexpr std::int32_t kPeakNotFound = 118;  // "Пик '%s' не найден в таблице компонентов!"
// "БД более поздней версии чем поддерживается приложением"
inline constexpr std::int32_t kDatabaseNewerThanProgram = 354;
inline constexpr std::int32_t kYes = 242;  // "да"
inline constexpr std::int32_t kNo = 243;   // "нет"

// Calculation run: numbers of chromatograms
inline constexpr std::int32_t kNeedFiveCalibrations = 318;
inline constexpr std::int32_t kNeedThreeCalibrations = 319;
inline constexpr std::int32_t kNeedTwoAnalyses = 322;
inline constexpr std::int32_t kNeedOneAnalysis = 323;

inline constexpr std::int32_t kConditionsComponent = 373;      // "Компонент"
inline constexpr std::int32_t kConditionsConcentration = 374;  // "Концентрация"
inline constexpr std::int32_t kConditionsUncertainty = 375;    // "Расшир. неопр-ть"
inline constexpr std::int32_t kConditionsNewName = 376;        // "Имя компонента"

// GOST 10679-76 method (texts in resources/strings_ru.inc)
inline constexpr std::int32_t k76TooManyChromatograms = 377;
inline constexpr std::int32_t k76ChromatogramsUsed = 378;
inline constexpr std::int32_t k76ChromatogramUsedLine = 379;
inline constexpr std::int32_t kNoSensitivityCoefficient = 380;
inline constexpr std::int32_t kOnlyInOneChromatogram = 381;
inline constexpr std::int32_t k76DiscrepancyExceeded = 382;
inline constexpr std::int32_t k76Table5Clause = 383;
inline constexpr std::int32_t k76BelowPointOne = 384;
inline constexpr std::int32_t kNoUsableCoefficientInChromatogram = 385;
inline constexpr std::int32_t kPeaksCombined = 386;

// Information pages: column captions of the chromatogram's peaks and of the mixture's components
inline constexpr std::int32_t kInfoColumnNumber = 174;         // "№"
inline constexpr std::int32_t kInfoColumnPeak = 175;           // "Пик"
inline constexpr std::int32_t kInfoColumnChannel = 176;        // "Канал"
inline constexpr std::int32_t kInfoColumnArea = 177;           // "Площадь"
inline constexpr std::int32_t kInfoColumnConcentration = 178;  // "Концентрация"
inline constexpr std::int32_t kInfoColumnRetention = 179;      // "Время выхода, мин"
inline constexpr std::int32_t kInfoColumnComponent = 180;      // "Компонент"
inline constexpr std::int32_t kInfoColumnMixtureConc = 181;  // "Концентрация, моль%"
inline constexpr std::int32_t kInfoColumnMixtureUnc = 182;  // "Неопределенность, %отн"

// Physical properties: density, vapour pressure, octane number, molar mass and their page
inline constexpr std::int32_t kPropsColumnNumber = 174;       // "№"
inline constexpr std::int32_t kPropsColumnComponent = 183;    // "Компонент"
inline constexpr std::int32_t kPropsColumnConcMass = 194;     // "Конц, масс.%"
inline constexpr std::int32_t kPropsColumnConcMole = 195;     // "Конц, мол.%"
inline constexpr std::int32_t kPropsColumnHasDensity = 308;   // "П"
inline constexpr std::int32_t kPropsColumnHasFugacity = 309;  // "Д"
inline constexpr std::int32_t kPropsColumnHasOctane = 310;    // "О"
inline constexpr std::int32_t kDensityDataMissing = 311;      // density: no tabulated value
inline constexpr std::int32_t kPressureIndexMissing = 312;    // start pressure off the grid
inline constexpr std::int32_t kVapourPressureNotFound = 313;  // walk left the grid
inline constexpr std::int32_t kFugacityDataMissing = 314;     // fugacity: no tabulated value
inline constexpr std::int32_t kDensityUncertaintyMissing = 315;
inline constexpr std::int32_t kPressureUncertaintyMissing = 316;

// Result pages (concentrations and calibration): column captions
inline constexpr std::int32_t kColumnCalibConcMole = 387;   // "Град. конц-ия, мол.%"
inline constexpr std::int32_t kColumnCalibConcMass = 388;   // "Град. конц-ия, масс.%"
inline constexpr std::int32_t kColumnMeanCoef = 389;        // "К сред."
inline constexpr std::int32_t kColumnRelativeRange = 390;   // "Отн. размах(R)"
inline constexpr std::int32_t kColumnRangeTolerance = 391;  // "Допуск (R*)"
inline constexpr std::int32_t kColumnVerdict = 392;         // "Соотв."
inline constexpr std::int32_t kColumnDifference = 393;      // "Расхождение"
inline constexpr std::int32_t kColumnNorm = 394;            // "Норматив"
inline constexpr std::int32_t kColumnTableCoef = 395;       // "Коэфф. ч. табл."
inline constexpr std::int32_t kColumnCoefDiff = 396;        // "Разность (Kср - Kт)"
inline constexpr std::int32_t kColumnMeanMole = 397;        // "Средн конц, мол.%"
inline constexpr std::int32_t kColumnDiscrMole = 398;       // "Расхожд, мол.%"
inline constexpr std::int32_t kColumnToleranceMole = 399;   // "Допуск, мол.%"
inline constexpr std::int32_t kColumnUncMole = 400;         // "Р. неопр, мол.%"
inline constexpr std::int32_t kColumnMeanMass = 401;        // "Средн конц, масс.%"
inline constexpr std::int32_t kColumnUncMass = 402;         // "Р. неопр, мас. %"
inline constexpr std::int32_t kColumnAvgMass = 403;         // "Ср. конц, масс.%"
inline constexpr std::int32_t kColumnAvgMole = 404;         // "Ср. конц, мол.%"
inline constexpr std::int32_t kColumnDiscrPercent = 405;    // "Расхождение, %"
inline constexpr std::int32_t kColumnRepeatPercent = 406;   // "Предел повтор, %"
inline constexpr std::int32_t kColumnRelError = 407;  // "Отн. погрешность, масс%"
inline constexpr std::int32_t kColumnDiscrMass = 408;   // "Расхожд, масс.%"
inline constexpr std::int32_t kColumnRepeatMass = 409;  // "Предел повтор, масс.%"
inline constexpr std::int32_t kColumnConcVolume = 410;  // "Конц, об.%"
inline constexpr std::int32_t kColumnExpandedUncMass = 411;  // "Абс. расш. неопр, масс.%"

// GOST R 54484-2011 method and the calibration points
inline constexpr std::int32_t k54484SetStandard = 412;
inline constexpr std::int32_t k54484Caption = 413;
inline constexpr std::int32_t k54484StandardNotFound = 414;
inline constexpr std::int32_t k54484TooManyCalibrations = 415;
inline constexpr std::int32_t k54484CalibrationsDiffer = 416;
inline constexpr std::int32_t k54484ChecksDiffer = 417;
inline constexpr std::int32_t k54484RelativeCoefficientOf = 418;
inline constexpr std::int32_t k54484RelativeCoefficientClause = 419;
inline constexpr std::int32_t k54484CoefficientOf = 420;
inline constexpr std::int32_t k54484CoefficientClause = 421;
inline constexpr std::int32_t k54484RangeLine = 422;
inline constexpr std::int32_t k54484LimitLine = 423;
inline constexpr std::int32_t k54484TooManyAnalyses = 424;
inline constexpr std::int32_t k54484AnalysisUsedLine = 425;
inline constexpr std::int32_t k54484AnalysesDiffer = 426;
inline constexpr std::int32_t k54484MoleSum = 427;
inline constexpr std::int32_t k54484ChromatogramClause = 428;
inline constexpr std::int32_t k54484ResultRejected = 429;
inline constexpr std::int32_t k54484ResultRejectedLine = 430;
inline constexpr std::int32_t kCalibrationPointRefused = 431;

// GOST 33012-2014 method B (also uses 378 to 381, 384 to 386)
inline constexpr std::int32_t k33012TooManyChromatograms = 432;
inline constexpr std::int32_t k33012AbovePoint998 = 433;
inline constexpr std::int32_t k33012Clause19_5 = 434;
inline constexpr std::int32_t k33012DiscrepancyExceeded = 435;
inline constexpr std::int32_t k33012Clause19_2 = 436;
inline constexpr std::int32_t k33012SumRow = 437;
inline constexpr std::int32_t kPeakAreaNotFinite = 438;

// Failures of a user's action (a button, a menu command, a host callback)
inline constexpr std::int32_t kFailureCaption = 439;
inline constexpr std::int32_t kUnknownFailure = 440;

// Numbers from outside that no method can use
inline constexpr std::int32_t kNegativePeakArea = 441;
inline constexpr std::int32_t kCalibrationPointNotFinite = 442;

// The host database reader and the chromatogram and mixture lists
inline constexpr std::int32_t kFileLoadFailed = 351;  // "Ошибка загрузки файла: '%s'"
inline constexpr std::int32_t kMixtureTypeUndetermined = 353;  // "Не удалось определить тип..."
inline constexpr std::int32_t kListColumnNumber = 174;        // "№"
inline constexpr std::int32_t kListColumnFileName = 119;      // "Имя файла"
inline constexpr std::int32_t kListColumnSample = 120;        // "Проба"
inline constexpr std::int32_t kListColumnMethod = 223;        // "Метод"
inline constexpr std::int32_t kListColumnMixture = 224;       // "Смесь"
inline constexpr std::int32_t kListColumnRole = 225;          // "Тип расчёта"
inline constexpr std::int32_t kMixtureColumnName = 346;       // "Имя"
inline constexpr std::int32_t kMixtureColumnCylinder = 347;   // "Баллон"
inline constexpr std::int32_t kMixtureColumnType = 348;       // "Тип"
inline constexpr std::int32_t kMixtureColumnReleased = 349;   // "Дата выпуска"
inline constexpr std::int32_t kMixtureColumnExpires = 350;    // "Действителен до"
inline constexpr std::int32_t kHostDatabaseUnknown = 443;     // the host gave no database URI
inline constexpr std::int32_t kListColumnAnalysisDate = 444;  // "Дата анализа"

// GOST 10679-2019 method (also uses 118, 242, 243, 378, 379, 385, 386, 418, 431, 438, 441, 442)
inline constexpr std::int32_t k2019NoButaneInTable = 450;
inline constexpr std::int32_t k2019ComponentQuoted = 451;
inline constexpr std::int32_t k2019NotInCalibration = 452;
inline constexpr std::int32_t k2019NeedCalibration = 453;
inline constexpr std::int32_t k2019ExactlyOneCalibration = 454;
inline constexpr std::int32_t k2019NeedThreeCalibrations = 455;
inline constexpr std::int32_t k2019CalibrationsDiffer = 456;
inline constexpr std::int32_t k2019CoefficientOf = 457;
inline constexpr std::int32_t k2019AppendixClause = 458;
inline constexpr std::int32_t k2019RangeLine = 459;
inline constexpr std::int32_t k2019LimitLine = 460;
inline constexpr std::int32_t k2019Table6Clause = 461;
inline constexpr std::int32_t k2019Table6Tolerance = 462;
inline constexpr std::int32_t k2019Table6DiffLine = 463;
inline constexpr std::int32_t k2019NotCalibrated = 464;
inline constexpr std::int32_t k2019TabulatedUsed = 465;
inline constexpr std::int32_t k2019NoCoefficient = 466;
inline constexpr std::int32_t k2019SumOutOfRange = 467;
inline constexpr std::int32_t k2019SumChromatogram = 468;
inline constexpr std::int32_t k2019SumValue = 469;
inline constexpr std::int32_t k2019NotInAllAnalyses = 470;
inline constexpr std::int32_t k2019NoConcentration = 471;
inline constexpr std::int32_t k2019OutOfRange = 472;
inline constexpr std::int32_t k2019RangeMole = 473;
inline constexpr std::int32_t k2019ValueMole = 474;
inline constexpr std::int32_t k2019RangeMass = 475;
inline constexpr std::int32_t k2019ValueMass = 476;
inline constexpr std::int32_t k2019MassOutsideTable7 = 477;
inline constexpr std::int32_t k2019MoleOutsideTable7 = 478;
inline constexpr std::int32_t k2019SumRow = 479;
inline constexpr std::int32_t k2019TooManyAnalyses = 480;

// Conditionally-constant components in the concentration table
inline constexpr std::int32_t kConditionUnknownComponent = 481;
inline constexpr std::int32_t kConditionConcentrationUnusable = 482;

// The report document (170, 171, 324 to 341 and 355 are texts of the established table)
inline constexpr std::int32_t kReportNormalized = 170;  // "Нормализованная конц"
inline constexpr std::int32_t kReportNotNormalized = 171;  // "Не нормализованная конц"
inline constexpr std::int32_t kReportUnitsMole = 324;       // "мол.%"
inline constexpr std::int32_t kReportUnitsMass = 325;       // "масс.%"
inline constexpr std::int32_t kReportAnalysisColumn = 326;  // "Ан%i, %s"
inline constexpr std::int32_t kReportNeedsResults = 327;    // no valid results
inline constexpr std::int32_t kReportMethod54484Rel = 328;  // method names 328, 330 to 338
inline constexpr std::int32_t kReportNoStandard = 329;  // "< КОМПОНЕНТ НЕ ЗАДАН! >"
inline constexpr std::int32_t kReportMethod54484Abs = 330;
inline constexpr std::int32_t kReportMethod33012 = 331;
inline constexpr std::int32_t kReportMethod10679_76Tcd = 332;
inline constexpr std::int32_t kReportMethod10679_76Fid = 333;
inline constexpr std::int32_t kReportMethod2019RelTcd = 334;
inline constexpr std::int32_t kReportMethod2019RelFid = 335;
inline constexpr std::int32_t kReportMethod2019NoneTcd = 336;
inline constexpr std::int32_t kReportMethod2019NoneFid = 337;
inline constexpr std::int32_t kReportMethod2019Abs = 338;
inline constexpr std::int32_t kReportGost28656 = 339;    // "ГОСТ 28656-2019"
inline constexpr std::int32_t kReportOctaneEN589 = 340;  // "ГОСТ EN 589-2014"
inline constexpr std::int32_t kReportOctane52087 = 341;  // "ГОСТ Р 52087-2018"
inline constexpr std::int32_t kReportOctane34858 = 355;  // "ГОСТ 34858-2022"
inline constexpr std::int32_t kReportFailed = 550;  // "Отчет не сформирован.\r\n%s"

// GOST 10679-2019 metrological evaluation (183 "Компонент", 356 "Град. коэф-т" and 393
// "Расхождение" are texts of the established table)
inline constexpr std::int32_t kEvaluationFileUnreadable = 560;
inline constexpr std::int32_t kMetricsConcMass = 561;       // "Конц., %масс."
inline constexpr std::int32_t kMetricsConcMole = 562;       // "Конц., %мол."
inline constexpr std::int32_t kMetricsConcVolume = 563;     // "Конц., %об"
inline constexpr std::int32_t kMetricsDiscrepancy = 564;    // "Расхожд., %s"
inline constexpr std::int32_t kMetricsRepeatability = 565;  // "Предел повтор., %s"
inline constexpr std::int32_t kMetricsCriticalRange = 566;  // "Крит. диапазон, %s"
inline constexpr std::int32_t kMetricsUncertainty = 567;  // "Абс. расш. неопр-ть, %s"
inline constexpr std::int32_t kMetricsAnalysisColumn = 568;  // "Конц. X%d, %s"
inline constexpr std::int32_t kMetricsUnitMass = 569;        // "%масс."
inline constexpr std::int32_t kMetricsUnitMole = 570;        // "%мол."
inline constexpr std::int32_t kMetricsSumRow = 571;          // "Конц., сумм."
inline constexpr std::int32_t kGradInfoCoef = 572;           // "Коэф-т чувст."
inline constexpr std::int32_t kGradInfoAcceptable = 573;     // "Приемлемость"
inline constexpr std::int32_t kGradInfoTableCoef = 574;      // "Коэф-т чувст. табл."
// "Условно-постоянные компоненты заданы в %s, а результаты ... в %s: ... не учтены."
inline constexpr std::int32_t kConditionsUnitMismatch = 575;
inline constexpr std::int32_t kGradInfoAbsoluteCoef = 356;  // "Град. коэф-т"

// Components dialog: the column captions (the coefficient column's by the method and detector).
inline constexpr std::int32_t kTableColumnNumber = 164;     // "№"
inline constexpr std::int32_t kTableColumnComponent = 165;  // "Компонент"
inline constexpr std::int32_t kTableColumnAlias = 166;      // "Альтернативное имя"
inline constexpr std::int32_t kTableColumnTcdMass = 167;  // "Коэфф. чувств. (ДТП, массовый)"
inline constexpr std::int32_t kTableColumnTcdMolar = 168;  // "Коэфф. чувств. (ДТП, молярный)"
inline constexpr std::int32_t kTableColumnFidMass = 169;  // "Коэфф. чувств.(ПИД, массовый)"

// Settings dialogs: the messages of a field whose input is refused.
inline constexpr std::int32_t kEnterInteger = 600;  // "Введите целое число."
inline constexpr std::int32_t kEnterUnsignedInteger = 601;  // "Введите целое неотрицательное..."
inline constexpr std::int32_t kEnterNumber = 602;         // "Введите число."
inline constexpr std::int32_t kEnterNumberBetween = 603;  // "Введите число от %s до %s."
inline constexpr std::int32_t kSettingsNotStored = 604;  // "Настройки не сохранены в профиле ..."
// The plug-in shell and the main window: the host's menu item, the About box, the caption and the
// captions of the tabs.
inline constexpr std::int32_t kMenuItemPath = 103;  // "Данные/Расчёты/Определение состава СУГ"
inline constexpr std::int32_t kAboutCaption = 105;  // "Сведения о расчете Zeta"
inline constexpr std::int32_t kMainCaption = 106;  // "Расчет Zeta. ... %s" (the file version)
inline constexpr std::int32_t kAboutVersion = 107;  // "Дополнительный расчет Zeta.\tверсия %s"
inline constexpr std::int32_t kAboutTextFirst = 108;  // the About box's text: 108, then 109..115
inline constexpr std::int32_t kAboutTextLast = 115;
inline constexpr std::int32_t kTabConcentrations = 121;  // "Расчет концентраций"
inline constexpr std::int32_t kTabCalibrations = 122;    // "Расчет градуировок"
inline constexpr std::int32_t kTabPhysProps = 124;  // "Расчет плотности, давления, ..."
inline constexpr std::int32_t kTabMessages = 125;  // "Системные сообщения"
inline constexpr std::int32_t kTabChromatogramInfo = 172;  // "Инфо по хрм."
inline constexpr std::int32_t kTabMixtureInfo = 173;       // "Инфо о смеси"
inline constexpr std::int32_t kTabMixtures = 215;          // "Смеси"
inline constexpr std::int32_t kTabChromatograms = 218;     // "Хроматограммы"

}  // namespace zeta::ids
