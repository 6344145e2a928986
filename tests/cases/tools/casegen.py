"""Shared pieces of the scripts that compute the expected values of the GOST R 54484 and
GOST 33012 calculation cases: the reference data of the components the cases use (copied from the
seeded reference tables), the message log's rendering, number formatting and case writing.

The expected numbers are computed here from the rules of the standards, never by running the
program."""

import json
import math
import os

CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)

# key: (catalogue index, Russian alias, molar mass or None, GOST 33012 table 9 coefficient)
COMPONENTS = {
    "methane": (0, "метан", 16.043, 1.11),
    "ethane": (1, "этан", 30.07, 1.03),
    "propane": (3, "пропан", 44.097, 1.01),
    "propene": (4, "пропен", 42.081, 0.97),
    "cyclopropane": (5, "циклопропан", None, 0.97),
    "isobutane": (8, "изобутан", 58.123, 1.0),
    "n_butane": (9, "н-бутан", 58.123, 1.0),
    "isopentane": (15, "изопентан", 72.15, 0.99),
    "methanol": (30, "метанол", 32.042, -1.0),
}
BY_ALIAS = {alias: key for key, (_, alias, _, _) in COMPONENTS.items()}

# Every method refuses a peak with an area below zero (file, peak name, alias, area).
NEGATIVE_AREA = ("Хроматограмма '%s': площадь пика '%s' (компонент \"%s\") меньше 0 (%g), пик "
                 "не учтен.")


def by_index(keys):
    """Component keys in catalogue order."""
    return sorted(keys, key=lambda k: COMPONENTS[k][0])


def fixed(value, decimals=3):
    return "%.*f" % (decimals, value)


class Log:
    """The message log: errors first, then warnings, numbered in one sequence."""

    def __init__(self):
        self.errors, self.warnings = [], []

    def error(self, text):
        self.errors.append(text)

    def warning(self, text):
        self.warnings.append(text)

    def render(self):
        if not self.errors and not self.warnings:
            return "\r\n \tПредупреждений и ошибок нет."
        out, n = "", 0
        for text in self.errors:
            n += 1
            out += "%i.  Ошибка! \r\n\t%s\r\n" % (n, text)
        for text in self.warnings:
            n += 1
            out += "%i. Предупреждение! \r\n\t%s\r\n" % (n, text)
        return out


def run_count_messages(log, calc_type, chromatograms):
    """The run's checks of the numbers of chromatograms, made before the method."""
    calibrations = sum(1 for c in chromatograms if c.get("role", 1) == 2)
    analyses = sum(1 for c in chromatograms if c.get("role", 1) == 1)
    if calc_type == 0 and calibrations < 5:
        log.error("Для расчета градуировок необходимо 5 градуировочных хроматограмм "
                  "(ГОСТ Р 54484-2011 п9.5.2.2.).")
    if calc_type == 1 and calibrations < 3:
        log.error("Для расчета градуировок необходимо 3 градуировочные хроматограммы "
                  "(ГОСТ Р 54484-2011 п9.5.3.1.).")
    if analyses == 1:
        log.warning("Для полного расчета концентраций необходимы 2 расчетные хроматограммы.\r\n\r\n")
    if analyses == 0:
        log.error("Для расчета концентраций необходима минимум 1 расчетная хроматограмма.\r\n\r\n")


def file_name(path):
    return path.rsplit("\\", 1)[-1]


def pad(rows, width):
    return [row + [""] * (width - len(row)) for row in rows]


def write_case(file, case):
    with open(os.path.join(CASES, file), "w", encoding="utf-8") as out:
        out.write(json.dumps(case, ensure_ascii=False, indent=2) + "\n")


def assert_finite(*values):
    for value in values:
        assert math.isfinite(value), value
