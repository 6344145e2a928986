"""Expected values of the GOST R 54484-2011 calculation cases (tests/cases/gost54484_*).

Run it from anywhere: it rewrites the case files from the inputs below. Every number comes from
the rules of the standard as written here (calibration coefficients, their relative range and its
permissible value from the bounds U and V, the analyses normalised and averaged, the discrepancy
limit, mass fractions through molar masses, expanded uncertainties), not from the program.

Decisions of the program that the expectations follow: a calibration point whose concentration or
area is not above 0 is not entered (an error names it); a permissible value whose radicand is
negative is held as -1, shown as "-" and rejects nothing; a mole fraction of 0 carries an
uncertainty of 0 to the mass fraction; without any mass the mass fractions stay 0."""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from casegen import (BY_ALIAS, COMPONENTS, NEGATIVE_AREA, Log, assert_finite, by_index,
                     file_name, fixed, pad, run_count_messages, write_case)

CAPTION = "ГОСТ Р 54484-2011 (состав СУГ)\r\n"

GROUPS = {}
for _index in (0, 15, 16, 17, 18, 19, 20, 21, 22, 24):
    GROUPS[_index] = "A"
for _index in (1, 2, 4, 10, 11, 12, 13, 14):
    GROUPS[_index] = "B"
for _index in (3, 8, 9):
    GROUPS[_index] = "C"
GROUPS[30] = "D"


def bounds(index, x):
    """(U, V) of a mole fraction x of the component with this catalogue index, mol %."""
    group = GROUPS.get(index)
    if group == "A":
        table = [(0.2, 0.0002, 0.07, 0.00006)] if x < 0.1 else [(0.14, 0.006, 0.048, 0.0022)]
    elif group == "B":
        if x < 0.1:
            table = [(0.2, 0.0002, 0.07, 0.00006)]
        elif x <= 1:
            table = [(0.14, 0.006, 0.048, 0.0022)]
        else:
            table = [(0.05, 0.1, 0.028, 0.022)]
    elif group == "C":
        if x <= 1:
            table = [(0.014, 0.006, 0.048, 0.0022)]
        elif x <= 10:
            table = [(0.05, 0.1, 0.028, 0.022)]
        elif x <= 50:
            table = [(0.016, 0.44, 0.008, 0.22)]
        else:
            table = [(0.005, 1.5, 0.0025, 0.75)]
    elif group == "D":
        table = [(0.2, 0.0001, 0.07, 0.00006)]
    else:
        return 0.0, 0.0
    a_u, b_u, a_v, b_v = table[0]
    return a_u * x + b_u, a_v * x + b_v


def permissible(factor, u, v):
    radicand = u * u - 1.6 * v * v
    return factor * math.sqrt(radicand) if radicand >= 0 else -1.0


def rounded(value, uncertainty, settings):
    decimals = settings["lenround"]
    u = uncertainty if settings["roundGost"] else 0.0
    if u != 0.0 and math.isfinite(u):
        decimals = -math.floor(math.log10(abs(u)))
        if 10.0 ** decimals * u < 3.0:
            decimals += 1
        decimals = min(decimals, 8)
    return fixed(value, max(decimals, 0))


def usable(value):
    """A number that can enter a calibration point: positive and finite."""
    return value > 0 and math.isfinite(value)


def new_row():
    return {"count": 0, "sumConc": 0.0, "sumCoef": 0.0, "coef": 0.0, "minValue": math.inf,
            "maxValue": -math.inf, "range": 0.0, "limit": 0.0, "rejected": 0, "meanConc": 0.0,
            "calibConc": 0.0}


class Calculation:
    def __init__(self, settings, chromatograms, later_warnings=()):
        self.later_warnings = later_warnings
        self.s = settings
        self.chroms = chromatograms
        self.log = Log()
        self.boxes = []
        self.calib = {key: new_row() for key in COMPONENTS}
        self.check = {key: new_row() for key in COMPONENTS}
        self.conc = {key: {"count": 0, "calibConc": 0.0, "coef": 0.0} for key in COMPONENTS}
        self.slots = []  # per analysed chromatogram: (file name, {key: raw})
        self.calib_count = self.check_count = 0
        self.computed = False
        self.valid = False
        self.conc_count = 0
        self.calib_page, self.conc_page = [], []

    def relative(self):
        return self.s["calc_type"] == 0

    def run(self):
        run_count_messages(self.log, self.s["calc_type"], self.chroms)
        if self.relative() and self.s["Standart"] < 0:
            self.boxes.append({"text": "Задайте вещество-стандарт \n Кнопка \"Компоненты\"",
                               "caption": CAPTION})
            return
        if not self.take_calibrations():
            return
        self.calib_count = self.same_components(self.calib)
        if self.calib_count < 0:
            self.calib_count = 0
            self.log.error("Выбранные градуировочные хроматограммы содержат разные компоненты.\r\n")
        self.check_count = self.same_components(self.check)
        if self.check_count < 0:
            self.check_count = 0
            self.log.error("Выбранные проверочные хроматограммы содержат разные компоненты.\r\n")
        if self.calibration_fits():
            self.check_calibration()
            self.computed = True
        for key in COMPONENTS:
            self.conc[key]["coef"] = self.calib[key]["coef"]
        self.take_analyses()
        counts = [self.conc[key]["count"] for key in by_index(COMPONENTS) if self.conc[key]["count"]]
        self.conc_count = counts[0] if counts else 0
        if any(c != self.conc_count for c in counts):
            self.log.error("Выбранные анализируемые хроматограммы содержат разные компоненты. \r\n")
            self.conc_count = 0
        if self.conc_count in (1, 2) and self.calibration_fits():
            self.results()
            self.check_analysis()
            self.valid = True

    def calibration_fits(self):
        return self.calib_count >= 5 if self.relative() else self.calib_count == 3

    @staticmethod
    def same_components(table):
        counts = {row["count"] for row in table.values() if row["count"]}
        if len(counts) > 1:
            return -1
        return counts.pop() if counts else 0

    def take_calibrations(self):
        taken = 0
        for chrom in self.chroms:
            if not chrom.get("isCalibration", False):
                continue
            if self.relative():
                factor = -1.0
                standard_peaks = [p for p in chrom["peaks"]
                                  if BY_ALIAS.get(p["name"].lower()) is not None and
                                  COMPONENTS[BY_ALIAS[p["name"].lower()]][0] == self.s["Standart"]]
                for peak in standard_peaks:
                    if usable(peak["concentration"]) and usable(peak["area"]):
                        factor = peak["area"] / peak["concentration"]
                if not usable(factor):
                    # The standard's peaks that could not give the factor are named in the log.
                    for peak in standard_peaks:
                        self.refuse_point(chrom, peak, BY_ALIAS[peak["name"].lower()])
                    self.boxes.append({"text": "Не найден стандарт в хроматограмме: " + chrom["file"],
                                       "caption": CAPTION})
                    return False
            else:
                if taken == 3:
                    self.log.warning("По ГОСТ Р 54484-2011 для расчета градуировок необходимо не "
                                     "более 3 градуировочных хроматограмм.\r\n\tРасчет проведен по "
                                     "первым 3 градуировочным хроматограммам.")
                    break
                if chrom["role"] == 2:
                    taken += 1
                factor = 1.0
            table = {2: self.calib, 3: self.check}.get(chrom["role"])
            for peak in chrom["peaks"]:
                key = BY_ALIAS.get(peak["name"].lower())
                if key is None:
                    self.log.error("Пик '%s' не найден в таблице компонентов!" % peak["name"])
                    continue
                if table is None:
                    continue
                if not (usable(peak["concentration"]) and usable(peak["area"])):
                    self.refuse_point(chrom, peak, key)
                    continue
                if not self.add_point(table, key, peak["concentration"], peak["area"], factor):
                    self.log.error("Градуировочная хроматограмма '%s': у пика '%s' (компонент "
                                   "\"%s\") градуировочный коэффициент или сумма точек "
                                   "градуировки не является конечным числом, точка градуировки "
                                   "не учтена." % (file_name(chrom["file"]), peak["name"],
                                                   COMPONENTS[key][1]))
        return True

    def refuse_point(self, chrom, peak, key):
        """A peak whose concentration or area is no positive finite number gives no point."""
        self.log.error("Градуировочная хроматограмма '%s': у пика '%s' (компонент \"%s\") "
                       "концентрация в смеси или площадь не является положительным конечным "
                       "числом, точка градуировки не учтена." % (file_name(chrom["file"]),
                                                                 peak["name"],
                                                                 COMPONENTS[key][1]))

    def add_point(self, table, key, c, a, factor):
        if not (usable(c) and usable(a) and usable(factor)):
            return False
        row, index = table[key], COMPONENTS[key][0]
        k = c / a * factor
        if not (usable(k) and math.isfinite(row["sumConc"] + c) and
                math.isfinite(row["sumCoef"] + k)):
            return False
        row["calibConc"] = self.conc[key]["calibConc"] = c
        row["count"] += 1
        row["sumConc"] += c
        row["sumCoef"] += k
        row["coef"] = row["sumCoef"] / row["count"]
        judged_type = 0 if self.relative() else 1
        if self.s["calc_type"] == judged_type:
            row["minValue"] = min(row["minValue"], k)
            row["maxValue"] = max(row["maxValue"], k)
            u, v = bounds(index, c)
            row["limit"] = permissible(0.95 if self.relative() else 0.75, u / c * 100.0,
                                       v / c * 100.0)
            row["range"] = (row["maxValue"] - row["minValue"]) / row["coef"] * 100.0
            row["rejected"] = 1 if row["limit"] >= 0 and row["range"] > row["limit"] else 0
        row["meanConc"] = row["sumConc"] / row["count"]
        return True

    def check_calibration(self):
        for key in by_index(COMPONENTS):
            row = self.calib[key]
            if not row["count"]:
                continue
            alias = COMPONENTS[key][1]
            row["acceptable"] = row["rejected"] == 0
            self.calib_page.append([alias, fixed(row["meanConc"]), fixed(row["coef"]),
                                    fixed(row["range"]),
                                    "-" if row["limit"] < 0 else fixed(row["limit"]),
                                    "да" if row["rejected"] == 0 else "нет"])
            if row["rejected"]:
                if self.relative():
                    text = ("Относительный градуировочный коэффициент для компонента " + alias +
                            " неприемлем по ГОСТ Р 54484-2011 п9.5.2.4: \r\n")
                else:
                    text = ("Градуировочный коэффициент для компонента %s " % alias +
                            "неприемлем по ГОСТ Р 54484-2011 п9.5.3.3: \r\n")
                text += "\t\tотносительный размах: %s \r\n" % fixed(row["range"])
                text += "\t\tдопустимое значение: %s \r\n" % fixed(row["limit"])
                self.log.error(text)

    def take_analyses(self):
        for chrom in self.chroms:
            if chrom.get("isCalibration", False):
                continue
            if len(self.slots) == 2:
                self.log.warning("По ГОСТ Р 54484-2011 для расчета необходимо не более 2 "
                                 "хроматограмм. \r\n\tРасчет проведен по хроматограммам:" +
                                 "".join(" \r\n\t\t" + name for name, _ in self.slots))
                return
            raws = {}
            raw_sum = 0.0
            for peak in chrom["peaks"]:
                key = BY_ALIAS.get(peak["name"].lower())
                if key is None:
                    self.log.error("Пик '%s' не найден в таблице компонентов!" % peak["name"])
                    continue
                if peak["area"] < 0:
                    self.log.error(NEGATIVE_AREA % (file_name(chrom["file"]), peak["name"],
                                                    COMPONENTS[key][1], peak["area"]))
                    continue
                raw = peak["area"] * self.conc[key]["coef"]
                if not math.isfinite((raw_sum + raw) * 100.0):
                    self.log.error("Пик '%s' в хроматограмме '%s': площадь или ее произведение на "
                                   "коэффициент не является конечным числом, пик не учтен."
                                   % (peak["name"], file_name(chrom["file"])))
                    continue
                raw_sum += raw
                self.conc[key]["count"] += 1
                raws[key] = raw
            self.slots.append((file_name(chrom["file"]), raws))

    def slot_sums(self):
        sums = []
        for _, raws in self.slots:
            total = 0.0
            for key in by_index(raws):
                total += raws[key]
            sums.append(total)
        return sums

    def results(self):
        sums = self.slot_sums()
        normalized = [{key: (raws[key] / total * 100.0 if total != 0 else 0.0) for key in raws}
                      for (_, raws), total in zip(self.slots, sums)]
        mass_sum = 0.0
        found = by_index(key for key in COMPONENTS if self.conc[key]["count"])
        for key in found:
            row, index = self.conc[key], COMPONENTS[key][0]
            x1 = normalized[0].get(key, 0.0)
            x2 = normalized[1].get(key, 0.0) if len(normalized) > 1 else 0.0
            u, v = bounds(index, row["calibConc"])
            row["limit"] = permissible(1.3, u, v)
            row["range"] = abs(x1 - x2) if x2 > 0 else 0.0
            row["rejected"] = 1 if row["limit"] >= 0 and row["range"] > row["limit"] else 0
            row["molPercent"] = (x1 + x2) * 0.5 if x2 > 0 else x1
            row["massPercent"] = 0.0
            molar_mass = COMPONENTS[key][2]
            if molar_mass:
                row["massPercent"] = molar_mass * row["molPercent"]
                mass_sum += row["massPercent"]
            row["uncMol"] = bounds(index, row["molPercent"])[0]
        for key in found:
            row, index = self.conc[key], COMPONENTS[key][0]
            if mass_sum > 0:
                row["massPercent"] = row["massPercent"] / mass_sum * 100.0
            mol = row["molPercent"]
            row["uncMass"] = (bounds(index, mol)[0] / mol * 100.0 * row["massPercent"] / 100.0
                              if mol > 0 else 0.0)

    def check_analysis(self):
        sums = self.slot_sums()
        for n, (name, _) in enumerate(self.slots[:self.conc_count]):
            if n == 0 or self.conc_count == 2:
                if not 98.0 <= sums[n] <= 102.0:
                    self.log.error(" Хроматограмма %s не соответствует ГОСТ Р 54484-2011 п5.5. "
                                   "Сумма молярных долей: %.1f\r\n" % (name, sums[n]))
        for key in by_index(COMPONENTS):
            row = self.conc[key]
            if not row["count"]:
                continue
            row["acceptable"] = row["rejected"] != 1
            s = self.s
            self.conc_page.append([
                COMPONENTS[key][1], rounded(row["molPercent"], row["uncMol"], s),
                fixed(row["range"]), "-" if row["limit"] < 0 else fixed(row["limit"]),
                rounded(row["uncMol"], row["uncMol"], s),
                rounded(row["massPercent"], row["uncMass"], s),
                rounded(row["uncMass"], row["uncMass"], s),
                "нет" if row["rejected"] == 1 else "да"])
            if row["rejected"] == 1:
                self.log.error("Результат неприемлем! ГОСТ Р 54484-2011 п10.5 \r\n")

    def expectations(self):
        expect = {"valid": self.valid, "chromCount": self.conc_count,
                  "calibTable": table_expectation(self.calib, self.calib_count, self.computed)}
        if any(row["count"] for row in self.check.values()):
            expect["checkTable"] = table_expectation(self.check, self.check_count, False)
        if self.valid:
            fields = ("count", "coef", "calibConc", "range", "limit", "rejected", "molPercent",
                      "massPercent", "uncMol", "uncMass", "acceptable")
            expect["rows"] = {key: {f: row[f] for f in fields}
                              for key, row in self.conc.items() if row["count"]}
            for row in expect["rows"].values():
                assert_finite(*[v for v in row.values() if isinstance(v, float)])
        for text in self.later_warnings:
            self.log.warning(text)
        expect["messages"] = self.log.render()
        expect["pages"] = {"conc": pad(self.conc_page, 8), "calib": pad(self.calib_page, 6)}
        expect["messageBoxes"] = self.boxes
        expect["allFinite"] = True
        return expect


def table_expectation(table, count, computed):
    fields = ["count", "coef", "meanConc", "sumConc", "sumCoef", "calibConc"]
    rows = {}
    for key, row in table.items():
        if not row["count"]:
            continue
        rows[key] = {f: row[f] for f in fields}
        if row["maxValue"] != -math.inf:  # judged: min, max, range and limit were computed
            for f in ("minValue", "maxValue", "range", "limit", "rejected"):
                rows[key][f] = row[f]
        if computed:
            rows[key]["acceptable"] = row["acceptable"]
        assert_finite(*[v for v in rows[key].values() if isinstance(v, float)])
    return {"chromCount": count, "computed": computed, "rows": rows}


def chromatogram(file, peaks, role=1):
    """peaks: (name, area) for an analysis, (name, area, concentration) for a calibration."""
    calibration = role in (2, 3)
    folder = "C:\\lab\\calib\\" if calibration else "C:\\lab\\lpg\\"
    return {"file": folder + file, "role": role, "isCalibration": calibration,
            "operator": "Сидоров",
            "peaks": [{"name": p[0], "area": p[1], "concentration": p[2] if len(p) > 2 else 0.0}
                      for p in peaks]}


def case(file, title, settings, chromatograms, later_warnings=(), runs=1):
    """later_warnings: warnings of the physical properties step, which runs after the method and
    is not modelled here; given as the texts that step words them with."""
    full = {"lenround": 3, "roundGost": 0, "Standart": -1}
    full.update(settings)
    calculation = Calculation(full, chromatograms, later_warnings)
    calculation.run()
    spec = {"name": "GOST R 54484-2011: " + title, "settings": settings,
            "chromatograms": chromatograms}
    if runs != 1:
        spec["runs"] = runs  # a second run must give what the first gave
    spec["expect"] = calculation.expectations()
    write_case(file, spec)
    return calculation


MIXTURE = {"Пропан": 60.0, "Изобутан": 25.0, "н-Бутан": 14.0, "Циклопропан": 1.0}


def calibration(file, areas, role=2, mixture=None):
    mixture = mixture or MIXTURE
    return chromatogram(file, [(name, area, mixture[name]) for name, area in areas], role)


def find_equal_range():
    """Methane areas of three absolute calibration points (0.005 mol %) whose relative range R
    equals R* exactly in double arithmetic."""
    c = 0.005
    u, v = bounds(0, c)
    limit = permissible(0.75, u / c * 100.0, v / c * 100.0)

    def relative_range(first, third):
        ks = [c / first, c / 0.5, c / third]
        coef = (0.0 + ks[0] + ks[1] + ks[2]) / 3
        return (max(ks) - min(ks)) / coef * 100.0

    for step in range(2000):
        first = 0.5 + step * 1e-6
        low, high = 0.3, 0.5  # R falls as the third area nears the others
        for _ in range(200):
            mid = (low + high) / 2
            if relative_range(first, mid) > limit:
                low = mid
            else:
                high = mid
        third = low
        for _ in range(30):
            third = math.nextafter(third, -math.inf)
        for _ in range(60):
            if relative_range(first, third) == limit:
                return first, third
            third = math.nextafter(third, math.inf)
    raise RuntimeError("no area with R exactly at R*")


def main():
    relative = {"calc_type": 0, "Standart": 3}
    six = [calibration("c%d.chr" % n, [("Пропан", 60.0 + d), ("Изобутан", 25.3 - d / 2),
                                       ("н-Бутан", 13.9 + d / 3), ("Циклопропан", 1.02 + d / 100)])
           for n, d in enumerate((0.0, 0.12, -0.08, 0.2, -0.15, 0.05))]
    checks = [calibration("k1.chr", [("Пропан", 59.5), ("Изобутан", 25.0)], role=3),
              calibration("k2.chr", [("Пропан", 59.7)], role=3)]
    analyses = [chromatogram("a1.chr", [("Пропан", 59.2), ("Изобутан", 25.6), ("н-Бутан", 14.1),
                                        ("Циклопропан", 1.1)]),
                chromatogram("a2.chr", [("Пропан", 59.4), ("Изобутан", 25.4), ("н-Бутан", 14.2),
                                        ("Циклопропан", 1.05)])]
    result = case("gost54484_relative_six_calibrations.json",
                  "relative coefficients, six calibrations, hand-checked",
                  relative, six[:3] + checks + six[3:] + analyses, runs=2)
    standard = result.calib["propane"]
    assert abs(standard["coef"] - 1.0) < 1e-15 and abs(standard["range"]) < 1e-12
    assert result.calib["cyclopropane"]["rejected"] == 1 and result.calib_count == 6

    case("gost54484_relative_no_standard.json",
         "relative coefficients without a standard substance: a message box, no results",
         {"calc_type": 0}, six[:5] + analyses)
    no_standard = calibration("c9.chr", [("Пропан", 60.0), ("Изобутан", 25.3)],
                              mixture={"Пропан": 0.0, "Изобутан": 25.0})
    case("gost54484_relative_standard_missing.json",
         "a calibration chromatogram without a positive standard peak ends the method",
         relative, six[:2] + [no_standard] + six[2:5] + analyses)

    equal_first, equal_third = find_equal_range()
    mixture = dict(MIXTURE, Метан=0.005)
    absolute = [calibration("c%d.chr" % n, [("Метан", area), ("Пропан", 6000.0 + d),
                                            ("Изобутан", 2500.0 - d), ("н-Бутан", 1400.0 + d / 2),
                                            ("Циклопропан", 100.0)], mixture=mixture)
                for n, (area, d) in enumerate(((equal_first, 0.0), (0.5, 9.0), (equal_third, -6.0),
                                               (0.52, 30.0)))]
    lpg = [chromatogram("a1.chr", [("Метан", 0.45), ("Пропан", 5910.0), ("Изобутан", 2560.0),
                                   ("н-Бутан", 1420.0), ("Циклопропан", 104.0)]),
           chromatogram("a2.chr", [("Метан", 0.47), ("Пропан", 5930.0), ("Изобутан", 2545.0),
                                   ("н-Бутан", 1415.0), ("Циклопропан", 110.0)])]
    result = case("gost54484_absolute_fourth_calibration.json",
                  "calibration coefficients: a fourth calibration is ignored with one warning, "
                  "R equal to R* is accepted, hand-checked with rounding by uncertainty",
                  {"calc_type": 1, "roundGost": 1}, absolute + lpg)
    methane = result.calib["methane"]
    assert methane["range"] == methane["limit"] and methane["rejected"] == 0
    assert result.calib_count == 3

    case("gost54484_absolute_two_calibrations.json",
         "two calibration chromatograms: no verdict, no results",
         {"calc_type": 1}, absolute[:2] + lpg)
    result = case("gost54484_absolute_one_analysis.json",
                  "one analysed chromatogram: no discrepancy, the mean is the one result",
                  {"calc_type": 1}, absolute[:3] + lpg[:1])
    assert all(row["range"] == 0.0 for row in result.conc.values() if row["count"])
    case("gost54484_component_in_one_analysis.json",
         "a component in only one of two analyses: different components, no results",
         {"calc_type": 1},
         absolute[:3] + [lpg[0], chromatogram("a2.chr", [("Пропан", 5930.0), ("Изобутан", 2545.0),
                                                         ("н-Бутан", 1415.0), ("Метан", 0.47)])])
    case("gost54484_sum_out_of_range.json",
         "analysed sums outside 98..102 are errors naming the file; results are kept",
         {"calc_type": 1},
         absolute[:3] + [chromatogram("a1.chr", [("Пропан", 5910.0), ("Изобутан", 2560.0),
                                                 ("н-Бутан", 1420.0), ("Циклопропан", 104.0),
                                                 ("Метан", 0.45), ("Пропан-2", 3.0)]),
                         chromatogram("a2.chr", [("Пропан", 7000.0), ("Изобутан", 2545.0),
                                                 ("н-Бутан", 1415.0), ("Циклопропан", 110.0),
                                                 ("Метан", 0.47)])])

    zero = dict(MIXTURE, Циклопропан=0.0)
    case("gost54484_zero_concentration.json",
         "a calibration point with concentration 0 is refused, its component then differs",
         {"calc_type": 1},
         absolute[:2] + [calibration("c2.chr", [("Пропан", 6000.0), ("Изобутан", 2500.0),
                                                ("н-Бутан", 1400.0), ("Циклопропан", 100.0)],
                                     mixture=zero)] + lpg)
    uncalibrated = [calibration("c%d.chr" % n, [("Пропан", 6000.0 + n), ("Изобутан", 2500.0),
                                                ("н-Бутан", 1400.0), ("Циклопропан", 100.0)],
                                mixture=zero) for n in range(3)]
    case("gost54484_zero_concentration_everywhere.json",
         "a component at concentration 0 in every calibration stays uncalibrated: mole "
         "fraction 0, no non-number",
         {"calc_type": 1}, uncalibrated + lpg)
    case("gost54484_products_sum_to_zero.json",
         "an analysis of uncalibrated components only sums to 0: an error, never a non-number",
         {"calc_type": 1},
         absolute[:3] + [chromatogram("a1.chr", [("Этан", 10.0), ("Метанол", 5.0)])],
         # Every mole fraction is 0: methanol has no fugacities, and no pressure is found.
         later_warnings=["В расчете давления насыщенных паров при температуре=45.00 не включен "
                         "метанол т.к. отсутствуют табличные данные"] * 3 +
         ["Невозможно рассчитать давление насыщенных паров при температуре 45.0!"])
    small = {"Пропан": 60.0, "Изобутан": 0.5, "н-Бутан": 39.5}
    case("gost54484_no_permissible_value.json",
         "a negative radicand gives no permissible value: shown as -, nothing rejected",
         {"calc_type": 1},
         [calibration("c%d.chr" % n, [("Пропан", 6000.0), ("Изобутан", 50.0 + 3 * n),
                                      ("н-Бутан", 3950.0)], mixture=small) for n in range(3)] +
         [chromatogram("a1.chr", [("Пропан", 6000.0), ("Изобутан", 45.0), ("н-Бутан", 3950.0)]),
          chromatogram("a2.chr", [("Пропан", 6010.0), ("Изобутан", 60.0), ("н-Бутан", 3940.0)])])

    # Numbers no method can use: each is refused with an error naming the file, the peak and the
    # component, and the rest is computed.
    negative_area = [calibration("c%d.chr" % n, [("Пропан", 60.0 + d), ("Изобутан", 25.3 - d / 2),
                                                 ("н-Бутан", 13.9 + d / 3),
                                                 ("Циклопропан", -1.02 if n == 2 else 1.02)])
                     for n, d in enumerate((0.0, 0.12, -0.08, 0.2, -0.15))]
    case("gost54484_negative_calibration_area.json",
         "a negative calibration area is refused with the peak, the component and the file",
         relative, negative_area + analyses)
    negative_standard = calibration("c9.chr", [("Пропан", 60.0), ("Изобутан", 25.3)],
                                    mixture={"Пропан": -60.0, "Изобутан": 25.0})
    case("gost54484_negative_standard_concentration.json",
         "a negative concentration of the standard: the error names the peak, then the method "
         "ends with its message box",
         relative, six[:2] + [negative_standard] + six[2:5] + analyses)
    huge = dict(MIXTURE, Циклопропан=6e307)
    case("gost54484_concentration_sums_overflow.json",
         "a finite concentration whose sum over the points overflows is refused at the point "
         "where it would; nothing shows a non-number",
         {"calc_type": 1},
         [calibration("c%d.chr" % n, [("Пропан", 6000.0), ("Изобутан", 2500.0),
                                      ("н-Бутан", 1400.0), ("Циклопропан", 100.0)], mixture=huge)
          for n in range(3)] + lpg)
    case("gost54484_negative_analysis_area.json",
         "a negative area in an analysed chromatogram is refused; the result comes from the rest",
         {"calc_type": 1},
         absolute[:3] + [chromatogram("a%d.chr" % n, [("Метан", 0.45), ("Пропан", 5910.0 + n),
                                                      ("Изобутан", 2560.0), ("н-Бутан", 1420.0),
                                                      ("Циклопропан", -104.0 - n)])
                         for n in (1, 2)])


if __name__ == "__main__":
    main()
