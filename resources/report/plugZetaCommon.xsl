<?xml version="1.0" encoding="UTF-8"?>
<!--
  The body of the report page, shared by plugZeta.xsl (Russian) and plugZetaENU.xsl (English),
  which include it and define every caption as a variable named cap-*. It turns the report
  document (docs/report.md) into one printable A4 HTML page: header, file lists, the result
  tables with the captions chosen by their head elements, densities and pressures with their
  uncertainties, the density chart drawn as inline SVG from table_density, octane number, molar
  mass, the errors and the signature lines. Every value is written with xsl:value-of, so texts
  from outside the program stay texts.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:svg="http://www.w3.org/2000/svg" exclude-result-prefixes="svg">

  <xsl:output method="html" encoding="UTF-8" indent="yes"
      doctype-system="about:legacy-compat"/>

  <xsl:template match="/Document">
    <html lang="{$lang}">
      <head>
        <title><xsl:value-of select="$cap-title"/></title>
        <style>
          @page { size: A4; margin: 15mm 12mm 15mm 15mm; }
          body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 9.5pt; color: #000;
                 margin: 0 auto; max-width: 190mm; }
          h1 { font-size: 14pt; text-align: center; margin: 0 0 4mm; }
          h2 { font-size: 11pt; margin: 5mm 0 2mm; border-bottom: 0.4pt solid #000; }
          table { border-collapse: collapse; width: 100%; page-break-inside: auto; }
          tr { page-break-inside: avoid; }
          th, td { border: 0.4pt solid #555; padding: 1mm 1.5mm; vertical-align: top; }
          th { background: #eee; font-weight: bold; text-align: center; }
          td.num { text-align: right; white-space: nowrap; }
          table.head td { border: none; padding: 0.5mm 1mm; }
          table.head td.label { width: 45mm; color: #333; }
          .msg { white-space: pre-wrap; }
          table.messages td.num { width: 8mm; }
          .chart { margin: 2mm 0; }
          table.metrics, table.gradinfo { font-size: 7.5pt; }
          table.metrics th, table.metrics td { padding: 0.6mm 0.8mm; }
          table.metrics td, table.gradinfo td { text-align: right; white-space: nowrap; }
          table.metrics td:first-child, table.gradinfo td:first-child { text-align: left; }
          table.gradinfo td:nth-child(3) { text-align: center; }
          tr.marked td { background: #ffd4d4; }
          tr.blank td { border-left: none; border-right: none; height: 1.5mm; padding: 0; }
          tr.total td { font-weight: bold; }
          p.note { font-size: 8pt; margin: 1mm 0 0; }
          .sign { margin-top: 12mm; }
          .sign td { border: none; padding-top: 8mm; }
          @media screen { body { padding: 10mm; } }
        </style>
      </head>
      <body>
        <h1><xsl:value-of select="$cap-title"/></h1>
        <table class="head">
          <tr><td class="label"><xsl:value-of select="$cap-method"/></td>
              <td><xsl:value-of select="method/method_name"/></td></tr>
          <xsl:if test="method/std">
            <tr><td class="label"><xsl:value-of select="$cap-standard"/></td>
                <td><xsl:value-of select="method/std/std_name"/></td></tr>
          </xsl:if>
          <xsl:if test="PressDensity_GOST">
            <tr><td class="label"><xsl:value-of select="$cap-density-gost"/></td>
                <td><xsl:value-of select="PressDensity_GOST/DocName"/></td></tr>
          </xsl:if>
          <xsl:if test="oct_GOST/DocName">
            <tr><td class="label"><xsl:value-of select="$cap-octane-gost"/></td>
                <td><xsl:value-of select="oct_GOST/DocName"/></td></tr>
          </xsl:if>
          <tr><td class="label"><xsl:value-of select="$cap-device"/></td>
              <td><xsl:value-of select="num_device"/></td></tr>
          <tr><td class="label"><xsl:value-of select="$cap-date"/></td>
              <td><xsl:value-of select="reportdate"/></td></tr>
          <tr><td class="label"><xsl:value-of select="$cap-operator"/></td>
              <td><xsl:value-of select="operator_str/operator"/></td></tr>
        </table>
        <xsl:apply-templates select="conc_files"/>
        <xsl:apply-templates select="grad_files"/>
        <xsl:apply-templates select="pre_conc"/>
        <xsl:apply-templates select="conc"/>
        <xsl:apply-templates select="grad"/>
        <xsl:apply-templates select="pressDensity"/>
        <xsl:apply-templates select="table_density"/>
        <xsl:if test="octNum or MM">
          <h2><xsl:value-of select="$cap-other"/></h2>
          <table class="head">
            <xsl:if test="octNum">
              <tr><td class="label"><xsl:value-of select="$cap-octane"/></td>
                  <td><xsl:value-of select="octNum/MON"/></td></tr>
            </xsl:if>
            <xsl:if test="MM">
              <tr><td class="label"><xsl:value-of select="$cap-molar-mass"/></td>
                  <td><xsl:value-of select="MM/MM"/></td></tr>
            </xsl:if>
          </table>
        </xsl:if>
        <xsl:apply-templates select="msg_head"/>
        <table class="sign">
          <tr><td><xsl:value-of select="$cap-signature"/> ____________________ /
              <xsl:value-of select="operator_str/operator"/> /</td></tr>
        </table>
      </body>
    </html>
  </xsl:template>

  <!-- File lists -->
  <xsl:template match="conc_files|grad_files">
    <h2>
      <xsl:choose>
        <xsl:when test="self::conc_files"><xsl:value-of select="$cap-conc-files"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$cap-grad-files"/></xsl:otherwise>
      </xsl:choose>
    </h2>
    <table class="files">
      <tr><th>№</th><th><xsl:value-of select="$cap-sample"/></th>
          <th><xsl:value-of select="$cap-analysis-time"/></th>
          <th><xsl:value-of select="$cap-file"/></th></tr>
      <xsl:for-each select="onefile">
        <tr><td class="num"><xsl:value-of select="position()"/></td>
            <td><xsl:value-of select="proba"/></td>
            <td><xsl:value-of select="analise_time"/></td>
            <td><xsl:value-of select="filename"/></td></tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <!-- Concentrations of each analysed chromatogram before averaging -->
  <xsl:template match="pre_conc">
    <h2><xsl:value-of select="$cap-pre-conc"/></h2>
    <table class="pre_conc">
      <xsl:choose>
        <xsl:when test="head_col2">
          <tr><th rowspan="2">№</th><th rowspan="2"><xsl:value-of select="$cap-component"/></th>
            <xsl:for-each select="head_col">
              <th colspan="{col_len}"><xsl:value-of select="label"/></th>
            </xsl:for-each>
          </tr>
          <tr><xsl:for-each select="head_col2"><th><xsl:value-of select="label"/></th></xsl:for-each></tr>
        </xsl:when>
        <xsl:otherwise>
          <tr><th>№</th><th><xsl:value-of select="$cap-component"/></th>
            <xsl:for-each select="head_col"><th><xsl:value-of select="label"/></th></xsl:for-each>
          </tr>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:for-each select="row">
        <tr><td class="num"><xsl:value-of select="num"/></td><td><xsl:value-of select="name"/></td>
          <xsl:for-each select="col"><td class="num"><xsl:value-of select="val"/></td></xsl:for-each>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <!-- Final concentrations: captions by the head element, or the metrics page's own -->
  <xsl:template match="conc">
    <h2><xsl:value-of select="$cap-conc"/></h2>
    <xsl:choose>
      <xsl:when test="head_1 or head_2 or head_3">
        <table class="conc">
          <tr>
            <xsl:choose>
              <xsl:when test="head_1"><xsl:call-template name="captions"><xsl:with-param name="list" select="$cap-conc-1"/></xsl:call-template></xsl:when>
              <xsl:when test="head_2"><xsl:call-template name="captions"><xsl:with-param name="list" select="$cap-conc-2"/></xsl:call-template></xsl:when>
              <xsl:otherwise><xsl:call-template name="captions"><xsl:with-param name="list" select="$cap-conc-3"/></xsl:call-template></xsl:otherwise>
            </xsl:choose>
          </tr>
          <xsl:apply-templates select="row"/>
        </table>
      </xsl:when>
      <!-- GOST 10679-2019: the metrics page with its own captions; a row whose limit or critical
           range the discrepancy exceeds (" *") is marked, the blank row separates the sums. -->
      <xsl:when test="gost10679_2019_col_cell">
        <table class="conc metrics">
          <tr><xsl:for-each select="gost10679_2019_col_cell"><th><xsl:value-of select="val"/></th></xsl:for-each></tr>
          <xsl:apply-templates select="row" mode="marked"/>
        </table>
        <xsl:if test="row/col[substring(val, string-length(val) - 1) = ' *']">
          <p class="note"><xsl:value-of select="$cap-note-metrics"/></p>
        </xsl:if>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- Calibration results -->
  <xsl:template match="grad">
    <h2><xsl:value-of select="$cap-grad"/></h2>
    <xsl:choose>
      <xsl:when test="head_1">
        <table class="grad">
          <tr><xsl:call-template name="captions"><xsl:with-param name="list" select="$cap-grad-1"/></xsl:call-template></tr>
          <xsl:apply-templates select="row"/>
        </table>
      </xsl:when>
      <!-- GOST 10679-2019: the calibration information page; a coefficient that fails a check
           ("нет", or " *" on the difference from the tabulated one) marks its row. -->
      <xsl:otherwise>
        <table class="grad gradinfo">
          <tr>
            <xsl:choose>
              <xsl:when test="head_2"><xsl:call-template name="captions"><xsl:with-param name="list" select="$cap-grad-2"/></xsl:call-template></xsl:when>
              <xsl:otherwise><xsl:call-template name="captions"><xsl:with-param name="list" select="$cap-grad-3"/></xsl:call-template></xsl:otherwise>
            </xsl:choose>
          </tr>
          <xsl:apply-templates select="row" mode="marked"/>
        </table>
        <xsl:if test="head_2 and row/col[substring(val, string-length(val) - 1) = ' *']">
          <p class="note"><xsl:value-of select="$cap-note-gradinfo"/></p>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="row">
    <tr><xsl:for-each select="col"><td><xsl:value-of select="val"/></td></xsl:for-each></tr>
  </xsl:template>

  <!-- A row of a GOST 10679-2019 page: an empty row is the blank separator, the row after it the
       sums, and a row with a finding is marked as on the page. -->
  <xsl:template match="row" mode="marked">
    <tr>
      <xsl:choose>
        <xsl:when test="not(col[string-length(val) &gt; 0])"><xsl:attribute name="class">blank</xsl:attribute></xsl:when>
        <xsl:when test="preceding-sibling::row[1][not(col[string-length(val) &gt; 0])]"><xsl:attribute name="class">total</xsl:attribute></xsl:when>
        <xsl:when test="col[substring(val, string-length(val) - 1) = ' *' or val = 'нет' or val = 'no']"><xsl:attribute name="class">marked</xsl:attribute></xsl:when>
      </xsl:choose>
      <xsl:for-each select="col"><td><xsl:value-of select="val"/></td></xsl:for-each>
    </tr>
  </xsl:template>

  <!-- Header cells from a list of captions separated by "|" -->
  <xsl:template name="captions">
    <xsl:param name="list"/>
    <xsl:choose>
      <xsl:when test="contains($list, '|')">
        <th><xsl:value-of select="substring-before($list, '|')"/></th>
        <xsl:call-template name="captions">
          <xsl:with-param name="list" select="substring-after($list, '|')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><th><xsl:value-of select="$list"/></th></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Densities and saturated vapour pressures -->
  <xsl:template match="pressDensity">
    <h2><xsl:value-of select="$cap-density"/></h2>
    <table class="density">
      <tr><th><xsl:value-of select="$cap-temperature"/></th>
          <th><xsl:value-of select="$cap-density-value"/></th></tr>
      <xsl:call-template name="density-row"><xsl:with-param name="t" select="tg1"/><xsl:with-param name="g" select="g1"/><xsl:with-param name="u" select="U_g1/_U_g"/></xsl:call-template>
      <xsl:call-template name="density-row"><xsl:with-param name="t" select="tg2"/><xsl:with-param name="g" select="g2"/><xsl:with-param name="u" select="U_g2/_U_g"/></xsl:call-template>
      <xsl:call-template name="density-row"><xsl:with-param name="t" select="tg3"/><xsl:with-param name="g" select="g3"/><xsl:with-param name="u" select="U_g3/_U_g"/></xsl:call-template>
    </table>
    <h2><xsl:value-of select="$cap-pressure"/></h2>
    <table class="pressure">
      <tr><th><xsl:value-of select="$cap-temperature"/></th>
          <th><xsl:value-of select="$cap-pressure-abs"/></th>
          <th><xsl:value-of select="$cap-pressure-excess"/></th></tr>
      <xsl:call-template name="pressure-row"><xsl:with-param name="t" select="t1"/><xsl:with-param name="v" select="v1"/><xsl:with-param name="u" select="U_v1/_U_v"/><xsl:with-param name="vo" select="vo1"/><xsl:with-param name="uo" select="U_vo1/_U_vo"/></xsl:call-template>
      <xsl:call-template name="pressure-row"><xsl:with-param name="t" select="t2"/><xsl:with-param name="v" select="v2"/><xsl:with-param name="u" select="U_v2/_U_v"/><xsl:with-param name="vo" select="vo2"/><xsl:with-param name="uo" select="U_vo2/_U_vo"/></xsl:call-template>
      <xsl:call-template name="pressure-row"><xsl:with-param name="t" select="t3"/><xsl:with-param name="v" select="v3"/><xsl:with-param name="u" select="U_v3/_U_v"/><xsl:with-param name="vo" select="vo3"/><xsl:with-param name="uo" select="U_vo3/_U_vo"/></xsl:call-template>
      <xsl:call-template name="pressure-row"><xsl:with-param name="t" select="t4"/><xsl:with-param name="v" select="v4"/><xsl:with-param name="u" select="U_v4/_U_v"/><xsl:with-param name="vo" select="vo4"/><xsl:with-param name="uo" select="U_vo14/_U_vo"/></xsl:call-template>
    </table>
  </xsl:template>

  <xsl:template name="with-uncertainty">
    <xsl:param name="value"/>
    <xsl:param name="u"/>
    <xsl:value-of select="$value"/>
    <xsl:if test="$u"> ± <xsl:value-of select="$u"/></xsl:if>
  </xsl:template>

  <xsl:template name="density-row">
    <xsl:param name="t"/><xsl:param name="g"/><xsl:param name="u"/>
    <tr><td class="num"><xsl:value-of select="$t"/> °C</td>
        <td class="num"><xsl:call-template name="with-uncertainty"><xsl:with-param name="value" select="$g"/><xsl:with-param name="u" select="$u"/></xsl:call-template></td></tr>
  </xsl:template>

  <xsl:template name="pressure-row">
    <xsl:param name="t"/><xsl:param name="v"/><xsl:param name="u"/><xsl:param name="vo"/><xsl:param name="uo"/>
    <tr><td class="num"><xsl:value-of select="$t"/> °C</td>
        <td class="num"><xsl:call-template name="with-uncertainty"><xsl:with-param name="value" select="$v"/><xsl:with-param name="u" select="$u"/></xsl:call-template></td>
        <td class="num"><xsl:call-template name="with-uncertainty"><xsl:with-param name="value" select="$vo"/><xsl:with-param name="u" select="$uo"/></xsl:call-template></td></tr>
  </xsl:template>

  <!-- The density table as a line chart: density against temperature, computed points marked,
       no line across a temperature without a density (-1). Drawn in a 600 x 300 box. -->
  <xsl:template match="table_density">
    <h2><xsl:value-of select="$cap-density-table"/></h2>
    <xsl:variable name="densities" select="density/_density[number(.) &gt; 0]"/>
    <xsl:variable name="max">
      <xsl:for-each select="$densities"><xsl:sort select="number(.)" data-type="number" order="descending"/><xsl:if test="position() = 1"><xsl:value-of select="number(.)"/></xsl:if></xsl:for-each>
    </xsl:variable>
    <xsl:variable name="min">
      <xsl:for-each select="$densities"><xsl:sort select="number(.)" data-type="number"/><xsl:if test="position() = 1"><xsl:value-of select="number(.)"/></xsl:if></xsl:for-each>
    </xsl:variable>
    <!-- The axis runs over whole tens of kg/m³ around the values. -->
    <xsl:variable name="low" select="floor($min div 10) * 10"/>
    <xsl:variable name="high" select="ceiling($max div 10) * 10 + 10 * (ceiling($max div 10) * 10 = floor($min div 10) * 10)"/>
    <xsl:if test="count($densities) &gt; 0">
      <svg xmlns="http://www.w3.org/2000/svg" class="chart" width="100%" viewBox="0 0 600 300"
           role="img" aria-label="{$cap-density-table}">
        <g font-size="11" font-family="DejaVu Sans, Arial, sans-serif">
          <rect x="60" y="10" width="520" height="240" fill="none" stroke="#000" stroke-width="0.8"/>
          <!-- temperature grid every 10 °C -->
          <xsl:for-each select="temp[(position() - 1) mod 2 = 0]">
            <xsl:variable name="x" select="60 + (number(_temp) + 50) * 5.2"/>
            <line x1="{$x}" y1="10" x2="{$x}" y2="250" stroke="#ccc" stroke-width="0.5"/>
            <text x="{$x}" y="266" text-anchor="middle"><xsl:value-of select="_temp"/></text>
          </xsl:for-each>
          <!-- density grid: five steps -->
          <xsl:call-template name="density-grid">
            <xsl:with-param name="low" select="$low"/><xsl:with-param name="high" select="$high"/><xsl:with-param name="step" select="0"/>
          </xsl:call-template>
          <text x="320" y="292" text-anchor="middle"><xsl:value-of select="$cap-temperature"/>, °C</text>
          <text x="14" y="130" text-anchor="middle" transform="rotate(-90 14 130)"><xsl:value-of select="$cap-density-axis"/></text>
          <!-- segments between neighbours that both have a density -->
          <xsl:for-each select="density[position() &lt; last()]">
            <xsl:variable name="i" select="position()"/>
            <xsl:variable name="d1" select="number(_density)"/>
            <xsl:variable name="d2" select="number(following-sibling::density[1]/_density)"/>
            <xsl:if test="$d1 &gt; 0 and $d2 &gt; 0">
              <xsl:variable name="t1" select="number(../temp[$i]/_temp)"/>
              <xsl:variable name="t2" select="number(../temp[$i + 1]/_temp)"/>
              <line x1="{60 + ($t1 + 50) * 5.2}" y1="{250 - ($d1 - $low) * 240 div ($high - $low)}"
                    x2="{60 + ($t2 + 50) * 5.2}" y2="{250 - ($d2 - $low) * 240 div ($high - $low)}"
                    stroke="#1f4e9a" stroke-width="1.6"/>
            </xsl:if>
          </xsl:for-each>
          <xsl:for-each select="density">
            <xsl:variable name="i" select="position()"/>
            <xsl:variable name="d" select="number(_density)"/>
            <xsl:if test="$d &gt; 0">
              <xsl:variable name="t" select="number(../temp[$i]/_temp)"/>
              <circle cx="{60 + ($t + 50) * 5.2}" cy="{250 - ($d - $low) * 240 div ($high - $low)}" r="2.6" fill="#1f4e9a">
                <title><xsl:value-of select="$t"/> °C: <xsl:value-of select="_density"/></title>
              </circle>
            </xsl:if>
          </xsl:for-each>
        </g>
      </svg>
    </xsl:if>
    <!-- The 21 values in three column pairs of seven rows, so that the table fits A4. -->
    <table class="density_table">
      <tr>
        <xsl:call-template name="density-pair-head"/><xsl:call-template name="density-pair-head"/><xsl:call-template name="density-pair-head"/>
      </tr>
      <xsl:for-each select="temp[position() &lt;= 7]">
        <xsl:variable name="i" select="position()"/>
        <tr>
          <xsl:call-template name="density-pair"><xsl:with-param name="i" select="$i"/></xsl:call-template>
          <xsl:call-template name="density-pair"><xsl:with-param name="i" select="$i + 7"/></xsl:call-template>
          <xsl:call-template name="density-pair"><xsl:with-param name="i" select="$i + 14"/></xsl:call-template>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template name="density-pair-head">
    <th><xsl:value-of select="$cap-temperature"/>, °C</th><th><xsl:value-of select="$cap-density-axis"/></th>
  </xsl:template>

  <!-- Temperature and density of entry i of table_density; "-" where none was computed. -->
  <xsl:template name="density-pair">
    <xsl:param name="i"/>
    <xsl:variable name="d" select="../density[$i]/_density"/>
    <td class="num"><xsl:value-of select="../temp[$i]/_temp"/></td>
    <td class="num">
      <xsl:choose>
        <xsl:when test="number($d) &gt; 0"><xsl:value-of select="$d"/></xsl:when>
        <xsl:otherwise>-</xsl:otherwise>
      </xsl:choose>
    </td>
  </xsl:template>

  <xsl:template name="density-grid">
    <xsl:param name="low"/><xsl:param name="high"/><xsl:param name="step"/>
    <xsl:if test="$step &lt;= 5">
      <xsl:variable name="value" select="$low + ($high - $low) * $step div 5"/>
      <xsl:variable name="y" select="250 - 240 * $step div 5"/>
      <line xmlns="http://www.w3.org/2000/svg" x1="60" y1="{$y}" x2="580" y2="{$y}" stroke="#ccc" stroke-width="0.5"/>
      <text xmlns="http://www.w3.org/2000/svg" x="54" y="{$y + 4}" text-anchor="end"><xsl:value-of select="format-number($value, '0.#')"/></text>
      <xsl:call-template name="density-grid">
        <xsl:with-param name="low" select="$low"/><xsl:with-param name="high" select="$high"/><xsl:with-param name="step" select="$step + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- Errors of the calculation -->
  <xsl:template match="msg_head">
    <h2><xsl:value-of select="$cap-errors"/></h2>
    <table class="messages">
      <xsl:for-each select="table_msg">
        <tr><td class="num"><xsl:value-of select="num"/></td>
            <td class="msg"><xsl:value-of select="msg_str"/></td></tr>
      </xsl:for-each>
    </table>
  </xsl:template>

</xsl:stylesheet>
