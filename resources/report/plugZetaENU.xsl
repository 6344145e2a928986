<?xml version="1.0" encoding="UTF-8"?>
<!-- The English report page (every language but Russian): the captions; the page itself is
     plugZetaCommon.xsl. The column captions of the result tables, "|" between columns. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="plugZetaCommon.xsl"/>
  <xsl:variable name="lang">en</xsl:variable>
  <xsl:variable name="cap-title">LPG composition calculation report</xsl:variable>
  <xsl:variable name="cap-method">Calculation method</xsl:variable>
  <xsl:variable name="cap-standard">Standard substance</xsl:variable>
  <xsl:variable name="cap-density-gost">Density and pressure</xsl:variable>
  <xsl:variable name="cap-octane-gost">Octane number</xsl:variable>
  <xsl:variable name="cap-device">Instrument number</xsl:variable>
  <xsl:variable name="cap-date">Report date</xsl:variable>
  <xsl:variable name="cap-operator">Operator</xsl:variable>
  <xsl:variable name="cap-conc-files">Analysed chromatograms</xsl:variable>
  <xsl:variable name="cap-grad-files">Calibration chromatograms</xsl:variable>
  <xsl:variable name="cap-sample">Sample</xsl:variable>
  <xsl:variable name="cap-analysis-time">Analysis date</xsl:variable>
  <xsl:variable name="cap-file">File</xsl:variable>
  <xsl:variable name="cap-pre-conc">Concentrations by chromatogram</xsl:variable>
  <xsl:variable name="cap-component">Component</xsl:variable>
  <xsl:variable name="cap-conc">Composition</xsl:variable>
  <xsl:variable name="cap-conc-1">No.|Component|Mean conc., mol %|Discrepancy, mol %|Tolerance, mol %|Exp. uncertainty, mol %|Mean conc., mass %|Exp. uncertainty, mass %|Conforms</xsl:variable>
  <xsl:variable name="cap-conc-2">No.|Component|Mean conc., mass %|Mean conc., mol %|Discrepancy, %|Repeatability limit, %|Rel. error, mass %|Conforms</xsl:variable>
  <xsl:variable name="cap-conc-3">No.|Component|Mean conc., mass %|Mean conc., mol %|Discrepancy, mass %|Repeatability limit, mass %|Conforms</xsl:variable>
  <xsl:variable name="cap-grad">Calibration</xsl:variable>
  <xsl:variable name="cap-grad-1">No.|Component|Calib. conc., mol %|Mean K|Rel. range (R)|Tolerance (R*)|Conforms</xsl:variable>
  <xsl:variable name="cap-grad-2">Component|Sensitivity coef.|Acceptable|Tabulated sensitivity coef.|Difference</xsl:variable>
  <xsl:variable name="cap-note-metrics">* the discrepancy of the parallel analyses exceeds the repeatability limit (critical range).</xsl:variable>
  <xsl:variable name="cap-note-gradinfo">* the calculated and tabulated sensitivity coefficients differ by more than 0.05 (GOST 10679-2019, table 6, note).</xsl:variable>
  <xsl:variable name="cap-grad-3">Component|Calib. coefficient</xsl:variable>
  <xsl:variable name="cap-density">Density</xsl:variable>
  <xsl:variable name="cap-density-value">Density, kg/m³</xsl:variable>
  <xsl:variable name="cap-density-axis">Density, kg/m³</xsl:variable>
  <xsl:variable name="cap-density-table">Density against temperature</xsl:variable>
  <xsl:variable name="cap-temperature">Temperature</xsl:variable>
  <xsl:variable name="cap-pressure">Saturated vapour pressure</xsl:variable>
  <xsl:variable name="cap-pressure-abs">Absolute, MPa</xsl:variable>
  <xsl:variable name="cap-pressure-excess">Gauge, MPa</xsl:variable>
  <xsl:variable name="cap-other">Octane number and molar mass</xsl:variable>
  <xsl:variable name="cap-octane">Octane number</xsl:variable>
  <xsl:variable name="cap-molar-mass">Molar mass, g/mol</xsl:variable>
  <xsl:variable name="cap-errors">Calculation errors</xsl:variable>
  <xsl:variable name="cap-signature">Performed by</xsl:variable>
</xsl:stylesheet>
