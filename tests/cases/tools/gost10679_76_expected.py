"""Expected values of the GOST 10679-76 calculation cases (tests/cases/gost10679_76_*) and of the
calculation run's cases (tests/cases/run_*).

Run it from anywhere: it rewrites the case files from the inputs below. Every number comes from
the rules as written here, not from the program:

- GOST 10679-76: peak area times the relative sensitivity coefficient of table 3 (thermal
  conductivity detector) or table 4 (flame ionisation detector); each analysis normalised to
  100 %; at most two analyses, averaged; the discrepancy of two analyses against the permissible
  values of clause 4.2, table 5, chosen by the mean mass fraction.
- Mass to mole fractions through the molar masses of the reference seed data
  (src/database/seed/gost28656/fugacity.csv, column mm); a component without one keeps 0.
- The calculation run: the checks of the numbers of chromatograms before the method; methods 2
  and unknown values calculate nothing; the GOST R 54484 runs come from gost54484_expected.py.
- The physical properties step that follows a valid method (warnings only) comes from
  physprops_expected.py, at the default temperatures.

Decisions of the program that the expectations follow: peaks of one component under several
aliases in one chromatogram are added up, counted once and reported by a warning; a peak whose
product would leave the finite numbers in the chromatogram's sum (or in that sum times 100) is
left out with an error; a chromatogram whose products sum to 0 is reported by an error and gives
fractions of 0."""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import physprops_expected as physprops
from casegen import NEGATIVE_AREA, Log, file_name, fixed, pad, run_count_messages, write_case
from gost54484_expected import Calculation as Gost54484

# GOST 10679-76 relative sensitivity coefficients by component key: (table 3, TCD; table 4, FID).
# -1: the table gives none. Cyclopropane's TCD coefficient is held as 0 in the catalogue.
COEFFICIENTS = {
    "methane": (0.66, 1.11), "ethane": (0.87, 1.04), "ethene": (0.87, 0.97),
    "propane": (1.0, 1.02), "propene": (0.96, 0.97), "cyclopropane": (0.0, -1.0),
    "propadiene": (-1.0, -1.0), "methylacetylene": (-1.0, -1.0), "isobutane": (1.04, 1.0),
    "n_butane": (1.0, 1.0), "butene_1": (1.02, 0.97), "isobutylene": (1.0, 0.97),
    "trans_butene_2": (0.97, 0.97), "cis_butene_2": (0.95, 0.97), "butadiene_1_3": (0.99, 0.94),
    "isopentane": (1.04, 1.0), "n_pentane": (1.01, 1.0), "2_2_dimethylpropane": (1.08, -1.0),
    "pentene_1": (1.04, 0.97), "3_methyl_1_butene": (1.04, 0.97),
    "2_methyl_1_butene": (1.04, 0.97), "trans_pentene_2": (0.99, 0.97),
    "cis_pentene_2": (1.04, 0.97), "2_methyl_2_butene": (1.04, 0.97), "n_hexane": (1.08, -1.0),
    "2_3_dimethylpropane": (1.08, -1.0), "2_methylpentane": (1.08, -1.0),
    "3_methylpentane": (1.08, -1.0), "2_2_dimethylbutane": (1.08, -1.0),
    "2_3_dimethylbutane": (1.08, -1.0), "methanol": (-1.0, -1.0),
}
ORDER = [key for key, _, _ in physprops.CATALOGUE]  # catalogue order
ALIAS = physprops.ALIAS
BY_ALIAS = {alias: key for key, alias in ALIAS.items()}
MOLAR_MASS = {key: row["mm"] for key, row in physprops.FUGACITY.items()}
assert set(COEFFICIENTS) == set(ORDER)

# Clause 4.2, table 5: permissible discrepancy of two determinations by the mean mass fraction w,
# from the top; w <= 0.1 has none (-1).
TABLE_5 = [(30.0, 0.7), (10.0, 0.5), (3.0, 0.3), (1.0, 0.15), (0.3, 0.07), (0.1, 0.025)]

PEAK_NOT_FOUND = "Пик '%s' не найден в таблице компонентов!"
TOO_MANY = ("По ГОСТ 10679-76 п.4.2 для расчета необходимо не более 2 хроматограмм."
            " \r\n\tРасчет проведен по хроматограммам:")
NO_COEFFICIENT = "Для компонента \"%s\" не найден коэффициент чувствительности!"
ONLY_IN_ONE = "Компонент \"%s\" присутствует только в 1 хроматограмме!"
TABLE_5_CLAUSE = "%s ГОСТ 10679-76 п.4.2 таблица 5."
DISCREPANCY = "Расхождение массовых долей компонента \"%s\" не соответствует "
BELOW_POINT_ONE = "Массовая доля компонента \"%s\" менее 0.1 масс%%, "
NO_USABLE_COEFFICIENT = ("В хроматограмме '%s' нет ни одного компонента с коэффициентом "
                         "чувствительности больше 0, массовые доли по ней не рассчитаны.")
PEAKS_COMBINED = "Компонент \"%s\" найден в хроматограмме '%s' в нескольких пиках, их площади сложены."
AREA_NOT_FINITE = ("Пик '%s' в хроматограмме '%s': площадь или ее произведение на коэффициент "
                   "не является конечным числом, пик не учтен.")

MAX_CHROMATOGRAMS = 2


def permissible_discrepancy(w):
    for bound, value in TABLE_5:
        if w > bound:
            return value
    return -1.0


def coefficient(key, detector, coefficients):
    tcd, fid = COEFFICIENTS[key]
    user = coefficients.get(key, {})
    return user.get("dtp_G10679", tcd) if detector == 0 else user.get("pid_G10679", fid)


def gost10679_76(log, settings, chromatograms, coefficients):
    """The method: rows by component key (catalogue order) and the number of analyses taken."""
    detector = settings.get("detect_type", 0)
    slots = []  # per taken chromatogram: (file name, {key: raw}, raw sum)
    count = {}
    for chrom in chromatograms:
        if chrom.get("isCalibration", False):
            continue
        if len(slots) == MAX_CHROMATOGRAMS:
            text = TOO_MANY
            for name, _, _ in slots:
                text += " \r\n\t\t" + name
            log.warning(text)
            break
        name = file_name(chrom.get("file", ""))
        raw, raw_sum, seen, reported = {}, 0.0, set(), set()
        for peak in chrom.get("peaks", []):
            key = BY_ALIAS.get(peak["name"].lower())
            if key is None:
                log.error(PEAK_NOT_FOUND % peak["name"])
                continue
            if peak["area"] < 0:
                log.error(NEGATIVE_AREA % (name, peak["name"], ALIAS[key], peak["area"]))
                continue
            k = coefficient(key, detector, coefficients)
            product = k * peak["area"] if k > 0 else 0.0
            if not math.isfinite((raw_sum + product) * 100.0):
                log.error(AREA_NOT_FINITE % (peak["name"], name))
                continue
            if key in seen and key not in reported:
                log.warning(PEAKS_COMBINED % (ALIAS[key], name))
                reported.add(key)
            if key not in seen:
                count[key] = count.get(key, 0) + 1
            seen.add(key)
            raw[key] = raw.get(key, 0.0) + product
            raw_sum += product
        if raw_sum == 0.0:
            log.error(NO_USABLE_COEFFICIENT % name)
        slots.append((name, raw, raw_sum))

    n = len(slots)
    rows = {}
    if n == 0:
        return rows, n
    fractions = {}
    for key in ORDER:
        if not count.get(key):
            continue
        fractions[key] = [raw.get(key, 0.0) * 100.0 / raw_sum if raw_sum != 0.0 else 0.0
                          for _, raw, raw_sum in slots]
    for key in ORDER:
        if key not in fractions:
            continue
        alias = ALIAS[key]
        if coefficient(key, detector, coefficients) <= 0:
            log.error(NO_COEFFICIENT % alias)
        if count[key] != n:
            log.error(ONLY_IN_ONE % alias)
        total = 0.0
        for x in fractions[key]:
            total += x
        w = total / n
        row = {"count": count[key], "massPercent": w, "discrepancy": 0.0, "limit": 0.0,
               "acceptable": True}
        if n == 2:
            row["discrepancy"] = abs(fractions[key][0] - fractions[key][1])
            row["limit"] = permissible_discrepancy(w)
            if row["discrepancy"] > row["limit"]:
                row["acceptable"] = False
                if w > 0.1:
                    log.error(TABLE_5_CLAUSE % (DISCREPANCY % alias))
                elif w > 0.0:
                    log.warning(TABLE_5_CLAUSE % (BELOW_POINT_ONE % alias))
        rows[key] = row
    return rows, n


def mass_to_mole(rows):
    total = 0.0
    for key in ORDER:
        if key not in rows:
            continue
        row = rows[key]
        row["molPercent"] = 0.0
        if row["massPercent"] > 0 and MOLAR_MASS.get(key, 0.0) > 0:
            row["molPercent"] = row["massPercent"] / MOLAR_MASS[key]
            total += row["molPercent"]
    if total > 0:
        for row in rows.values():
            if row["molPercent"] != 0.0:
                row["molPercent"] = row["molPercent"] / total * 100.0


def concentration_page(rows, n, decimals):
    page = []
    for key in ORDER:
        if key not in rows:
            continue
        row = rows[key]
        if row["molPercent"] == 0.0:  # no molar mass
            page.append([ALIAS[key]] + ["-"] * 5)
            continue
        cells = [ALIAS[key], fixed(row["massPercent"], decimals), fixed(row["molPercent"], decimals)]
        if n == 2:
            cells.append(fixed(row["discrepancy"], decimals))
            if row["limit"] == -1.0:
                cells += ["-", "-"]
            else:
                cells += [fixed(row["limit"], decimals), "да" if row["acceptable"] else "нет"]
        else:
            cells += ["-", "-", "-"]
        page.append(cells)
    return page


def physical_properties_warnings(settings, rows):
    """Warnings of the physical properties step after a valid method, default temperatures."""
    found = [(key, rows[key]["massPercent"], rows[key]["molPercent"]) for key in ORDER
             if key in rows]
    return physprops.expectations(found, settings, {})["warnings"]


def compute(settings, chromatograms, coefficients=None):
    """Everything a GOST 10679-76 run leaves: table, rows, page and message text."""
    log = Log()
    run_count_messages(log, 4, chromatograms)
    rows, n = gost10679_76(log, settings, chromatograms, coefficients or {})
    valid = n > 0
    page = []
    if valid:
        mass_to_mole(rows)
        page = concentration_page(rows, n, settings.get("lenround", 3))
        for text in physical_properties_warnings(settings, rows):
            log.warning(text)
    for row in rows.values():
        assert all(math.isfinite(v) for v in row.values() if isinstance(v, float)), row
    return {"valid": valid, "chromCount": n, "rows": rows, "messages": log.render(),
            "pages": {"conc": pad(page, 6), "calib": []}, "messageBoxes": [],
            "allFinite": True}


def compute_run(settings, chromatograms):
    """A run of any method setting: the checks of the numbers of chromatograms, then the method."""
    calc_type = settings.get("calc_type", 0)
    if calc_type == 4:
        return compute(settings, chromatograms)
    if calc_type in (0, 1):
        full = {"lenround": 3, "roundGost": 0, "Standart": -1}
        full.update(settings)
        calculation = Gost54484(full, chromatograms)
        calculation.run()
        if calculation.valid:
            found = [(key, row["massPercent"], row["molPercent"]) for key, row in
                     sorted(calculation.conc.items(), key=lambda item: ORDER.index(item[0]))
                     if row["count"]]
            calculation.later_warnings = physprops.expectations(found, settings, {})["warnings"]
        return calculation.expectations()
    # Method A (2) and values without a method: the checks only; nothing is calculated.
    log = Log()
    run_count_messages(log, calc_type, chromatograms)
    return {"valid": False, "chromCount": 0, "messages": log.render(),
            "pages": {"conc": [], "calib": []}, "messageBoxes": [], "allFinite": True}


def chromatogram(file, peaks, operator="", role=1):
    calibration = role in (2, 3)
    return {"file": file, "role": role, "isCalibration": calibration, "operator": operator,
            "peaks": [{"name": p[0], "area": p[1], **({"concentration": p[2]} if len(p) > 2 else {})}
                      for p in peaks]}


def spec(title, settings, chromatograms, expect, runs=1, coefficients=None):
    out = {"name": title, "settings": settings}
    if coefficients:
        out["coefficients"] = coefficients
    out["chromatograms"] = chromatograms
    if runs != 1:
        out["runs"] = runs  # a second run must give what the first gave
    out["expect"] = expect
    return out


def method_case(file, title, chromatograms, detector=0, runs=1, checked_absent=()):
    """A GOST 10679-76 case; checked_absent: components whose peaks were all left out (count 0)."""
    settings = {"calc_type": 4, "detect_type": detector}
    expect = compute(settings, chromatograms)
    for key in checked_absent:
        assert key not in expect["rows"], key
        expect["rows"][key] = {"count": 0}
    write_case(file, spec(title, settings, chromatograms, expect, runs))
    return expect


def run_cases(file, cases, keys=None):
    """Run cases of several method settings in one file; keys: the expectations they compare."""
    out = []
    for title, settings, chromatograms in cases:
        expect = compute_run(settings, chromatograms)
        if keys:
            expect = {k: v for k, v in expect.items() if k in keys}
        out.append(spec(title, settings, chromatograms, expect))
    write_case(file, out if len(out) > 1 else out[0])


LPG1 = [("Пропан", 600.0), ("Изобутан", 250.0), ("н-Бутан", 150.0)]
LPG2 = [("Пропан", 590.0), ("Изобутан", 255.0), ("н-Бутан", 155.0)]


def main():
    lab = "C:\\lab\\"
    lpg = "C:\\lab\\lpg\\"
    two = [chromatogram(lpg + "a1.chr", LPG1, "Петров"), chromatogram(lpg + "a2.chr", LPG2)]
    method_case("gost10679_76_two_analyses_tcd.json", "GOST 10679-76: two analyses, TCD", two)
    method_case("gost10679_76_two_analyses_fid.json", "GOST 10679-76: two analyses, FID coefficients",
                two, detector=1)
    method_case("gost10679_76_one_analysis.json", "GOST 10679-76: one analysis", two[:1])
    method_case("gost10679_76_three_analyses.json", "GOST 10679-76: three analyses, the third untouched",
                two + [chromatogram("/home/lab/a3.chr",
                                    [("Пропан", 100.0), ("Азот", 5.0), ("Гелий", 1.0)])])
    second_only = [
        chromatogram(lab + "d1.chr", [("Пропан", 700.0), ("н-Бутан", 300.0)]),
        chromatogram(lab + "d2.chr", [("Пропан", 690.0), ("н-Бутан", 300.0), ("Этан", 10.0)])]
    method_case("gost10679_76_component_in_second_only.json",
                "GOST 10679-76: a component only in the second analysis", second_only)
    method_case("gost10679_76_zero_coefficient.json", "GOST 10679-76: a component with coefficient 0",
                [chromatogram(lab + "f1.chr",
                              [("Пропан", 700.0), ("Циклопропан", 20.0), ("н-Бутан", 300.0)]),
                 chromatogram(lab + "f2.chr",
                              [("Пропан", 705.0), ("Циклопропан", 25.0), ("н-Бутан", 295.0)])])
    method_case("gost10679_76_negative_area.json",
                "GOST 10679-76: a negative area is refused with the file, the peak and the "
                "component; the fractions come from the rest",
                [chromatogram(lab + "n1.chr", [("Пропан", 700.0), ("Изобутан", -250.0),
                                               ("н-Бутан", 300.0)]),
                 chromatogram(lab + "n2.chr", [("Пропан", 705.0), ("Изобутан", -255.0),
                                               ("н-Бутан", 295.0)])])
    method_case("gost10679_76_means_at_table_bounds.json",
                "GOST 10679-76: means of exactly 0.1 and 0.3 percent",
                [chromatogram(lab + name, [("н-Бутан", 996.0), ("Пропан", 1.0), ("Изобутен", 3.0)])
                 for name in ("h1.chr", "h2.chr")])
    expect = method_case(
        "gost10679_76_discrepancy_equal_to_limit.json",
        "GOST 10679-76: a discrepancy equal to its limit is acceptable",
        [chromatogram(lab + "i1.chr", [("н-Бутан", 2025.0), ("Пропан", 7975.0)]),
         chromatogram(lab + "i2.chr", [("н-Бутан", 1975.0), ("Пропан", 8025.0)])])
    assert expect["rows"]["n_butane"]["discrepancy"] == expect["rows"]["n_butane"]["limit"]
    # n-butane (k = 1) in propane (k = 1) to 1000: 29.7 and 30.3 %, whose mean is exactly 30 in
    # double arithmetic; their discrepancy of about 0.6 is above the 0.5 that applies at 30 and
    # within the 0.7 that applies above it.
    first, second = 297.0, 303.0
    expect = method_case(
        "gost10679_76_mean_exactly_30.json",
        "GOST 10679-76: a mean of exactly 30 percent takes the permissible discrepancy 0.5",
        [chromatogram(lab + "j1.chr", [("н-Бутан", first), ("Пропан", 1000.0 - first)]),
         chromatogram(lab + "j2.chr", [("н-Бутан", second), ("Пропан", 1000.0 - second)])])
    assert expect["rows"]["n_butane"]["massPercent"] == 30.0
    assert expect["rows"]["n_butane"]["limit"] == 0.5
    assert not expect["rows"]["n_butane"]["acceptable"]
    overflow = [{"name": "Пропан", "area": 1e306}, {"name": "н-Бутан", "area": 1e306}]
    method_case("gost10679_76_area_overflow.json",
                "GOST 10679-76: a peak area that would overflow the sum is left out with an error",
                [{"file": lab + "a1.chr", "peaks": overflow}, {"file": lab + "a2.chr", "peaks": overflow}],
                checked_absent=["n_butane"])

    method_case("run_twice.json", "run: a second run gives the same tables, pages and messages",
                second_only, runs=2)

    # Cases of the run that differ only in the method setting share a file.
    compared = ("valid", "messages", "pages", "messageBoxes")
    run_cases("run_empty_list.json", [
        ("run: no chromatograms, relative coefficients", {"calc_type": 0, "Standart": 3}, []),
        ("run: no chromatograms, calibration coefficients", {"calc_type": 1}, []),
        ("run: no chromatograms, GOST 10679-76", {"calc_type": 4}, []),
    ], compared)
    plain = [{"file": lpg + "a1.chr", "role": 1, "isCalibration": False,
              "peaks": [{"name": name, "area": area} for name, area in LPG1]},
             {"file": lpg + "a2.chr", "role": 1, "isCalibration": False,
              "peaks": [{"name": name, "area": area} for name, area in LPG2]}]
    run_cases("run_no_calculation.json", [
        ("run: method A calculates nothing", {"calc_type": 2}, plain),
        ("run: an unknown method setting calculates nothing", {"calc_type": 9}, plain),
    ], compared)

    def calibrations(count):
        return [{"file": lab + "c%d.chr" % i, "role": 2, "isCalibration": True,
                 "peaks": [{"name": "Пропан", "area": 500.0, "concentration": 83.5}]}
                for i in range(count)]
    run_cases("run_four_calibrations_relative.json", [
        ("run: four calibration chromatograms for relative coefficients",
         {"calc_type": 0, "Standart": 3}, calibrations(4) + plain)], compared)
    run_cases("run_five_calibrations_absolute.json", [
        ("run: five calibration chromatograms for calibration coefficients", {"calc_type": 1},
         calibrations(5) + plain)], ("valid", "messages", "messageBoxes"))


if __name__ == "__main__":
    main()
