"""Expected values of the GOST 10679-2019 calculation cases (tests/cases/gost10679_2019_*).

Run it from anywhere: it rewrites the case files from the inputs below. Every number comes from
the rules of the standard as written here (relative coefficients against n-butane with the range
limit of appendix Г and the tolerance of table 6, absolute coefficients of clause 12.3.2, the
tabulated coefficients, normalisation, means, conversions through molar masses and densities at
20 °C, the ranges of table 7 and the repeatability limits with the critical-range factors), and
the decisions written down in docs/method-10679-2019.md; never from the program."""

import csv
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from casegen import NEGATIVE_AREA, Log, file_name, pad, run_count_messages, write_case
import physprops_expected as physprops_model

SEED = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, os.pardir,
                    "src", "database", "seed")

# Catalogue index, Russian alias, GOST 10679-2019 coefficients (FID, TCD mass, TCD mole) and
# ranges (mass min, max, mole min, max), as the seeded reference tables hold them.
COMPONENTS = {
    "methane": (0, "метан", (1.1, 0.65, 2.36), (0.005, 2, 0.005, 6)),
    "ethane": (1, "этан", (1.03, 0.86, 1.66), (0.005, 2, 0.005, 4)),
    "propane": (3, "пропан", (1.01, 0.97, 1.28), (0.01, 99.98, 0.01, 99.98)),
    "isobutane": (8, "изобутан", (1, 1.02, 1.02), (0.01, 99.98, 0.01, 99.98)),
    "n_butane": (9, "н-бутан", (1, 1, 1), (0.01, 99.98, 0.01, 99.98)),
    "isopentane": (15, "изопентан", (0.99, 1.05, 0.85), (0.01, 6, 0.01, 6)),
    "cyclopropane": (5, "циклопропан", (0.97, 1, 1.38), (0.005, 1, 0.005, 1.5)),
    "methanol": (30, "метанол", (-1, -1, -1), (-1, -1, -1, -1)),
}
BY_ALIAS = {alias: key for key, (_, alias, _, _) in COMPONENTS.items()}
ORDER = sorted(COMPONENTS, key=lambda k: COMPONENTS[k][0])


def read_column(name, column):
    with open(os.path.join(SEED, "gost28656", name), newline="") as f:
        rows = list(csv.reader(f))
    at = rows[0].index(column)
    return {row[0]: float(row[at]) for row in rows[1:]}


MOLAR_MASS = read_column("fugacity.csv", "mm")
DENSITY_20 = read_column("density.csv", "T20")

# Table 7 and the repeatability limit r for two results: (upper bound, a, b) of a·X + b.
TABLE_7 = [(0.1, 0.209, 0.00025), (0.3, 0.075, 0.0135), (1.0, 0.09, 0.005), (3.0, 0.08, 0.011),
           (10.0, 0.056, 0.044), (30.0, 0.037, 0.23), (99.98, -0.009, 1.644)]
REPEATABILITY = [(0.1, 0.15, 0.0002), (0.3, 0.054, 0.0096), (1.0, 0.064, 0.0036),
                 (3.0, 0.057, 0.0079), (10.0, 0.04, 0.031), (30.0, 0.027, 0.164),
                 (99.98, -0.006, 1.175)]


def tabulated(lines, x):
    if not x > 0.005:
        return -1.0
    for upper, a, b in lines:
        if x <= upper:
            return a * x + b
    return -2.0


def repeatability_limit(w, n):
    r = tabulated(REPEATABILITY, w)
    if n == 3:
        return r * 3.31 / 2.77
    if n == 4:
        return r * 3.63 / 2.77
    return r


def fixed(value, decimals=3):
    return "%.*f" % (decimals, value)


class Calculation:
    def __init__(self, settings, chromatograms, coefficients):
        self.settings = settings
        self.calc_type = settings["calc_type"]
        self.detector = settings.get("detect_type", 0)
        self.units = settings.get("grad_units", 0)
        self.relative = self.calc_type == 5
        self.round_gost = settings.get("roundGost", 0)
        self.chromatograms = chromatograms
        self.coefficients = coefficients
        self.log = Log()
        self.calib = {}  # key -> row
        self.conc = {}   # key -> row
        self.slots = []  # (file path, {key: raw}, normalized {key: x}, sum)
        self.valid = False

    def kt(self, key):
        field = {1: "fid_g10679_2019"}.get(self.detector)
        if self.detector == 0:
            field = {0: "tcd_g10679_2019_mass", 1: "tcd_g10679_2019_mm"}.get(self.units)
        if field is None:
            return -1.0
        if key in self.coefficients and field in self.coefficients[key]:
            return self.coefficients[key][field]
        column = ["fid_g10679_2019", "tcd_g10679_2019_mass", "tcd_g10679_2019_mm"].index(field)
        return COMPONENTS[key][2][column]

    def mass_result(self):
        if self.calc_type == 6:
            return False
        return self.detector == 1 or (self.detector == 0 and self.units == 0)

    def run(self):
        run_count_messages(self.log, self.calc_type, self.chromatograms)
        if not self.take_calibrations():
            return
        self.judge_calibration()
        self.take_analyses()
        self.means()
        self.checks()
        self.valid = True

    # --- calibration -------------------------------------------------------------------------
    def take_calibrations(self):
        self.n_calib = 0
        factor = -sys.float_info.max
        for chrom in self.chromatograms:
            if chrom.get("role", 1) != 2:
                continue
            if self.relative:
                for peak in chrom["peaks"]:
                    c, a = peak.get("concentration", 0), peak["area"]
                    if c > 0 and a > 0 and BY_ALIAS.get(peak["name"].lower()) == "n_butane":
                        factor = a / c
                if factor < 0:
                    self.log.error("Компонент \"н-бутан\" не найден в градуировке, градуировка "
                                   "невозможна! \r\n\tГОСТ 10679-2019 приложение Г")
                    return False
            for peak in chrom["peaks"]:
                key = BY_ALIAS.get(peak["name"].lower())
                if key is None:
                    self.log.error("Пик '%s' не найден в таблице компонентов!" % peak["name"])
                    continue
                c, a = peak.get("concentration", 0), peak["area"]
                if not (c > 0 and a > 0):
                    self.log.error(
                        "Градуировочная хроматограмма '%s': у пика '%s' (компонент \"%s\") "
                        "концентрация в смеси или площадь не является положительным конечным "
                        "числом, точка градуировки не учтена." % (
                            file_name(chrom["file"]), peak["name"], COMPONENTS[key][1]))
                    continue
                k = c / a * factor if self.relative else c / a
                row = self.calib.setdefault(key, {"count": 0, "sumConc": 0.0, "sumCoef": 0.0,
                                                  "points": []})
                row["count"] += 1
                row["sumConc"] += c
                row["sumCoef"] += k
                row["coef"] = row["sumCoef"] / row["count"]
                row["meanConc"] = row["sumConc"] / row["count"]
                row["points"].append(k)
            self.n_calib += 1
        return True

    def judge_calibration(self):
        n = self.n_calib
        if not self.relative:
            if n == 0:
                self.log.error("Для расчета требуется градуировочная хроматограмма! \r\n\t"
                               "ГОСТ 10679-2019 пункт 12.3.2")
            if n > 1:
                self.log.warning("Для градуировки требуется строго 1 градуировочная хроматограмма "
                                 "(ГОСТ 10679-2019 пункт 12.3.2).")
        else:
            if n <= 1:
                self.log.warning("Для градуировки требуется 3 градуировочные хроматограммы "
                                 "(ГОСТ 10679-2019 приложение Г)!")
            for key in ORDER:
                row = self.calib.get(key)
                if row is None:
                    continue
                mean = row["coef"]
                # S: the sum of the squared deviations of the points' coefficients from their mean.
                s = 0.0
                for k in row["points"]:
                    s += (k - mean) * (k - mean)
                s = s if len(row["points"]) > 1 else 0.0
                row["S"] = s
                row["range"], row["limit"], row["coefDiff"], row["rejected"] = 0.0, 0.0, 0.0, 0
                kt = self.kt(key)
                if kt > 0 and mean > 0:
                    row["coefDiff"] = abs(mean - kt)
                if max(row["points"]) > min(row["points"]):
                    row["range"] = max(row["points"]) - min(row["points"])
                if s != 0:
                    row["limit"] = 3.31 * math.sqrt(s / 3)
                    row["rejected"] = 1 if row["range"] > row["limit"] else 0
                if row["coefDiff"] > 0.05:
                    row["rejected"] = 1
            for key in ORDER:
                row = self.calib.get(key)
                if row is None or not row["rejected"]:
                    continue
                alias = COMPONENTS[key][1]
                if row["limit"] > 0 and row["range"] > row["limit"]:
                    self.log.error("Градуировочный коэффициент для компонента %s неприемлем по "
                                   "ГОСТ 10679-2019 приложение Г: \r\n\t\tРасхождение: %s \r\n"
                                   "\t\tНорматив: %s \r\n" % (alias, fixed(row["range"]),
                                                             fixed(row["limit"])))
                if row["coefDiff"] > 0.05:
                    self.log.error("Относительный градуировочный коэффициент для компонента %s "
                                   "неприемлем по ГОСТ 10679-2019 таблица 6 (примечание). \r\n"
                                   "\t\tРазность коэфф. чувств. не должна превышать 0.05. \r\n"
                                   "\t\tРазность табл. и расч. коэфф. чувств: %s \r\n"
                                   % (alias, fixed(row["coefDiff"])))
        counts = {row["count"] for row in self.calib.values()}
        if n > 1 and len(counts) > 1:
            self.log.error("Выбранные градуировочные хроматограммы содержат разные компоненты. \r\n")

    # --- analyses ----------------------------------------------------------------------------
    def coefficient(self, key, peak):
        row = self.calib.setdefault(key, {"count": 0, "coef": 0.0})
        k = row["coef"]
        if not k > 0 and self.relative:
            k = self.kt(key)
            row["coef"] = k
            if k > 0 and self.n_calib > 0:
                self.log.warning("Компонент \"%s\" не найден в градуировке!\r\n\tДля расчета "
                                 "использован табличный град. коэффициент: %.2f" % (peak["name"], k))
        return k

    def take_analyses(self):
        for chrom in self.chromatograms:
            if chrom.get("isCalibration", False):
                continue
            if len(self.slots) == 4:
                text = ("По ГОСТ 10679-2019 для расчета взято не более 4 анализируемых "
                        "хроматограмм (первые по списку). \r\n\tРасчет проведен по хроматограммам:")
                for path, _, _, _ in self.slots:
                    text += " \r\n\t\t" + file_name(path)
                self.log.warning(text)
                break
            name = file_name(chrom["file"])
            raws, raw_sum, twice = {}, 0.0, set()
            for peak in chrom["peaks"]:
                key = BY_ALIAS.get(peak["name"].lower())
                if key is None:
                    self.log.error("Пик '%s' не найден в таблице компонентов!" % peak["name"])
                    continue
                if peak["area"] < 0:
                    self.log.error(NEGATIVE_AREA % (name, peak["name"], COMPONENTS[key][1],
                                                    peak["area"]))
                    continue
                k = self.coefficient(key, peak)
                self.conc.setdefault(key, {"count": 0})["coef"] = k
                if not k > 0:
                    self.log.error("Для компонента \"%s\" не известен град. коэфф!\r\n"
                                   % peak["name"])
                    continue
                if key in raws:
                    if key not in twice:
                        self.log.warning("Компонент \"%s\" найден в хроматограмме '%s' в "
                                         "нескольких пиках, их площади сложены."
                                         % (COMPONENTS[key][1], name))
                        twice.add(key)
                    raws[key] += peak["area"] * k
                else:
                    raws[key] = peak["area"] * k
                    self.conc[key]["count"] += 1
                raw_sum += peak["area"] * k
            if raw_sum == 0.0:
                self.log.error("В хроматограмме '%s' нет ни одного компонента с коэффициентом "
                               "чувствительности больше 0, массовые доли по ней не рассчитаны."
                               % name)
            total = 0.0
            for key in ORDER:  # the slot's sum runs in catalogue order
                total += raws.get(key, 0.0)
            normalized = {key: (raws.get(key, 0.0) / total * 100.0 if total != 0 else 0.0)
                          for key in ORDER}
            self.slots.append((chrom["file"], raws, normalized, total))
        if not self.relative:
            for path, _, _, total in self.slots:
                if not 98.0 <= total <= 102.0:
                    self.log.error("Сумма ненормализованных концентраций отличается от 100%% более "
                                   "чем на 2%%,\r\n\t ГОСТ 10679-2019, пункт 12.3.2.\r\n\t"
                                   "Хроматограммма: %s\r\n\tСумма ненром. концентраций (%%): %s"
                                   % (path, fixed(total)))

    def means(self):
        n = len(self.slots)
        mass = self.mass_result()
        for key in ORDER:
            row = self.conc.get(key)
            if row is None or row["count"] == 0:
                continue
            alias = COMPONENTS[key][1]
            row.update(massPercent=0.0, molPercent=0.0, volPercent=0.0)
            xs = [normalized[key] for _, _, normalized, _ in self.slots]
            row["min"], row["max"] = min(xs), max(xs)
            if row["count"] != n:
                self.log.error("Компонент \"%s\" присутствует не во всех анализах!" % alias)
            s = 0.0
            for x in xs:
                if x > 0:
                    s += x
            if not s > 0:
                self.log.error("Компонент \"%s\" - не удалось расчитать концентрацию!" % alias)
                row["meanConc"] = 0.0
                continue
            row["meanConc"] = s / row["count"]
            row["massPercent" if mass else "molPercent"] = row["meanConc"]
        found = [key for key in ORDER if key in self.conc and self.conc[key]["count"] > 0]

        def convert(source, target, reference, op):
            total = 0.0
            for key in found:
                row = self.conc[key]
                ref = reference.get(key, 0.0)
                if row[source] > 0 and ref > 0:
                    row[target] = op(row[source], ref)
                    total += row[target]
            if total > 0:
                for key in found:
                    if self.conc[key][target] != 0:
                        self.conc[key][target] = self.conc[key][target] / total * 100.0

        if mass:
            convert("massPercent", "molPercent", MOLAR_MASS, lambda x, m: x / m)
        else:
            convert("molPercent", "massPercent", MOLAR_MASS, lambda x, m: x * m)
        convert("massPercent", "volPercent", DENSITY_20, lambda x, d: x / d)

    def checks(self):
        n = len(self.slots)
        for key in ORDER:
            row = self.conc.get(key)
            if row is None or row["count"] == 0:
                continue
            row["uncMass"], row["uncMol"], row["acceptable"] = 0.0, 0.0, True
            if row["meanConc"] <= 0 or not MOLAR_MASS.get(key, 0) > 0:
                continue
            alias = COMPONENTS[key][1]
            low_mass, high_mass, low_mole, high_mole = COMPONENTS[key][3]
            for value, low, high, unit in ((row["molPercent"], low_mole, high_mole, "моль"),
                                           (row["massPercent"], low_mass, high_mass, "масс")):
                if low > 0 and (value < low or value > high):
                    self.log.error("%s - Концентрация не попадает в допустимый диапазон.\r\n\t"
                                   "Допустимый диапазон (%s%%): %.4f...%.4f\r\n\t"
                                   "Концентрация (%s%%): %.5f" % (alias, unit, low, high, unit,
                                                                   value))
            row["uncMass"] = tabulated(TABLE_7, row["massPercent"])
            if row["uncMass"] <= 0:
                self.log.error("%s - Концентрация (масс%%) не попадает в диапазоны ГОСТ 10679-2019 "
                               "таблицы 7.\r\n\tКонцентрация (масс%%): %.5f"
                               % (alias, row["massPercent"]))
            row["uncMol"] = tabulated(TABLE_7, row["molPercent"])
            if row["uncMol"] <= 0:
                self.log.error("%s - Концентрация (моль%%) не попадает в диапазоны ГОСТ 10679-2019 "
                               "таблицы 7.\r\n\tКонцентрация (моль%%): %.5f"
                               % (alias, row["molPercent"]))
            if row["count"] > 1 and row["max"] > 0:
                row["discrepancy"] = row["max"] - row["min"]
                row["limit"] = repeatability_limit(row["massPercent"], row["count"])
                if row["limit"] > 0:
                    row["acceptable"] = row["limit"] > row["discrepancy"]

    # --- what must come out --------------------------------------------------------------------
    def decimals(self, u):
        """The decimals of a result with the uncertainty u: two significant digits of u when it
        starts with 1 or 2, else one, when roundGost is set; lenround (3) otherwise or for a
        marker below 0, which is no uncertainty."""
        n = 3
        if self.round_gost and u > 0:
            n = -math.floor(math.log10(abs(u)))
            if math.pow(10.0, n) * u < 3.0:
                n += 1
            n = min(n, 8)
        return max(n, 0)

    def rounded(self, value, u):
        return fixed(value, self.decimals(u))

    def conc_page(self):
        page, mass_sum, mole_sum, volume_sum = [], 0.0, 0.0, 0.0
        n = len(self.slots)
        for key in ORDER:
            row = self.conc.get(key)
            if row is None or row["count"] == 0:
                continue
            alias = COMPONENTS[key][1]
            if row["molPercent"] <= 0 and row["massPercent"] <= 0:
                page.append([alias] + ["---"] * 7)
                continue
            cells = [alias,
                     self.rounded(row["massPercent"], row["uncMass"])
                     if row["massPercent"] > 0 else "---",
                     self.rounded(row["molPercent"], row["uncMol"])
                     if row["molPercent"] > 0 else "---",
                     fixed(row["volPercent"]) if row["volPercent"] > 0 else "---"]
            if row["massPercent"] > 0:
                mass_sum += row["massPercent"]
            if row["molPercent"] > 0:
                mole_sum += row["molPercent"]
            if row["volPercent"] > 0:
                volume_sum += row["volPercent"]
            if n >= 2:
                d, limit, u = row.get("discrepancy", 0.0), row.get("limit", 0.0), row["uncMass"]
                cells += [fixed(d) if d > 0 else "---", fixed(limit) if limit > 0 else "---",
                          self.rounded(u, u) if u > 0 else "---"]
                cells.append(("да" if row["acceptable"] else "нет") if limit > 0 else "---")
            else:
                cells += ["---"] * 4
            page.append(cells)
        if mass_sum > 0:
            page += [[], ["Суммы концентраций:", "%.2f" % mass_sum, "%.2f" % mole_sum,
                          "%.2f" % volume_sum]]
        return pad(page, 8)

    def calib_page(self):
        page = []
        for key in ORDER:
            row = self.calib.get(key)
            if row is None or row["count"] == 0:
                continue
            cells = [COMPONENTS[key][1], fixed(row["meanConc"]), fixed(row["coef"])]
            if self.relative:
                kt = self.kt(key)
                cells += [fixed(row["range"]), fixed(row["limit"]),
                          fixed(kt) if kt > 0 else "---",
                          fixed(row["coefDiff"]) if kt > 0 else "---",
                          "нет" if row["rejected"] else "да"]
            page.append(cells)
        return page

    def expectations(self):
        out = {"valid": self.valid, "messages": self.log.render(), "allFinite": True}
        if not self.valid:
            return out
        out["chromCount"] = len(self.slots)
        rows = {}
        for key, row in self.conc.items():
            if row["count"] == 0:
                continue
            fields = {"count": row["count"], "massPercent": row["massPercent"],
                      "molPercent": row["molPercent"], "volPercent": row["volPercent"],
                      "uncMass": row["uncMass"], "uncMol": row["uncMol"],
                      "acceptable": row["acceptable"]}
            if "limit" in row:
                fields["limit"], fields["discrepancy"] = row["limit"], row["discrepancy"]
            rows[key] = fields
        out["rows"] = rows
        calib_rows = {}
        for key, row in self.calib.items():
            if row["count"] == 0:
                continue
            fields = {"count": row["count"], "coef": row["coef"], "meanConc": row["meanConc"]}
            if self.relative:
                fields.update(range=row["range"], limit=row["limit"], coefDiff=row["coefDiff"],
                              rejected=row["rejected"], acceptable=not row["rejected"])
            calib_rows[key] = fields
        out["calibTable"] = {"computed": True, "rows": calib_rows}
        out["pages"] = {"conc": self.conc_page(), "calib": self.calib_page()}
        return out



# --- the metrological evaluation ---------------------------------------------------------------
UNREADABLE = ("Метрологическая оценка по ГОСТ 10679-2019: файл хроматограммы '%s' не прочитан "
              "(cannot open \"%s\": No such file or directory), оценка выполнена по таблице пиков "
              "хроматограммы.")


def t7(x):
    return tabulated(TABLE_7, x)


def r2(w):
    return tabulated(REPEATABILITY, w)


class Evaluation:
    """The evaluation after the method (calc_type 5: mode 0, 6: mode 1), with the decisions of
    docs/method-10679-2019.md: the results' unit follows the method's (mole under absolute
    calibration and for the TCD in mole units, mass otherwise); calibrations and analyses are
    matched by component, in catalogue order, an absent component counting 0 in an analysis; a
    component the calibration did not cover takes its tabulated coefficient; stdDev is the standard
    deviation of the coefficients with divisor n; a fraction without a molar mass or density stays -1 and out of
    every sum; the first four analysed chromatograms are taken."""

    def __init__(self, calculation, conditions, files_written):
        self.c = calculation
        self.mode = 1 if calculation.calc_type == 6 else 0
        self.detector, self.units = calculation.detector, calculation.units
        self.mole = self.mode == 1 or (self.detector == 0 and self.units == 1)
        # Only entries that will stand in the concentration table are reserved: a usable
        # concentration and a name the catalogue knows.
        self.conditions = [e for e in conditions
                           if math.isfinite(e.get("conc", 0.0)) and e.get("conc", 0.0) >= 0
                           and BY_ALIAS.get(e["name"].lower()) is not None]
        self.files_written = files_written
        self.calibrated = False
        self.calibration = []   # (key, coef, min, max, stdDev, acceptable, tableCoef, diff, agrees)
        self.coefficients = []  # (key, coef) of absolute calibration
        self.analyses = []      # [(key, value, other)]
        self.results = []       # dicts
        self.total_mass = self.total_mole = self.total_volume = 0.0

    def run(self, log):
        chroms = self.c.chromatograms
        for chrom, written in zip(chroms, self.files_written):
            if not written:
                log.warning(UNREADABLE % (chrom["file"], chrom["file"]))
        self.calibs = [c for c in chroms if c.get("role", 1) == 2]
        self.analysed = [c for c in chroms if c.get("role", 1) == 1][:4]
        if self.mode == 0:
            if self.detector not in (0, 1):
                return
            if self.calibs and self.relative_calibration():
                self.calibrated = True
            self.concentrations(self.relative_coefficient)
        else:
            if len(self.calibs) != 1:
                return
            seen = {}
            for peak in self.calibs[0]["peaks"]:
                key = BY_ALIAS.get(peak["name"].lower())
                c, a = peak.get("concentration", 0.0), peak["area"]
                if key is None or key in seen or not (c > 0 and a > 0):
                    continue
                seen[key] = c / a
            self.coefficients = [(k, seen[k]) for k in ORDER if k in seen]
            self.concentrations(lambda key: seen.get(key))

    def relative_calibration(self):
        ks = {}
        for chrom in self.calibs:
            butane = None
            for peak in chrom["peaks"]:
                if (BY_ALIAS.get(peak["name"].lower()) == "n_butane"
                        and peak.get("concentration", 0.0) > 0):
                    butane = peak
                    break
            if butane is None or not butane["area"] > 0:
                return False
            a_nb, c_nb = butane["area"], butane["concentration"]
            for peak in chrom["peaks"]:
                key = BY_ALIAS.get(peak["name"].lower())
                c, a = peak.get("concentration", 0.0), peak["area"]
                if key is None or not (c > 0 and a > 0):
                    continue
                ks.setdefault(key, []).append((a_nb * c) / (c_nb * a))
        for key in ORDER:
            if key not in ks:
                continue
            values = sorted(ks[key])
            total = 0.0
            for k in values:
                total += k
            mean = total / len(values)
            s = 0.0
            for k in values:
                s += (k - mean) * (k - mean)
            std_dev = math.sqrt(s / len(values))
            acceptable = values[-1] - values[0] <= 3.31 * std_dev
            kt = self.c.kt(key)
            if kt > 0:
                diff = abs(mean - kt)
                table = (kt, diff, diff <= 0.05)
            else:
                table = (-1.0, -1.0, True)
            self.calibration.append((key, mean, values[0], values[-1], std_dev,
                                     acceptable) + table)
        return True

    def relative_coefficient(self, key):
        if self.calibrated:
            for row in self.calibration:
                if row[0] == key:
                    return row[1]
        kt = self.c.kt(key)
        return kt if kt > 0 else None

    def concentrations(self, coefficient_of):
        if not self.analysed:
            return
        share = 100.0
        reserved = 0.0
        for entry in self.conditions:
            reserved += entry["conc"]
        share = 100.0 - reserved
        keys = set(k for k, _ in self.coefficients) if self.mode == 1 else set()
        products, sums = [], []
        for chrom in self.analysed:
            own, total = {}, 0.0
            for peak in chrom["peaks"]:
                key = BY_ALIAS.get(peak["name"].lower())
                if key is None or not peak["area"] >= 0:
                    continue
                k = coefficient_of(key)
                if k is None or not k > 0:
                    continue
                m = k * peak["area"]
                own[key] = own.get(key, 0.0) + m
                total += m
                keys.add(key)
            products.append(own)
            sums.append(total)
        order = [k for k in ORDER if k in keys]
        for own, total in zip(products, sums):
            self.analyses.append([[k, own.get(k, 0.0) / total * share if total > 0 else 0.0, 0.0]
                                  for k in order])
        self.component_results(order)
        self.convert_analyses()
        self.convert_results()
        for res in self.results:
            if self.mole:
                res["uncMass"] = t7(res["mass"]) if res["mass"] >= 0 else -1.0
            else:
                res["uncMole"] = t7(res["mole"]) if res["mole"] >= 0 else -1.0
        total = 0.0
        for res in self.results:
            rho = DENSITY_20.get(res["key"], 0.0)
            if rho > 0 and res["mass"] >= 0:
                res["volume"] = res["mass"] / rho
                total += res["volume"]
        for res in self.results:
            if res["volume"] >= 0:
                res["volume"] = res["volume"] / total * 100.0 if total > 0 else 0.0
        self.sums = []
        for items in self.analyses:
            value = other = 0.0
            for _, v, o in items:
                if v >= 0:
                    value += v
                if o >= 0:
                    other += o
            self.sums.append((value, other))
        for res in self.results:
            if res["mass"] >= 0:
                self.total_mass += res["mass"]
            if res["mole"] >= 0:
                self.total_mole += res["mole"]
            if res["volume"] >= 0:
                self.total_volume += res["volume"]

    def component_results(self, order):
        n = len(self.analyses)
        unit, unc = ("mole", "uncMole") if self.mole else ("mass", "uncMass")
        for j, key in enumerate(order):
            res = {"key": key, "mass": -1.0, "mole": -1.0, "volume": -1.0, "discrepancy": -1.0,
                   "limit": -1.0, "limitOk": True, "critical": -1.0, "criticalOk": True,
                   "uncMass": -1.0, "uncMole": -1.0}
            values = [items[j][1] for items in self.analyses]
            if n == 1:
                res[unit], res[unc] = values[0], t7(values[0])
                self.results.append(res)
                continue
            total = 0.0
            for v in values:
                total += v
            w = total / n
            r = r2(w)
            if r < 0:
                continue
            res[unit], res[unc] = w, t7(w)
            res["discrepancy"], res["limit"] = max(values) - min(values), r
            if n == 2:
                res["limitOk"] = not res["discrepancy"] > r
            elif n in (3, 4):
                res["critical"] = r / 2.77 * (3.31 if n == 3 else 3.63)
                res["criticalOk"] = res["critical"] >= res["discrepancy"]
            self.results.append(res)

    def convert_analyses(self):
        for items in self.analyses:
            total = 0.0
            for item in items:
                m = MOLAR_MASS.get(item[0], 0.0)
                item[2] = -1.0
                if m > 0:
                    item[2] = item[1] * m if self.mole else item[1] / m
                    total += item[2]
            for item in items:
                if item[2] >= 0:
                    item[2] = item[2] / total * 100.0 if total > 0 else 0.0

    def convert_results(self):
        source, target = ("mole", "mass") if self.mole else ("mass", "mole")
        total = 0.0
        for res in self.results:
            m = MOLAR_MASS.get(res["key"], 0.0)
            if m > 0 and res[source] >= 0:
                res[target] = res[source] * m if self.mole else res[source] / m
                total += res[target]
        for res in self.results:
            if res[target] >= 0:
                res[target] = res[target] / total * 100.0 if total > 0 else 0.0

    # --- the pages ---------------------------------------------------------------------------
    def places(self, u):
        return self.c.decimals(u if u > 0 else 0.0)

    def metrics_columns(self):
        n = len(self.analysed)
        u = "%мол." if self.mole else "%масс."
        columns = ["Компонент", "Конц., %масс.", "Конц., %мол.", "Конц., %об"]
        if n > 1:
            columns += ["Расхожд., %s" % u, "Предел повтор., %s" % u]
        if n > 2:
            columns.append("Крит. диапазон, %s" % u)
        columns.append("Абс. расш. неопр-ть, %s" % u)
        if n >= 2:
            for group in ("%масс.", "%мол."):
                columns += ["Конц. X%d, %s" % (i, group) for i in range(1, n + 1)]
        return columns

    def metrics_page(self):
        n = len(self.analysed)
        width = len(self.metrics_columns())

        def known(v, d=3):
            return fixed(v, d) if v >= 0 else "---"

        page = []
        for res in self.results:
            cells = [COMPONENTS[res["key"]][1], known(res["mass"], self.places(res["uncMass"])),
                     known(res["mole"], self.places(res["uncMole"])), known(res["volume"])]
            if n > 1:
                cells += [known(res["discrepancy"]),
                          known(res["limit"]) + ("" if res["limitOk"] else " *")]
            if n > 2:
                cells.append(known(res["critical"]) + ("" if res["criticalOk"] else " *"))
            u = res["uncMole"] if self.mole else res["uncMass"]
            cells.append(fixed(u, self.places(u)) if u > 0 else "---")
            if n >= 2:
                mass_cells, mole_cells = [], []
                for items in self.analyses:
                    item = [it for it in items if it[0] == res["key"]][0]
                    mass, mole = (item[2], item[1]) if self.mole else (item[1], item[2])
                    mass_cells.append(known(mass))
                    mole_cells.append(known(mole))
                cells += mass_cells + mole_cells
            page.append(cells)
        unc_column = 4 + (2 if n > 1 else 0) + (1 if n > 2 else 0)
        by_mole = self.units == 1
        reserved = 0.0
        for entry in self.conditions:
            cells = [""] * (unc_column + 1)
            cells[0] = entry["name"]
            cells[2 if by_mole else 1] = fixed(entry["conc"], entry.get("concPrec", 1))
            cells[unc_column] = fixed(entry.get("uncert", 0.0), entry.get("uncertPrec", 1))
            reserved += entry["conc"]
            page.append(cells)
        if self.results or self.conditions:
            page.append([])
            sums = ["Конц., сумм.", fixed(self.total_mass + (0.0 if by_mole else reserved)),
                    fixed(self.total_mole + (reserved if by_mole else 0.0)),
                    fixed(self.total_volume)]
            if n >= 2:
                sums += [""] * (unc_column + 1 - len(sums))
                mass_cells, mole_cells = [], []
                for value, other in self.sums:
                    mass, mole = (other, value) if self.mole else (value, other)
                    mass_cells.append(fixed(mass))
                    mole_cells.append(fixed(mole))
                sums += mass_cells + mole_cells
            page.append(sums)
        return pad(page, width)

    def gradinfo_page(self):
        if self.mode == 1:
            return [[COMPONENTS[k][1], fixed(coef)] for k, coef in self.coefficients]
        if not self.calibrated:
            return []
        page = []
        for key, coef, _, _, _, acceptable, table, diff, agrees in self.calibration:
            tab = table > 0
            page.append([COMPONENTS[key][1], fixed(coef), "да" if acceptable else "нет",
                         fixed(table) if tab else "---",
                         (fixed(diff) + ("" if agrees else " *")) if tab else "---"])
        return page


def analysis(file, peaks):
    return {"file": "C:\\lab\\lpg\\" + file, "role": 1, "isCalibration": False,
            "operator": "Сидорова",
            "peaks": [{"name": name, "area": area} for name, area in peaks]}


def calibration(file, peaks):
    """peaks: (name, area, concentration in the mixture)."""
    return {"file": "C:\\lab\\cal\\" + file, "role": 2, "isCalibration": True,
            "peaks": [{"name": name, "area": area, "concentration": conc}
                      for name, area, conc in peaks]}


CONDITIONS_UNIT_MISMATCH = ("Условно-постоянные компоненты заданы в %s, а результаты ГОСТ 10679-2019 "
                            "при этих настройках рассчитываются в %s: условно-постоянные "
                            "компоненты не учтены.")

CONDITION_UNKNOWN = ("Компонент '%s' не найден среди базы компонетов, расчет плотности, давления "
                     "и октанового числа по нему невозможен.")


def enter_conditions(calculation, conditions):
    """The conditionally-constant entries in the concentration table while pages and report are
    built; the count is back afterwards, name, alias and fractions stay."""
    entered = {}
    for entry in conditions:
        key = BY_ALIAS.get(entry["name"].lower())
        if key is None:
            calculation.log.error(CONDITION_UNKNOWN % entry["name"])
            continue
        by_mass = calculation.units == 0
        entered[key] = {"alias": entry["name"], "name": key,
                        "massPercent": entry["conc"] if by_mass else -1.0,
                        "molPercent": -1.0 if by_mass else entry["conc"]}
    return entered


def physical_properties(calculation, evaluation, entered):
    """The physical properties page after the evaluation, from the concentration table as the run
    leaves it while the pages are built: the evaluation's fractions, the method's where the
    evaluation has no result, the constant components with -1 in their other unit."""
    rows = {}
    for key, row in calculation.conc.items():
        if row["count"] > 0:
            rows[key] = [row["massPercent"], row["molPercent"]]
    for res in evaluation.results:
        if res["key"] in rows:
            rows[res["key"]] = [res["mass"], res["mole"]]
    for key, fields in entered.items():
        rows[key] = [fields["massPercent"], fields["molPercent"]]
    found = [(key, rows[key][0], rows[key][1]) for key in ORDER if key in rows]
    names = {physprops_model.ALIAS[key]: fields["alias"] for key, fields in entered.items()}
    expected = physprops_model.expectations(found, calculation.settings, {}, list(names))
    for row in expected["rows"]:
        row[4] = names.get(row[4], row[4])
    return expected


def case(file, title, settings, chromatograms, coefficients=None, runs=1, conditions=(),
         write_files=True, unwritten=(), physprops=False):
    """unwritten: positions of chromatograms whose files are not written (unreadable)."""
    coefficients = coefficients or {}
    calculation = Calculation(settings, chromatograms, coefficients)
    calculation.run()
    written = [write_files and i not in unwritten for i in range(len(chromatograms))]
    evaluation = Evaluation(calculation, list(conditions), written)
    # Constant components are given in the calibration units; results in the other unit leave
    # them out with an error.
    conditions_fit = evaluation.mole == (calculation.units == 1)
    if conditions and not conditions_fit:
        mass, mole = "%масс.", "%мол."
        given, results = (mole, mass) if calculation.units == 1 else (mass, mole)
        calculation.log.error(CONDITIONS_UNIT_MISMATCH % (given, results))
        evaluation.conditions = []
    evaluation.run(calculation.log)
    entered = enter_conditions(calculation, conditions) if conditions_fit else {}
    if physprops:
        properties = physical_properties(calculation, evaluation, entered)
        for text in properties["warnings"]:
            calculation.log.warning(text)
    spec = {"name": "GOST 10679-2019: " + title, "settings": settings}
    if coefficients:
        spec["coefficients"] = coefficients
    if conditions:
        spec["conditions"] = list(conditions)
    if write_files:
        spec["writeFiles"] = True
        for i in unwritten:
            chromatograms[i] = dict(chromatograms[i], writeFile=False)
    spec["chromatograms"] = chromatograms
    if runs != 1:
        spec["runs"] = runs  # a second run must give what the first gave
    expect = calculation.expectations()
    if "rows" in expect:
        for res in evaluation.results:
            if res["key"] in expect["rows"]:
                expect["rows"][res["key"]].update(massPercent=res["mass"], molPercent=res["mole"])
        for key, fields in entered.items():
            expect["rows"].setdefault(key, {"count": calculation.conc.get(key, {}).get("count", 0)})
            expect["rows"][key].update(fields)
    expect["messages"] = calculation.log.render()
    expect.setdefault("pages", {})
    expect["pages"]["metrics"] = evaluation.metrics_page()
    expect["pages"]["gradinfo"] = evaluation.gradinfo_page()
    expect["columns"] = {"metrics": evaluation.metrics_columns(),
                         "gradinfo": (["Компонент", "Град. коэф-т"] if evaluation.mode == 1 else
                                      ["Компонент", "Коэф-т чувст.", "Приемлемость",
                                       "Коэф-т чувст. табл.", "Расхождение"])}
    if physprops:
        expect["pages"]["physprops"] = properties["rows"]
        expect["boxes"] = properties["boxes"]
    spec["expect"] = expect
    write_case(file, spec)
    calculation.evaluation = evaluation
    return calculation


LPG_A = [("Пропан", 5200.0), ("Изобутан", 1900.0), ("Н-бутан", 2700.0), ("Этан", 60.0)]
LPG_B = [("Пропан", 5150.0), ("Изобутан", 1930.0), ("Н-бутан", 2690.0), ("Этан", 58.0)]
LPG_C = [("Пропан", 5230.0), ("Изобутан", 1880.0), ("Н-бутан", 2720.0), ("Этан", 61.0)]
LPG_D = [("Пропан", 5190.0), ("Изобутан", 1910.0), ("Н-бутан", 2705.0), ("Этан", 59.0)]
LPG_E = [("Пропан", 5210.0), ("Изобутан", 1895.0), ("Н-бутан", 2700.0), ("Этан", 60.5)]


def find_mass_exactly_0_005():
    """A methane area that, with coefficients of 1 and one analysis, gives a mass fraction of
    exactly 0.005 in double arithmetic (methane first in catalogue order, then propane)."""
    for step in range(100000):
        area = 5.0 + step * 1e-12
        total = 0.0 + area + 99995.0
        if area / total * 100.0 == 0.005:
            return area
    raise AssertionError("no area gives 0.005 exactly")


def main():
    tcd_mass = {"calc_type": 5, "detect_type": 0, "grad_units": 0}
    case("gost10679_2019_relative_without_calibration.json",
         "relative mode without calibration chromatograms, TCD, mass units", tcd_mass,
         [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)])
    cal = [calibration("c%d.chr" % i, [("Пропан", 5000.0 + 40 * i, 50.0),
                                       ("Изобутан", 1950.0 - 15 * i, 20.0),
                                       ("Н-бутан", 2900.0 + 10 * i, 29.0)]) for i in (1, 2)]
    case("gost10679_2019_two_calibrations.json",
         "two calibration chromatograms, FID: no count warning, ethane tabulated",
         {"calc_type": 5, "detect_type": 1, "grad_units": 0},
         cal + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)], runs=2)
    case("gost10679_2019_component_in_one_of_two.json",
         "isopentane in one of two analyses: its own count, no repeatability", tcd_mass,
         [analysis("a1.chr", LPG_A + [("Изопентан", 80.0)]), analysis("a2.chr", LPG_B)])
    area = find_mass_exactly_0_005()
    ones = {key: {"fid_g10679_2019": 1.0} for key in ("methane", "propane")}
    calculation = case("gost10679_2019_mass_exactly_0_005.json",
                       "a mass fraction of exactly 0.005 is outside table 7",
                       {"calc_type": 5, "detect_type": 1, "grad_units": 0},
                       [analysis("a1.chr", [("Метан", area), ("Пропан", 99995.0)])], ones)
    assert calculation.conc["methane"]["massPercent"] == 0.005
    case("gost10679_2019_four_analyses.json", "four analyses: r × 3.63 / 2.77", tcd_mass,
         [analysis("a%d.chr" % (i + 1), lpg)
          for i, lpg in enumerate((LPG_A, LPG_B, LPG_C, LPG_D))])
    case("gost10679_2019_three_analyses.json", "three analyses: r × 3.31 / 2.77", tcd_mass,
         [analysis("a%d.chr" % (i + 1), lpg) for i, lpg in enumerate((LPG_A, LPG_B, LPG_C))])
    case("gost10679_2019_five_analyses.json",
         "five analyses: the first four are taken, with a warning", tcd_mass,
         [analysis("a%d.chr" % (i + 1), lpg)
          for i, lpg in enumerate((LPG_A, LPG_B, LPG_C, LPG_D, LPG_E))])
    case("gost10679_2019_fid_mole_units.json", "FID with mole units still gives mass fractions",
         {"calc_type": 5, "detect_type": 1, "grad_units": 1},
         [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)])
    case("gost10679_2019_tcd_mole_units.json", "TCD with mole units gives mole fractions",
         {"calc_type": 5, "detect_type": 0, "grad_units": 1},
         [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)])
    absolute = [calibration("c%d.chr" % i, [("Пропан", 5000.0 + 50 * i, 52.0),
                                            ("Изобутан", 1900.0, 19.0),
                                            ("Н-бутан", 2800.0 - 20 * i, 28.5),
                                            ("Этан", 60.0, 0.5)]) for i in (1, 2)]
    case("gost10679_2019_absolute_two_calibrations.json",
         "absolute mode with two calibration chromatograms: \"строго 1\", both in the mean",
         {"calc_type": 6, "detect_type": 0, "grad_units": 1},
         absolute + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)])
    case("gost10679_2019_absolute_without_calibration.json",
         "absolute mode without a calibration chromatogram", {"calc_type": 6}, write_files=False,
         chromatograms=
         [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)])
    rejected = [calibration("c%d.chr" % i, [("Пропан", 4700.0, 50.0),
                                            ("Изобутан", area, 20.0),
                                            ("Н-бутан", 2900.0, 29.0)])
                for i, area in ((1, 2041.0), (2, 2000.0), (3, 1961.0))]
    calculation = case(
         "gost10679_2019_calibration_rejected.json",
         "three calibration chromatograms: propane beyond table 6; isobutane's spread of 4 % "
         "within R*, which the range of three coefficients cannot exceed",
         {"calc_type": 5, "detect_type": 1, "grad_units": 0},
         rejected + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)], runs=2)
    assert calculation.calib["propane"]["rejected"] and calculation.calib["propane"]["S"] == 0
    isobutane = calculation.calib["isobutane"]
    assert 0 < isobutane["range"] <= isobutane["limit"] and isobutane["coefDiff"] <= 0.05
    assert not isobutane["rejected"]
    # Table 6 at its bound: propane's coefficient 0.1 against a tabulated 0.05 differs by exactly
    # 0.05 and agrees; isobutane's 1.0 against 0.95 differs by 0.05 and a little (in doubles) and
    # is rejected.
    bound = [calibration("c%d.chr" % i, [("Пропан", 50000.0, 50.0), ("Изобутан", 2000.0, 20.0),
                                         ("Н-бутан", 2900.0, 29.0)]) for i in (1, 2)]
    calculation = case("gost10679_2019_table6_difference_exactly_0_05.json",
                       "a difference from the tabulated coefficient of exactly 0.05 agrees",
                       {"calc_type": 5, "detect_type": 1, "grad_units": 0},
                       bound + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)],
                       {"propane": {"fid_g10679_2019": 0.05},
                        "isobutane": {"fid_g10679_2019": 0.95}})
    assert calculation.calib["propane"]["coefDiff"] == 0.05
    assert not calculation.calib["propane"]["rejected"]
    assert calculation.calib["isobutane"]["coefDiff"] > 0.05
    assert calculation.calib["isobutane"]["rejected"]
    by_key = {row[0]: row for row in calculation.evaluation.calibration}
    assert by_key["propane"][7] == 0.05 and by_key["propane"][8]
    assert by_key["isobutane"][7] > 0.05 and not by_key["isobutane"][8]
    # Appendix Г at its bound: the range of n coefficients is at most sqrt(2n) standard deviations
    # (divisor n), so 3.31 of them can be reached from six calibrations on. Isobutane coefficients
    # 1.0, four times 1.000525 and 1.0016882335056503 (n-butane 10 / 10, isobutane area 1; found
    # by a search over doubles) have a range exactly 3.31 × stdDev in double arithmetic.
    spread = [calibration("c%d.chr" % i, [("Пропан", 50.0, 50.0), ("Изобутан", 1.0, k),
                                          ("Н-бутан", 10.0, 10.0)])
              for i, k in enumerate((1.0, 1.000525, 1.000525, 1.000525, 1.000525,
                                     1.0016882335056503), start=1)]
    calculation = case("gost10679_2019_evaluation_spread_equal_to_limit.json",
                       "six calibrations: a spread equal to 3.31 × stdDev is accepted",
                       {"calc_type": 5, "detect_type": 1, "grad_units": 0},
                       spread + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)])
    isobutane = {row[0]: row for row in calculation.evaluation.calibration}["isobutane"]
    assert isobutane[3] - isobutane[2] == 3.31 * isobutane[4] and isobutane[5]
    assert not calculation.calib["isobutane"]["rejected"]

    case("gost10679_2019_rounded_by_uncertainty.json",
         "results rounded by their table 7 uncertainties; outside the table by lenround",
         {"calc_type": 5, "detect_type": 1, "grad_units": 0, "roundGost": 1},
         [analysis("a1.chr", [("Метан", area), ("Пропан", 99995.0)] + LPG_A[1:]),
          analysis("a2.chr", LPG_B + [("Изопентан", 300.0)])], ones)
    for units, title in ((0, "mass"), (1, "mole")):
        case("gost10679_2019_without_molar_mass_%s.json" % title,
             "cyclopropane has no molar mass and no density (TCD, %s units): \"---\" where "
             "its fraction is not known, no check, left out of the other fractions" % title,
             {"calc_type": 5, "detect_type": 0, "grad_units": units},
             [analysis("a1.chr", LPG_A + [("Циклопропан", 50.0)]),
              analysis("a2.chr", LPG_B + [("Циклопропан", 52.0)])])
    no_butane = [calibration("c1.chr", [("Пропан", 5000.0, 50.0), ("Изобутан", 1950.0, 20.0),
                                        ("Н-бутан", 2900.0, 0.0)])]
    case("gost10679_2019_no_butane_peak.json",
         "a calibration chromatogram without a usable n-butane peak ends the method",
         tcd_mass, no_butane + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)])
    case("gost10679_2019_relative_errors.json",
         "no tabulated coefficient for methanol, isopentane above its range",
         {"calc_type": 5, "detect_type": 1, "grad_units": 0},
         [analysis("a1.chr", LPG_A + [("Метанол", 30.0), ("Изопентан", 900.0)]),
          analysis("a2.chr", LPG_B + [("Метанол", 31.0), ("Изопентан", 880.0)])])
    one = [calibration("c1.chr", [("Пропан", 5000.0, 52.0), ("Изобутан", 1900.0, 19.0),
                                  ("Н-бутан", 2800.0, 28.5)])]
    # The sum error prints the chromatogram's whole path, so these files stay unwritten: the
    # evaluation reports each as unreadable and goes on.
    case("gost10679_2019_absolute_errors.json",
         "absolute mode: sum outside 98..102, uncalibrated ethane, unknown peak, negative area; "
         "no chromatogram file can be read",
         {"calc_type": 6, "detect_type": 0, "grad_units": 1}, write_files=False,
         chromatograms=
         one + [analysis("a1.chr", [("Пропан", 5600.0), ("Изобутан", 1900.0),
                                    ("Н-бутан", 2750.0), ("Этан", 60.0), ("Гелий", 10.0)]),
                analysis("a2.chr", [("Пропан", 5150.0), ("Изобутан", 1930.0),
                                    ("Н-бутан", 2690.0), ("Этан", -5.0)])])

    # The evaluation's own cases.
    three = [calibration("c1.chr", [("Пропан", 5000.0, 50.0), ("Изобутан", 1950.0, 20.0),
                                    ("Н-бутан", 2900.0, 29.0), ("Этан", 70.0, 1.0)]),
             calibration("c2.chr", [("Н-бутан", 2920.0, 29.0), ("Пропан", 5040.0, 50.0),
                                    ("Изобутан", 1930.0, 20.0)]),
             calibration("c3.chr", [("Пропан", 4990.0, 50.0), ("Изобутан", 2010.0, 20.0),
                                    ("Н-бутан", 2890.0, 29.0), ("Этан", 68.0, 1.0)])]
    calculation = case(
        "gost10679_2019_evaluation_conditions.json",
        "evaluation, TCD mass units: three calibrations matched by component (ethane in two, "
        "another peak order), 5 % isopentane held constant: the analyses add up to 95 %",
        tcd_mass, three + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)],
        conditions=[{"name": "Изопентан", "conc": 5.0, "uncert": 0.2, "concPrec": 1,
                     "uncertPrec": 2}], physprops=True)
    evaluation = calculation.evaluation
    assert all(abs(value - 95.0) < 1e-9 for value, _ in evaluation.sums)
    assert abs(evaluation.total_mole - 100.0) < 1e-9
    calculation = case("gost10679_2019_evaluation_absolute_three.json",
         "evaluation, absolute calibration: three analyses, isobutane missing from the second "
         "(0 there), critical range r × 3.31 / 2.77, mole units with a constant component",
         {"calc_type": 6, "detect_type": 0, "grad_units": 1},
         one + [analysis("a1.chr", LPG_A[:3]),
                analysis("a2.chr", [("Пропан", 6930.0), ("Н-бутан", 2690.0)]),
                analysis("a3.chr", LPG_C[:3])],
         conditions=[{"name": "Этан", "conc": 2.0, "uncert": 0.1, "concPrec": 2,
                      "uncertPrec": 1},
                     {"name": "Гелий", "conc": 1.0, "uncert": 0.1}], physprops=True)
    # Helium is not in the catalogue: only ethane's 2 % is reserved, so the analyses with ethane
    # add up to 100 % and the physical properties see the whole sample.
    assert all(abs(value - 98.0) < 1e-9 for value, _ in calculation.evaluation.sums)
    case("gost10679_2019_evaluation_conditions_other_unit.json",
         "evaluation, FID calibrated in mole units: the results are mass fractions, so the 5 % "
         "of isopentane given in mole % is left out with an error and the analyses add up to 100 %",
         {"calc_type": 5, "detect_type": 1, "grad_units": 1},
         cal + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)],
         conditions=[{"name": "Изопентан", "conc": 5.0, "uncert": 0.2, "concPrec": 1,
                      "uncertPrec": 2}], physprops=True)
    case("gost10679_2019_evaluation_unreadable_file.json",
         "evaluation, FID: the second analysed chromatogram's file cannot be read; a warning "
         "names it and the evaluation goes on", {"calc_type": 5, "detect_type": 1, "grad_units": 0},
         cal + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)], unwritten=(3,))


if __name__ == "__main__":
    main()
