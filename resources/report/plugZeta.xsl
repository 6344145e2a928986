<?xml version="1.0" encoding="UTF-8"?>
<!-- The Russian report page: the captions; the page itself is plugZetaCommon.xsl. The column
     captions of the result tables are those of the result pages, "|" between columns. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="plugZetaCommon.xsl"/>
  <xsl:variable name="lang">ru</xsl:variable>
  <xsl:variable name="cap-title">Протокол расчёта состава сжиженных углеводородных газов</xsl:variable>
  <xsl:variable name="cap-method">Метод расчёта</xsl:variable>
  <xsl:variable name="cap-standard">Стандартное вещество</xsl:variable>
  <xsl:variable name="cap-density-gost">Плотность и давление</xsl:variable>
  <xsl:variable name="cap-octane-gost">Октановое число</xsl:variable>
  <xsl:variable name="cap-device">Номер прибора</xsl:variable>
  <xsl:variable name="cap-date">Дата отчёта</xsl:variable>
  <xsl:variable name="cap-operator">Оператор</xsl:variable>
  <xsl:variable name="cap-conc-files">Расчётные хроматограммы</xsl:variable>
  <xsl:variable name="cap-grad-files">Градуировочные хроматограммы</xsl:variable>
  <xsl:variable name="cap-sample">Проба</xsl:variable>
  <xsl:variable name="cap-analysis-time">Дата анализа</xsl:variable>
  <xsl:variable name="cap-file">Файл</xsl:variable>
  <xsl:variable name="cap-pre-conc">Концентрации по хроматограммам</xsl:variable>
  <xsl:variable name="cap-component">Компонент</xsl:variable>
  <xsl:variable name="cap-conc">Результаты расчёта состава</xsl:variable>
  <xsl:variable name="cap-conc-1">№|Компонент|Средн конц, мол.%|Расхожд, мол.%|Допуск, мол.%|Р. неопр, мол.%|Средн конц, масс.%|Р. неопр, мас. %|Соотв.</xsl:variable>
  <xsl:variable name="cap-conc-2">№|Компонент|Ср. конц, масс.%|Ср. конц, мол.%|Расхождение, %|Предел повтор, %|Отн. погрешность, масс%|Соотв.</xsl:variable>
  <xsl:variable name="cap-conc-3">№|Компонент|Средн конц, масс.%|Средн конц, мол.%|Расхожд, масс.%|Предел повтор, масс.%|Соотв.</xsl:variable>
  <xsl:variable name="cap-grad">Результаты градуировки</xsl:variable>
  <xsl:variable name="cap-grad-1">№|Компонент|Град. конц-ия, мол.%|К сред.|Отн. размах(R)|Допуск (R*)|Соотв.</xsl:variable>
  <xsl:variable name="cap-grad-2">Компонент|Коэф-т чувст.|Приемлемость|Коэф-т чувст. табл.|Расхождение</xsl:variable>
  <xsl:variable name="cap-note-metrics">* — расхождение результатов параллельных анализов превышает предел повторяемости (критический диапазон).</xsl:variable>
  <xsl:variable name="cap-note-gradinfo">* — разность расчётного и табличного коэффициентов чувствительности превышает 0,05 (ГОСТ 10679-2019, таблица 6, примечание).</xsl:variable>
  <xsl:variable name="cap-grad-3">Компонент|Град. коэф-т</xsl:variable>
  <xsl:variable name="cap-density">Плотность</xsl:variable>
  <xsl:variable name="cap-density-value">Плотность, кг/м³</xsl:variable>
  <xsl:variable name="cap-density-axis">Плотность, кг/м³</xsl:variable>
  <xsl:variable name="cap-density-table">Плотность в зависимости от температуры</xsl:variable>
  <xsl:variable name="cap-temperature">Температура</xsl:variable>
  <xsl:variable name="cap-pressure">Давление насыщенных паров</xsl:variable>
  <xsl:variable name="cap-pressure-abs">Абсолютное, МПа</xsl:variable>
  <xsl:variable name="cap-pressure-excess">Избыточное, МПа</xsl:variable>
  <xsl:variable name="cap-other">Октановое число и молярная масса</xsl:variable>
  <xsl:variable name="cap-octane">Октановое число</xsl:variable>
  <xsl:variable name="cap-molar-mass">Молярная масса, г/моль</xsl:variable>
  <xsl:variable name="cap-errors">Ошибки расчёта</xsl:variable>
  <xsl:variable name="cap-signature">Исполнитель</xsl:variable>
</xsl:stylesheet>
