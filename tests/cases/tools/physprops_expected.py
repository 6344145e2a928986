#!/usr/bin/env python3
"""Expected numbers of the physical-properties cases and tests, computed from the published rules
(GOST 10679-76 composition, GOST 28656-2019 density and vapour pressure, octane-number tables)
and the seed CSV files, without the program's code.

    python3 tests/cases/tools/physprops_expected.py            # prints every case's expectations
"""
import csv
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), '..', '..', '..')
SEED = os.path.join(ROOT, 'src', 'database', 'seed', 'gost28656')


def read_csv(name):
    with open(os.path.join(SEED, name), newline='') as f:
        rows = list(csv.reader(f))
    header = rows[0]
    return {r[0]: dict(zip(header[1:], map(float, r[1:]))) for r in rows[1:]}


DENSITY = read_csv('density.csv')
FUGACITY = read_csv('fugacity.csv')

# Catalogue order (component id), Russian alias, GOST 10679-76 table 3 (TCD) coefficient.
CATALOGUE = [
    ('methane', 'метан', 0.66), ('ethane', 'этан', 0.87), ('ethene', 'этен', 0.87),
    ('propane', 'пропан', 1.0), ('propene', 'пропен', 0.96), ('cyclopropane', 'циклопропан', 0),
    ('propadiene', 'пропадиен', -1), ('methylacetylene', 'метилацителен', -1),
    ('isobutane', 'изобутан', 1.04), ('n_butane', 'н-бутан', 1.0), ('butene_1', 'бутен_1', 1.02),
    ('isobutylene', 'изобутен', 1.0), ('trans_butene_2', 'транс_бутен_2', 0.97),
    ('cis_butene_2', 'цис_бутен_2', 0.95), ('butadiene_1_3', 'бутадиен_1_3', 0.99),
    ('isopentane', 'изопентан', 1.04), ('n_pentane', 'н-пентан', 1.01),
    ('2_2_dimethylpropane', '2_2_диметилпропан', 1.08), ('pentene_1', 'пентен_1', 1.04),
    ('3_methyl_1_butene', '3_метилбутен_1', 1.04), ('2_methyl_1_butene', '2_метилбутен_1', 1.04),
    ('trans_pentene_2', 'транс_пентен_2', 0.99), ('cis_pentene_2', 'цис_пентен_2', 1.04),
    ('2_methyl_2_butene', '2_метилбутен_2', 1.04), ('n_hexane', 'н-гексан', 1.08),
    ('2_3_dimethylpropane', '2_3_диметилпропан', 1.08), ('2_methylpentane', '2_метилпентан', 1.08),
    ('3_methylpentane', '3_метилпентан', 1.08), ('2_2_dimethylbutane', '2_2_диметилбутан', 1.08),
    ('2_3_dimethylbutane', '2_3_диметилбутан', 1.08), ('methanol', 'метанол', -1),
]
ALIAS = {key: alias for key, alias, _ in CATALOGUE}

# Octane tables (molar, mass) by method: 0 GOST EN 589-2014, 1 GOST R 52087-2018, 2 GOST 34858-2022.
OCTANE = {
    0: {'methane': (-1, -1), 'ethane': (95.4, 95.9), 'ethene': (95.4, 95.9), 'propane': (95.4, 95.9),
        'propene': (83.9, 82.9), 'isobutane': (97.2, 97.1), 'n_butane': (89, 88.9),
        'butene_1': (75.8, 76.8), 'isobutylene': (75.8, 76.8), 'isopentane': (89, 88.9),
        'n_pentane': (89, 88.9), 'n_hexane': (-1, -1)},
    1: {'methane': (-1, 110), 'ethane': (-1, 100.7), 'ethene': (-1, 75.6), 'propane': (-1, 97.1),
        'propene': (-1, 84.9), 'isobutane': (-1, 97.6), 'n_butane': (-1, 89.6),
        'butene_1': (-1, 80.8), 'isobutylene': (-1, 87), 'isopentane': (-1, 90.3),
        'n_pentane': (-1, 62.6), 'n_hexane': (-1, 26)},
    2: {'methane': (102.6, 103), 'ethane': (100.8, 101.1), 'ethene': (75.6, 75.8),
        'propane': (97.2, 97.5), 'propene': (84.9, 85.2), 'isobutane': (97.6, 98),
        'n_butane': (89.6, 90), 'butene_1': (80.8, 81.1), 'isobutylene': (87, 87.3),
        'isopentane': (90.3, 90.7), 'n_pentane': (62.3, 62.8), 'n_hexane': (-1, -1)},
}

W311 = 'В расчете плотности при температуре=%4.2f не включен %s т.к. отсутствуют табличные данные'
W313 = 'Невозможно рассчитать давление насыщенных паров при температуре %4.1f!'
W314 = ('В расчете давления насыщенных паров при температуре=%4.2f не включен %s т.к. отсутствуют '
        'табличные данные')
W315 = 'Не для всех плотностей возможен расчет абс. расш. неопределенности. ГОСТ 28656-2019 таблица 1.'
W316 = 'Не для всех давлений возможен расчет абс. расш. неопределенности. ГОСТ 28656-2019 таблица 2.'
NONE = None


def density_column(t):
    return 'T%d' % t if t >= 0 else 'T - %d' % -t


def component_density(key, t, warnings):
    if key not in DENSITY:
        return -1
    row = DENSITY[key]
    q = t / 5
    value = 0.0
    if math.ceil(q) == q:
        T = int(5 * q)
        value = row.get(density_column(T), 0.0) if -50 <= T <= 50 else 0.0
    else:
        hi, lo = 5 * math.ceil(q), 5 * math.floor(q)
        rh = row.get(density_column(hi), 0.0) if -50 <= hi <= 50 else 0.0
        rl = row.get(density_column(lo), 0.0) if -50 <= lo <= 50 else 0.0
        if rh and rl:
            value = rh + (rl - rh) / (lo - hi) * (t - hi)
    if value == 0.0:
        warnings.append(W311 % (t, key))
        return -1
    return value


def mixture_density(found, t, warnings):
    s = 0.0
    for key, mass, _ in found:
        if mass < 0:  # -1: no mass fraction (a constant component entered by mole)
            continue
        rho = component_density(key, t, warnings)
        if rho > -1:
            s += mass / rho
    return 100 / s if s else -1


def fugacity(key, p, t, warnings):
    if t < -40 or t > 45:
        return -1
    row = FUGACITY.get(key, {})
    col = lambda T: row.get('T%dP%03d' % (T, int(p * 100)), 0.0)
    grid = [-40, -35, -20, 45]
    value = 0.0
    if t in grid:
        value = col(int(t))
    else:
        for lo, hi in zip(grid, grid[1:]):
            if lo < t < hi:
                fl, fh = col(lo), col(hi)
                if fl and fh:
                    value = fl + (fh - fl) / (hi - lo) * (t - lo)
    if value == 0.0:
        warnings.append(W314 % (t, ALIAS[key]))
        return -1
    return value


GRID = [3.0, 2.5, 2.0, 1.5, 1.0, 0.5, 0.1]


def vapour_pressure(found, t, warnings):
    with_mm = [(k, m) for k, m, _ in found if k in FUGACITY and m >= 0]
    moles = sum(m / FUGACITY[k]['mm'] for k, m in with_mm)
    x = [(k, m / FUGACITY[k]['mm'] / moles) for k, m in with_mm]
    m = GRID.index(1.0)
    prev, prev_g = m, None
    while True:
        P = GRID[m]
        F = 0.0
        for k, xi in x:
            f = fugacity(k, P, t, warnings)
            if f != -1:
                F += f * xi
        if F == P:
            return F
        g = F - P
        if F > P:
            if m == 0:
                warnings.append(W313 % t)
                return -1
            nxt = m - 1
        else:
            if m == 6:
                warnings.append(W313 % t)
                return -1
            nxt = m + 1
        if prev == nxt:
            return P + (GRID[prev] - P) * g / (g - prev_g)
        prev, prev_g, m = m, g, nxt


def density_unc(rho):
    if 480 <= rho <= 530: return 0.0179 * rho - 8.381
    if 530 < rho <= 560: return 0.0119 * rho - 5.14
    if 560 < rho <= 800: return 0.0171 * rho - 8.104
    return NONE


def pressure_unc(t, p):
    if t <= -20 and 0.06 <= p <= 0.12: return 0.271 * p - 0.003
    if t <= -20 and 0.12 < p <= 0.2: return 0.291 * p - 0.005
    if t in (-20, 45) and 0.2 < p <= 0.5: return 0.079 * p + 0.037
    if t == 45 and 0.5 < p <= 1.0: return 0.082 * p + 0.035
    if t == 45 and 1.0 < p <= 2.0: return 0.115 * p + 0.002
    return NONE


def gost10679_76(chromatograms):
    """Mean mass % by component key from the peaks (alias, area) of one or two analyses (TCD)."""
    coef = {alias: (key, k) for key, alias, k in CATALOGUE}
    sums = {}
    for peaks in chromatograms:
        raw = {coef[a.lower()][0]: coef[a.lower()][1] * area for a, area in peaks}
        total = sum(raw.values())
        for key, r in raw.items():
            sums[key] = sums.get(key, 0.0) + r * 100 / total
    mass = {k: v / len(chromatograms) for k, v in sums.items()}
    with_mm = {k: v / FUGACITY[k]['mm'] for k, v in mass.items() if k in FUGACITY}
    total = sum(with_mm.values())
    mole = {k: v * 100 / total for k, v in with_mm.items()}
    order = [key for key, _, _ in CATALOGUE]
    return [(k, mass[k], mole.get(k, 0.0)) for k in order if k in mass]


def text(value, unc, dec):
    s = '%.*f' % (dec, value)
    return s + (' ± %.*f' % (dec, unc) if unc is not NONE else '')


def expectations(found, settings, temps, conditions=()):
    lenround = settings.get('lenround', 3)
    oct_gost, oct_type = settings.get('octGost', 0), settings.get('octType', 1)
    rounding = settings.get('roundGostPD', 0)
    T = [temps.get('T1', 20.0), temps.get('T2', 25.0), temps.get('T3', 30.0)]
    C = [1, temps.get('C2', 0), temps.get('C3', 0)]
    TP = [temps.get('Temp1', 45.0), temps.get('Temp2', -20.0), temps.get('Temp3', -35.0),
          temps.get('Temp4', -40.0)]
    CHK = [1, temps.get('Chk2', 0), temps.get('Chk3', 0), temps.get('Chk4', 0)]
    warnings = []
    rows = []
    for n, (key, mass, mole) in enumerate(found, 1):
        octane = OCTANE[oct_gost].get(key, (-1, -1))[1 - oct_type]
        alias = ALIAS[key]
        if alias in conditions:  # only the unit the component was entered in
            if settings.get('grad_units', 0) == 1:
                cells = ['%.*f' % (lenround, mole) if mole > 0 else '---', '---']
            else:
                cells = ['---', '%.*f' % (lenround, mass) if mass > 0 else '---']
        elif mole > 0:
            cells = ['%.*f' % (lenround, mole), '%.*f' % (lenround, mass)]
        else:
            cells = ['---', '---']
        rows.append([str(n), 'x' if key in DENSITY else '', 'x' if key in FUGACITY else '',
                     'x' if octane >= 0 else '', alias] + cells)
    dens = [mixture_density(found, t, warnings) for t in T]
    dens = [d if C[i] else -1 for i, d in enumerate(dens)]
    pres = [vapour_pressure(found, TP[k], warnings) if CHK[k] else -1 for k in range(4)]
    excess = [p - 0.1 if CHK[k] and p != -1 else -1 for k, p in enumerate(pres)]
    dunc = [density_unc(d) for d in dens]
    if any(d >= 0 and u is NONE for d, u in zip(dens, dunc)):
        warnings.append(W315)
    punc = [pressure_unc(TP[k], pres[k]) for k in range(4)]
    eunc = [pressure_unc(TP[k], excess[k]) for k in range(4)]
    if any(v >= 0 and u is NONE for v, u in zip(pres + excess, punc + eunc)):
        warnings.append(W316)
    octane = 0.0
    for key, mass, mole in found:
        v = OCTANE[oct_gost].get(key, (0, 0))[1 - oct_type]
        fraction = mole if oct_gost == 0 else mass
        if v > 0 and fraction >= 0:  # -1: no fraction in this unit
            octane += fraction * v / 100
    octane_unc = octane * (0.0068 if oct_gost == 1 else 0.007)
    # Total mass over total moles of the components with a mole fraction and a molar mass.
    with_mole = [(k, mole) for k, _, mole in found if k in FUGACITY and mole > 0
                 and FUGACITY[k]['mm'] > 0]
    moles = sum(mole for _, mole in with_mole)
    molar = sum(mole * FUGACITY[k]['mm'] for k, mole in with_mole) / moles if moles else 0.0
    dd, pd = (1, 2) if rounding else (lenround, lenround)
    boxes = {str(i): '-' for i in (1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1011,
                                    1012, 1025, 1027)}
    # A value not computed shows "-", like one not asked for.
    for i in range(3):
        if C[i] and dens[i] != -1:
            boxes[str(1001 + i)] = text(dens[i], dunc[i], dd)
    excess_ids = [1008, 1009, 1011, 1012]
    for k in range(4):
        if CHK[k] and pres[k] != -1:
            boxes[str(1004 + k)] = text(pres[k], punc[k], pd)
            boxes[str(excess_ids[k])] = text(excess[k], eunc[k], pd)
    if octane > 0:
        boxes['1025'] = '%.1f' % octane if oct_gost == 0 else '%.1f ± %.1g' % (octane, octane_unc)
    if molar > 0:
        boxes['1027'] = '%.3f' % molar
    return {'rows': rows, 'boxes': boxes, 'warnings': warnings,
            'numbers': {'density': dens, 'pressure': pres, 'octane': octane, 'molarMass': molar}}


def render_messages(errors, warnings):
    if not errors and not warnings:
        return '\r\n \tПредупреждений и ошибок нет.'
    out, n = '', 1
    for e in errors:
        out += '%i.  Ошибка! \r\n\t%s\r\n' % (n, e)
        n += 1
    for w in warnings:
        out += '%i. Предупреждение! \r\n\t%s\r\n' % (n, w)
        n += 1
    return out


if __name__ == '__main__':
    print('propane 22.5 °C:', component_density('propane', 22.5, []))
    print('propane -22.5 °C:', component_density('propane', -22.5, []))
    print('propane 45 °C pressure:', vapour_pressure([('propane', 100, 100)], 45, []))
    print('propane 10 °C pressure:', vapour_pressure([('propane', 100, 100)], 10, []))
    w = []
    print('propane -20 °C pressure:', vapour_pressure([('propane', 100, 100)], -20, w), w)
    mix = gost10679_76([[('пропан', 60)], ]) if False else None
    m = 60 / 44.097 / (60 / 44.097 + 40 / 58.123) * 100
    found = [('propane', 60.0, m), ('n_butane', 40.0, 100 - m)]
    print('60/40 density 20 °C:', mixture_density(found, 20, []))
    print('60/40 molar mass:', sum(x * FUGACITY[k]['mm'] for k, _, x in found) / 100)
    print('60/40 octane EN 589 mass column by mole %:',
          (m * 95.9 + (100 - m) * 88.9) / 100)
    print('60/40 vapour pressure 45 °C:', vapour_pressure(found, 45, []))
