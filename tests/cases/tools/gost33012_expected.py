"""Expected values of the GOST 33012-2014 method B calculation cases (tests/cases/gost33012_*).

Run it from anywhere: it rewrites the case files from the inputs below. Every number comes from
the rules of the standard as written here (table 9 coefficients, normalisation to 100 %, the
repeatability tables of clause 19, the relative error), not from the program."""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from casegen import (BY_ALIAS, COMPONENTS, NEGATIVE_AREA, Log, assert_finite, by_index,
                     file_name, fixed, pad, run_count_messages, write_case)

# (a, b) of a - b·w for the rows 50 < w <= 99.8, w > 10, w > 1, w > 0.1, w >= 0.001.
LIMIT_TWO = [(2.5, 0.022), (2.8, 0.03), (7.2, 0.4), (14.4, 7.5), (21.0, 69.0)]
VALUE_THREE = [(0.9, 0.008), (1.0, 0.01), (2.6, 0.15), (5.2, 2.7), (7.5, 25.0)]
REL_ERROR = [(3.6, 0.032), (4.5, 0.05), (10.0, 0.6), (21.0, 11.0), (30.0, 100.0)]


def tabulated(w, rows):
    if 50.0 < w <= 99.8:
        a, b = rows[0]
    elif w > 10.0:
        a, b = rows[1]
    elif w > 1.0:
        a, b = rows[2]
    elif w > 0.1:
        a, b = rows[3]
    elif w >= 0.001:
        a, b = rows[4]
    else:
        return -1.0
    return a - b * w


def compute(chromatograms, coefficients, later_warnings=()):
    log = Log()
    run_count_messages(log, 3, chromatograms)
    taken = []  # per chromatogram: {key: [area, raw]}, raw sum, file name
    for chrom in chromatograms:
        if chrom.get("isCalibration", False):
            continue
        if len(taken) == 3:
            text = "По ГОСТ 33012-2014 п.19 для расчета необходимо не более 2 хроматограмм." \
                   " \r\n\tРасчет проведен по хроматограммам:"
            for _, _, name in taken:
                text += " \r\n\t\t" + name
            log.warning(text)
            break
        name = file_name(chrom["file"])
        values, raw_sum = {}, 0.0
        for peak in chrom["peaks"]:
            key = BY_ALIAS.get(peak["name"].lower())
            if key is None:
                continue
            if peak["area"] < 0:
                log.error(NEGATIVE_AREA % (name, peak["name"], COMPONENTS[key][1], peak["area"]))
                continue
            k = coefficients.get(key, COMPONENTS[key][3])
            if k < 0:
                log.error("Для компонента \"%s\" не найден коэффициент чувствительности!" % peak["name"])
                continue
            if key in values:
                log.warning("Компонент \"%s\" найден в хроматограмме '%s' в нескольких пиках, их "
                            "площади сложены." % (COMPONENTS[key][1], name))
                values[key][0] += peak["area"]
                values[key][1] += k * peak["area"]
            else:
                values[key] = [peak["area"], k * peak["area"]]
            raw_sum += k * peak["area"]
        if raw_sum == 0.0:
            log.error("В хроматограмме '%s' нет ни одного компонента с коэффициентом "
                      "чувствительности больше 0, массовые доли по ней не рассчитаны." % name)
        taken.append((values, raw_sum, name))

    n = len(taken)
    found = by_index({key for values, _, _ in taken for key in values})
    rows = {}
    for key in found:
        xs = []
        for values, raw_sum, _ in taken:
            raw = values[key][1] if key in values else 0.0
            xs.append(raw * 100.0 / raw_sum if raw_sum != 0.0 else 0.0)
        count = sum(1 for values, _, _ in taken if key in values)
        row = {"count": count, "acceptable": True}
        alias = COMPONENTS[key][1]
        if count != n:
            log.error("Компонент \"%s\" присутствует только в 1 хроматограмме!" % alias)
        total = 0.0
        for x in xs:
            total += x
        w = total / n
        row["massPercent"] = w
        if n >= 2:
            spread = abs(xs[0] - xs[1]) if n == 2 else max(xs) - min(xs)
            row["range"] = n * spread * 100.0 / total if total > 0 else 0.0
            if n == 2:
                row["limit"] = tabulated(w, LIMIT_TWO)
            else:
                row["sigmaLimit"] = tabulated(w, VALUE_THREE)
                row["limit"] = 3.3 * row["sigmaLimit"]
            row["relError"] = tabulated(w, REL_ERROR)
            row["uncMass"] = row["relError"] * 0.01 * w
            if total > 0 and row["range"] > row["limit"]:
                row["acceptable"] = False
                if w <= 0.1:
                    log.warning("Массовая доля компонента \"%s\" менее 0.1 масс%%,  ГОСТ 33012-2014 "
                                "п. 19.5." % alias)
                elif w >= 99.8:
                    log.warning("Массовая доля компонента \"%s\" более 99,8 масс%%,  ГОСТ 33012-2014 "
                                "п. 19.5." % alias)
                else:
                    log.error("Расхождение массовых долй компонента \"%s\" не соответствует  "
                              "ГОСТ 33012-2014 п.19.2." % alias)
        rows[key] = row

    # Mass to mole fractions through the molar masses.
    mole_sum = 0.0
    for key in found:
        mass, molar_mass = rows[key]["massPercent"], COMPONENTS[key][2]
        rows[key]["molPercent"] = 0.0
        if mass > 0 and molar_mass:
            rows[key]["molPercent"] = mass / molar_mass
            mole_sum += rows[key]["molPercent"]
    if mole_sum > 0:
        for key in found:
            if rows[key]["molPercent"] != 0.0:
                rows[key]["molPercent"] = rows[key]["molPercent"] / mole_sum * 100.0

    page = []
    for key in found:
        row = rows[key]
        cells = [COMPONENTS[key][1], fixed(row["massPercent"]), fixed(row["molPercent"])]
        if n >= 2:
            cells.append(fixed(row["range"]))
            if row["limit"] < 0:
                cells += ["-", "-", "-"]
            else:
                cells += [fixed(row["limit"]), "±" + fixed(row["uncMass"]),
                          "да" if row["acceptable"] else "нет"]
        else:
            cells += ["-", "-", "-"]
        page.append(cells)
    mass_total = sum(rows[key]["massPercent"] for key in found)
    mole_total = sum(rows[key]["molPercent"] for key in found)
    if n > 0 and mass_total > 0:
        page += [[], ["Сумма конц:", "%.2f" % mass_total, "%.2f" % mole_total]]
    for row in rows.values():
        assert_finite(*[v for v in row.values() if isinstance(v, float)])
    for text in later_warnings:
        log.warning(text)
    return {"valid": n > 0, "chromCount": n, "rows": rows, "messages": log.render(),
            "pages": {"conc": pad(page, 7) if n > 0 else [], "calib": []},
            "messageBoxes": [], "allFinite": True}


def chromatogram(file, peaks, role=1):
    return {"file": "C:\\lab\\lpg\\" + file, "role": role, "isCalibration": False,
            "operator": "Иванова",
            "peaks": [{"name": name, "area": area} for name, area in peaks]}


def case(file, title, chromatograms, coefficients=None, later_warnings=(),
         runs=1):
    """later_warnings: warnings of the physical properties step, which runs after the method and
    is not modelled here; given as the texts that step words them with."""
    coefficients = coefficients or {}
    spec = {"name": "GOST 33012-2014: " + title, "settings": {"calc_type": 3}}
    if coefficients:
        spec["coefficients"] = {key: {"g33012b": k} for key, k in coefficients.items()}
    spec["chromatograms"] = chromatograms
    if runs != 1:
        spec["runs"] = runs  # a second run must give what the first gave
    spec["expect"] = compute(chromatograms, coefficients, later_warnings)
    write_case(file, spec)
    return spec["expect"]


def find_equal_spread():
    """Ethane areas of two analyses (in 600 of propane and 400 of n-butane) for which the ethane
    spread equals its limit exactly in double arithmetic. Near w = 0.05 the limit (about 17) is
    coarse enough in doubles for the spread to land on it."""
    def evaluate(first, second):
        xs = []
        for ethane in (first, second):
            raws = [1.03 * ethane, 1.01 * 600.0, 1.0 * 400.0]
            raw_sum = 0.0
            for raw in raws:
                raw_sum += raw
            xs.append(raws[0] * 100.0 / raw_sum)
        total = 0.0 + xs[0] + xs[1]
        return 2 * abs(xs[0] - xs[1]) * 100.0 / total, tabulated(total / 2, LIMIT_TWO)

    for step in range(1000):
        first = 0.5 + step * 0.001
        low, high = first, first * 2  # the spread grows with the second area
        for _ in range(200):
            mid = (low + high) / 2
            spread, limit = evaluate(first, mid)
            if spread < limit:
                low = mid
            else:
                high = mid
        second = low
        for _ in range(30):
            second = math.nextafter(second, -math.inf)
        for _ in range(60):
            spread, limit = evaluate(first, second)
            if spread == limit:
                return first, second
            second = math.nextafter(second, math.inf)
    raise RuntimeError("no areas with the spread exactly at the limit")


def find_mean_at_99_8():
    """n-butane areas of two analyses (in isobutane to 10000, both k = 1) whose mean is exactly
    99.8 in double arithmetic and whose spread is above the limit of the 50 < w <= 99.8 row."""
    def fraction(area):
        raw_sum = 0.0 + 1.0 * area + 1.0 * (10000.0 - area)
        return 1.0 * area * 100.0 / raw_sum

    for step in range(400):
        first = 9950.0 + step * 0.25
        second = 19960.0 - first
        xs = [fraction(first), fraction(second)]
        total = 0.0 + xs[0] + xs[1]
        if second < 10000.0 and total / 2 == 99.8 and \
                2 * abs(xs[0] - xs[1]) * 100.0 / total > tabulated(99.8, LIMIT_TWO):
            return first, second
    raise RuntimeError("no areas with a mean of exactly 99.8")


def physical_properties_warnings(chromatograms):
    """The warnings of the physical properties step after the method, by physprops_expected.py
    at the default temperatures."""
    import physprops_expected
    rows = compute(chromatograms, {})["rows"]
    found = [(key, rows[key]["massPercent"], rows[key]["molPercent"]) for key in by_index(rows)]
    return physprops_expected.expectations(found, {}, {})["warnings"]


def main():
    lpg1 = [("Пропан", 600.0), ("Изобутан", 250.0), ("н-Бутан", 150.0), ("Этан", 4.0)]
    lpg2 = [("Пропан", 603.0), ("Изобутан", 248.0), ("н-Бутан", 152.0), ("Этан", 4.2)]
    lpg3 = [("Пропан", 598.0), ("Изобутан", 251.5), ("н-Бутан", 149.0), ("Этан", 3.9)]

    case("gost33012_two_analyses.json", "two analyses, hand-checked",
         [chromatogram("a1.chr", lpg1 + [("Метанол", 2.0), ("Неизвестный", 7.0)]),
          chromatogram("a2.chr", lpg2)], runs=2)
    case("gost33012_four_analyses.json",
         "four analyses: the first three are used, the warning names three",
         [chromatogram("a1.chr", lpg1), chromatogram("a2.chr", lpg2 + [("Изопентан", 1.5)]),
          chromatogram("a3.chr", lpg3), chromatogram("a4.chr", lpg1)])
    case("gost33012_one_analysis.json", "one analysis: means only",
         [chromatogram("a1.chr", lpg1)])
    tiny = [("Пропан", 600000.0), ("н-Бутан", 400000.0), ("Этан", 3.0)]
    tiny2 = [("Пропан", 600000.0), ("н-Бутан", 400000.0), ("Этан", 3.0)]
    case("gost33012_below_0_001_two.json",
         "a fraction below 0.001 in two analyses: limit -1, any spread exceeds it",
         [chromatogram("a1.chr", tiny), chromatogram("a2.chr", tiny2)])
    case("gost33012_below_0_001_three.json",
         "a fraction below 0.001 in three analyses: limit -3.3",
         [chromatogram("a1.chr", tiny), chromatogram("a2.chr", tiny2),
          chromatogram("a3.chr", [("Пропан", 600000.0), ("н-Бутан", 400000.0), ("Этан", 3.1)])])
    case("gost33012_w_exactly_50.json", "a mean of exactly 50 uses the w > 10 rows",
         [chromatogram("a1.chr", [("Изобутан", 500.0), ("н-Бутан", 500.0)]),
          chromatogram("a2.chr", [("Изобутан", 400.0), ("н-Бутан", 400.0)])])
    case("gost33012_zero_coefficient.json",
         "a coefficient of 0 counts the peak with a product of 0",
         [chromatogram("a1.chr", lpg1), chromatogram("a2.chr", lpg2)], {"ethane": 0.0})
    first, second = find_equal_spread()
    expect = case("gost33012_spread_equal_to_limit.json", "a spread equal to the limit is acceptable",
                  [chromatogram("a1.chr", [("Этан", first), ("Пропан", 600.0), ("н-Бутан", 400.0)]),
                   chromatogram("a2.chr", [("Этан", second), ("Пропан", 600.0), ("н-Бутан", 400.0)])])
    assert expect["rows"]["ethane"]["range"] == expect["rows"]["ethane"]["limit"]
    assert expect["rows"]["ethane"]["acceptable"]
    case("gost33012_above_99_8.json",
         "a fraction of 99.8 or more takes the w > 10 row; its spread gives the warning",
         [chromatogram("a1.chr", [("Пропан", 99900.0), ("Изобутан", 40.0)]),
          chromatogram("a2.chr", [("Пропан", 99950.0), ("Изобутан", 45.0)])])
    first, second = find_mean_at_99_8()
    at_99_8 = [chromatogram("a1.chr", [("н-Бутан", first), ("Изобутан", 10000.0 - first)]),
               chromatogram("a2.chr", [("н-Бутан", second), ("Изобутан", 10000.0 - second)])]
    expect = case("gost33012_mean_exactly_99_8.json",
                  "a mean of exactly 99.8 takes the 50 < w <= 99.8 row; its spread gives the warning",
                  at_99_8, later_warnings=physical_properties_warnings(at_99_8))
    assert expect["rows"]["n_butane"]["massPercent"] == 99.8
    assert expect["rows"]["n_butane"]["limit"] == tabulated(99.8, LIMIT_TWO) > 0
    assert not expect["rows"]["n_butane"]["acceptable"]
    case("gost33012_products_sum_to_zero.json",
         "an analysis whose products sum to 0 gives 0 and an error, never a non-number",
         [chromatogram("a1.chr", [("Пропан", 600.0), ("н-Бутан", 400.0)]),
          chromatogram("a2.chr", [("Метанол", 10.0), ("Пропан", 0.0)])],
         # The means add up to 50 %, for which the density has no tabulated uncertainty.
         later_warnings=["Не для всех плотностей возможен расчет абс. расш. неопределенности. "
                         "ГОСТ 28656-2019 таблица 1."])

    # An area below zero is refused with the file, the peak and the component; the rest is
    # computed. With one such peak today's propane of 180 % and isobutane of -50 % cannot arise.
    case("gost33012_negative_area.json",
         "a negative area among positive ones is refused; the fractions come from the rest",
         [chromatogram("a1.chr", [("Пропан", 600.0), ("Изобутан", -600.0), ("н-Бутан", 150.0),
                                  ("Этан", 4.0)]),
          chromatogram("a2.chr", lpg2)])
    case("gost33012_every_area_negative.json",
         "every area negated: each is refused, and no fractions are computed from them",
         [chromatogram("a1.chr", [(name, -area) for name, area in lpg1]),
          chromatogram("a2.chr", [(name, -area) for name, area in lpg2])])


if __name__ == "__main__":
    main()
