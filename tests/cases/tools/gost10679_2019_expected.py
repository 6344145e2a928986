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
                # S: the sample variance of the points' coefficients about their mean.
                s = 0.0
                for k in row["points"]:
                    s += (k - mean) * (k - mean)
                s = s / (len(row["points"]) - 1) if len(row["points"]) > 1 else 0.0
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
    def rounded(self, value, u):
        """A result printed with the decimals its uncertainty gives (two significant digits for
        an uncertainty starting with 1 or 2, else one) when roundGost is set; a marker below 0
        is no uncertainty."""
        n = 3
        if self.round_gost and u > 0:
            n = -math.floor(math.log10(abs(u)))
            if math.pow(10.0, n) * u < 3.0:
                n += 1
            n = min(n, 8)
        return fixed(value, max(n, 0))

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


def analysis(file, peaks):
    return {"file": "C:\\lab\\lpg\\" + file, "role": 1, "isCalibration": False,
            "operator": "Сидорова",
            "peaks": [{"name": name, "area": area} for name, area in peaks]}


def calibration(file, peaks):
    """peaks: (name, area, concentration in the mixture)."""
    return {"file": "C:\\lab\\cal\\" + file, "role": 2, "isCalibration": True,
            "peaks": [{"name": name, "area": area, "concentration": conc}
                      for name, area, conc in peaks]}


def case(file, title, settings, chromatograms, coefficients=None, later_warnings=(), runs=1):
    coefficients = coefficients or {}
    calculation = Calculation(settings, chromatograms, coefficients)
    calculation.run()
    for text in later_warnings:
        calculation.log.warning(text)
    spec = {"name": "GOST 10679-2019: " + title, "settings": settings}
    if coefficients:
        spec["coefficients"] = coefficients
    spec["chromatograms"] = chromatograms
    if runs != 1:
        spec["runs"] = runs  # a second run must give what the first gave
    spec["expect"] = calculation.expectations()
    write_case(file, spec)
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
         "absolute mode without a calibration chromatogram", {"calc_type": 6},
         [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)])
    rejected = [calibration("c%d.chr" % i, [("Пропан", 4700.0, 50.0),
                                            ("Изобутан", area, 20.0),
                                            ("Н-бутан", 2900.0, 29.0)])
                for i, area in ((1, 2041.0), (2, 2000.0), (3, 1961.0))]
    calculation = case(
         "gost10679_2019_calibration_rejected.json",
         "three calibration chromatograms: propane beyond table 6, isobutane beyond R*",
         {"calc_type": 5, "detect_type": 1, "grad_units": 0},
         rejected + [analysis("a1.chr", LPG_A), analysis("a2.chr", LPG_B)], runs=2)
    assert calculation.calib["propane"]["rejected"] and calculation.calib["propane"]["S"] == 0
    isobutane = calculation.calib["isobutane"]
    assert isobutane["range"] > isobutane["limit"] > 0 and isobutane["coefDiff"] <= 0.05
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
    case("gost10679_2019_absolute_errors.json",
         "absolute mode: sum outside 98..102, uncalibrated ethane, unknown peak, negative area",
         {"calc_type": 6, "detect_type": 0, "grad_units": 1},
         one + [analysis("a1.chr", [("Пропан", 5600.0), ("Изобутан", 1900.0),
                                    ("Н-бутан", 2750.0), ("Этан", 60.0), ("Гелий", 10.0)]),
                analysis("a2.chr", [("Пропан", 5150.0), ("Изобутан", 1930.0),
                                    ("Н-бутан", 2690.0), ("Этан", -5.0)])])


if __name__ == "__main__":
    main()
